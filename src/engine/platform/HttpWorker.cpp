/*
 * Runs HTTP jobs on one background thread over a libcurl multi handle. Submit queues a job in
 * incoming_ under mutex_ and wakes the thread; Run takes the queue, builds a Transfer for each
 * job, drives libcurl and hands the Response to onDone when a transfer ends. libcurl calls
 * OnHeader, OnWrite and OnProgress from inside Run, so a Transfer is used without a lock. Shutdown
 * sets stopping_ and joins the thread, which must happen before the multi handle is freed.
 */
#include "engine/platform/HttpWorker.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

#include "BuildSettings.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

namespace engine {

namespace {

// State of one running request. libcurl keeps raw pointers to this object, its response and its
// errorBuffer, so it lives behind a unique_ptr and must not move while the handle is active.
// Holding the job keeps the URL and body bytes alive as well.
struct Transfer {
  std::shared_ptr<HttpWorker::Job> job;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  HttpWorker::Response response;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

// The cast to unsigned char matters: tolower is undefined for negative values, which bytes from
// 0x80 up would be where char is signed.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The result points into the caller's buffer, so it must be copied before that buffer goes away.
std::string_view TrimView(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// Called by libcurl with one header line at a time, not NUL-terminated. "Content-Type:
// text/html\r\n" is stored as "content-type" with "text/html"; the blank line that ends the
// headers has no colon and is skipped. Returning anything but the full size would abort the
// transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<HttpWorker::Response*>(user);
  std::string_view line(data, size * count);
  if (line.rfind("HTTP/", 0) == 0) {
    // A new response (after a redirect or a 100 Continue): forget the previous one's headers.
    t->headers.clear();
    t->statusLine = std::string(TrimView(line));
    // For "HTTP/1.1 404 Not Found" the space is at index 8 and atol reads from "404 Not Found",
    // stopping after 404.
    size_t space = t->statusLine.find(' ');
    t->status = space == std::string::npos ? 0 : std::atol(t->statusLine.c_str() + space + 1);
    return size * count;
  }
  size_t colon = line.find(':');
  if (colon != std::string_view::npos && colon > 0) {
    std::string name = Lower(TrimView(line.substr(0, colon)));
    std::string value(TrimView(line.substr(colon + 1)));
    auto [it, inserted] = t->headers.emplace(name, value);
    // A repeated name extends the first value: "1" followed by "2" becomes "1, 2".
    if (!inserted) it->second += ", " + value;
  }
  return size * count;
}

// Streams to onBody when the job has one; otherwise the bytes collect in response.body. The
// headers have been parsed by then, so onBody sees their status and fields.
size_t OnWrite(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->job->onBody) {
    if (!t->job->onBody(t->response, data, n)) {
      // A refused write ends as CURLE_WRITE_ERROR, which finish does not count as an abort, so a
      // requested stop has to be recorded here.
      if (t->job->shouldStop && t->job->shouldStop()) t->response.aborted = true;
      return 0;  // aborts with CURLE_WRITE_ERROR
    }
    return n;
  }
  t->response.body.append(data, n);
  return n;
}

// libcurl calls this regularly during a transfer, even when no data arrives, which lets a stalled
// request still be stopped. A nonzero return ends it with CURLE_ABORTED_BY_CALLBACK.
int OnProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  if (t->job->shouldStop && t->job->shouldStop()) {
    t->response.aborted = true;
    return 1;
  }
  if (t->job->onProgress) t->job->onProgress(static_cast<int64_t>(dlnow), static_cast<int64_t>(dltotal));
  return 0;
}

}  // namespace

// An empty value passes, an empty name does not. "X Y" fails on the space, and a value such as
// "a\r\nB: c" fails on the carriage return.
bool HttpWorker::IsValidHeader(std::string_view name, std::string_view value) {
  if (name.empty()) return false;
  for (unsigned char c : name) {
    const bool token =
        std::isalnum(c) ||
        (c != 0 && std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos);
    if (!token) return false;
  }
  for (unsigned char c : value)
    if (c == '\r' || c == '\n' || c == 0) return false;
  return true;
}

HttpWorker& HttpWorker::Instance() {
  static HttpWorker worker;
  return worker;
}

HttpWorker::HttpWorker() {
  // The queue's storage must outlive this worker, which posts to it until it is joined.
  (void)MainThreadQueue::Pending();
  curl_global_init(CURL_GLOBAL_DEFAULT);
  // The multi handle has to exist before the thread starts, because Run reads multi_ once at its
  // beginning.
  multi_ = curl_multi_init();
  thread_ = std::thread([this] { Run(); });
}

HttpWorker::~HttpWorker() {
  Shutdown();
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
  curl_global_cleanup();
}

void HttpWorker::Submit(std::shared_ptr<Job> job) {
  {
    std::lock_guard lock(mutex_);
    // Accepting a job leaves the local pointer null; a pointer still set after the block means the
    // queue was closed.
    if (!stopping_) {
      incoming_.push_back(std::move(job));
      job = nullptr;
    }
  }
  if (job) {
    Response r;
    r.curlCode = CURLE_FAILED_INIT;
    r.curlError = "the network worker has shut down";
    // Runs on the submitting thread, after mutex_ is released, so the callback may call Submit
    // again without deadlocking.
    if (job->onDone) job->onDone(std::move(r));
    return;
  }
  Wake();
}

void HttpWorker::Wake() {
  if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpWorker::Shutdown() {
  {
    std::lock_guard lock(mutex_);
    // A repeated call after the join has nothing left to do; the destructor relies on this when
    // Shutdown was called earlier.
    if (stopping_ && !thread_.joinable()) return;
    stopping_ = true;
  }
  Wake();
  if (thread_.joinable()) thread_.join();
}

void HttpWorker::Run() {
  auto* multi = static_cast<CURLM*>(multi_);
  std::vector<std::unique_ptr<Transfer>> active;
  std::vector<CURL*> spare;
  const std::string userAgent = std::string("Tarnwick/") + tw::settings::kVersion;

  // Configures an easy handle for the job and adds it to the multi handle. Finished handles are
  // reused from spare before new ones are created.
  auto start = [&](std::shared_ptr<Job> job) {
    auto t = std::make_unique<Transfer>();
    t->job = std::move(job);
    CURL* e = nullptr;
    if (!spare.empty()) {
      e = spare.back();
      spare.pop_back();
      // Options such as NOBODY stay set on a reused handle otherwise.
      curl_easy_reset(e);
    } else {
      e = curl_easy_init();
    }
    t->easy = e;
    const Job& j = *t->job;
    curl_easy_setopt(e, CURLOPT_URL, j.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    // Keeps libcurl from using signals for timeouts, which does not work in a multithreaded
    // process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    // Addresses come from servers and configuration: never let one read a local file.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, j.redirectLimit > 0 ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, j.redirectLimit);
    curl_easy_setopt(e, CURLOPT_USERAGENT, userAgent.c_str());
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, j.connectTimeout);
    curl_easy_setopt(e, CURLOPT_TIMEOUT, j.totalTimeout);
    // Less than 1 byte per second for idleTimeout seconds ends the transfer with the same timeout
    // code as the total limit, so timedOut covers both.
    if (j.idleTimeout > 0) {
      curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
      curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, j.idleTimeout);
    }
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
    // This callback gets the Response, while the write and progress callbacks get the whole
    // Transfer; each pointer must match the cast in its function.
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t->response);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
    if (j.method == "HEAD") {
      curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (j.method == "POST") {
      curl_easy_setopt(e, CURLOPT_POST, 1L);
    } else if (j.method != "GET") {
      curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, j.method.c_str());
    }
    if (j.sendBody) {
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, j.body.data());
      // libcurl does not copy the body, and without an explicit size it would stop at the first
      // NUL byte.
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(j.body.size()));
    }
    for (const std::string& h : j.headers) t->headers = curl_slist_append(t->headers, h.c_str());
    // No "Expect: 100-continue" round trip before a body.
    t->headers = curl_slist_append(t->headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    curl_multi_add_handle(multi, e);
    active.push_back(std::move(t));
  };

  // Detaches a completed transfer, fills in its result and reports it. Its arguments are copies
  // taken from the libcurl message, which becomes invalid once the handle is removed.
  auto finish = [&](CURL* e, CURLcode code) {
    auto it = std::find_if(active.begin(), active.end(), [&](const auto& t) { return t->easy == e; });
    if (it == active.end()) return;
    std::unique_ptr<Transfer> t = std::move(*it);
    active.erase(it);
    curl_multi_remove_handle(multi, e);
    Response& r = t->response;
    r.curlCode = code;
    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    // The code is 0 when no response arrived; the status parsed by OnHeader then stays.
    if (status) r.status = status;
    if (code != CURLE_OK) {
      r.curlError = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(code);
      r.timedOut = code == CURLE_OPERATION_TIMEDOUT;
      if (code == CURLE_ABORTED_BY_CALLBACK) r.aborted = true;
    }
    curl_slist_free_all(t->headers);
    spare.push_back(e);
    // Runs last and without mutex_, when the transfer has left active, so the callback can submit
    // a follow-up job.
    if (t->job->onDone) t->job->onDone(std::move(r));
  };

  for (;;) {
    std::vector<std::shared_ptr<Job>> jobs;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      // Swapping empties the queue in one step and keeps the lock short; the jobs start after it
      // is released.
      jobs.swap(incoming_);
    }
    for (auto& job : jobs) start(std::move(job));

    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg == CURLMSG_DONE) finish(msg->easy_handle, msg->data.result);
    }
    // Sleeps until a socket is ready, a transfer timer is due or Submit wakes us.
    curl_multi_poll(multi, nullptr, 0, active.empty() ? 1000 : 100, nullptr);
  }

  // Transfers cut off by shutdown are detached before their handles are freed, as libcurl
  // requires.
  for (auto& t : active) {
    curl_multi_remove_handle(multi, t->easy);
    curl_slist_free_all(t->headers);
    curl_easy_cleanup(t->easy);
  }
  for (CURL* e : spare) curl_easy_cleanup(e);
}

}  // namespace engine
