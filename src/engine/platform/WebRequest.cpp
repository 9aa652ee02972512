/*
 * Builds HTTP requests, hands them to the shared network worker and brings the outcome back to the
 * main thread. Send copies the request's settings into a job; while it runs the worker only
 * updates the atomic byte counters, and its final response is posted to the main thread queue,
 * where the result fields are filled in and the callback runs. The done flag decides between a
 * response and an abort: whichever sets it first supplies the result.
 */
#include "engine/platform/WebRequest.h"

#include <curl/curl.h>

#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/HttpWorker.h"

namespace engine {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast matters because tolower is undefined for negative char values other than EOF.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

bool WebRequestAsyncOperation::isDone() const { return request_ && request_->isDone(); }
float WebRequestAsyncOperation::progress() const { return request_ ? request_->downloadProgress() : 0.0f; }

WebRequest::WebRequest(Key, std::string url, std::string method)
    : url_(std::move(url)), method_(std::move(method)) {}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  return std::make_shared<WebRequest>(Key{}, std::move(url), "GET");
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType) {
  auto r = std::make_shared<WebRequest>(Key{}, std::move(url), "POST");
  r->body_ = std::move(body);
  // Kept apart from the body text, so a POST with an empty body still asks for one to be sent.
  r->hasBody_ = true;
  if (!contentType.empty()) r->SetRequestHeader("Content-Type", contentType);
  return r;
}

std::shared_ptr<WebRequest> WebRequest::Head(std::string url) {
  return std::make_shared<WebRequest>(Key{}, std::move(url), "HEAD");
}

bool WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
  if (!HttpWorker::IsValidHeader(name, value)) {
    Log::Error("WebRequest: refused header \"{}\" for {}", name, url_);
    return false;
  }
  const std::string key = Lower(name);
  for (auto& [n, v] : requestHeaders_) {
    // A repeated name replaces the value and keeps the first spelling: "content-type" set after
    // "Content-Type" leaves one header.
    if (Lower(n) == key) {
      v = std::string(value);
      return true;
    }
  }
  requestHeaders_.emplace_back(std::string(name), std::string(value));
  return true;
}

WebRequestAsyncOperation WebRequest::Send(std::function<void(WebRequest&)> onComplete) {
  auto self = shared_from_this();
  if (sent_) {
    Log::Error("WebRequest: {} was sent already", url_);
    return WebRequestAsyncOperation(self);
  }
  sent_ = true;
  onComplete_ = std::move(onComplete);

  auto job = std::make_shared<HttpWorker::Job>();
  job->url = url_;
  job->method = method_;
  job->body = body_;
  job->sendBody = hasBody_;
  const long seconds = timeout > 0 ? timeout : kDefaultTimeout;
  job->totalTimeout = seconds;
  job->connectTimeout = seconds;
  job->redirectLimit = redirectLimit;
  for (const auto& [n, v] : requestHeaders_) job->headers.push_back(n + ": " + v);
  // The worker polls a shared flag rather than the request, so Abort can signal it from another
  // thread.
  std::shared_ptr<std::atomic<bool>> cancel = cancel_;
  job->shouldStop = [cancel] { return cancel->load(); };
  // The request outlives the worker's use of it: `self` is released on the main thread.
  WebRequest* raw = this;
  job->onProgress = [raw](int64_t received, int64_t total) {
    raw->received_ = static_cast<uint64_t>(received);
    raw->expected_ = static_cast<uint64_t>(total);
  };
  job->onDone = [self](HttpWorker::Response&& response) mutable {
    MainThreadQueue::Post([self, response = std::move(response)]() mutable {
      WebRequest& r = *self;
      // Without this test a response already queued when Abort ran would overwrite its result and
      // complete the request twice.
      if (r.done_) return;  // aborted meanwhile
      r.done_ = true;
      r.responseCode_ = response.status;
      r.responseHeaders_ = std::move(response.headers);
      r.download_.data_ = std::move(response.body);
      r.received_ = r.download_.data_.size();
      // A transfer failure outranks the status code. After a completed transfer, 404 gives
      // ProtocolError with the body still readable, while anything below 400, such as 304, counts
      // as Success.
      if (response.curlCode != CURLE_OK) {
        r.result_ = WebRequestResult::ConnectionError;
        r.error_ = response.aborted ? "Request aborted" : response.curlError;
      } else if (response.status >= 400) {
        r.result_ = WebRequestResult::ProtocolError;
        r.error_ =
            response.statusLine.empty() ? "HTTP/1.1 " + std::to_string(response.status) : response.statusLine;
      } else {
        r.result_ = WebRequestResult::Success;
      }
      // Moved to a local so that whatever the callback captured, perhaps this very request, is
      // released after the call.
      if (auto callback = std::move(r.onComplete_)) callback(r);
    });
  };
  HttpWorker::Instance().Submit(std::move(job));
  return WebRequestAsyncOperation(self);
}

void WebRequest::Abort() {
  if (done_) return;
  cancel_->store(true);
  // Wakes the worker so that it can notice the flag set just above.
  if (sent_) HttpWorker::Instance().Wake();
  done_ = true;
  result_ = WebRequestResult::ConnectionError;
  error_ = "Request aborted";
  if (auto callback = std::move(onComplete_)) callback(*this);
}

std::string WebRequest::GetResponseHeader(std::string_view name) const {
  auto it = responseHeaders_.find(Lower(name));
  return it == responseHeaders_.end() ? std::string() : it->second;
}

float WebRequest::downloadProgress() const {
  if (done_) return 1.0f;
  // Read once, so the zero test and the division use the same value. 256 of 1024 bytes gives 0.25;
  // an unknown total gives 0.
  const uint64_t total = expected_.load();
  return total > 0 ? static_cast<float>(received_.load()) / static_cast<float>(total) : 0.0f;
}

}  // namespace engine
