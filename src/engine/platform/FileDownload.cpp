/*
 * Streams an HTTP answer into a file and continues a partial file where it ended. Begin measures
 * the file and submits a job; on the worker, OnBody opens the file at the first usable block and
 * appends to it, and OnFinished flushes, closes and judges the outcome. The outcome is then posted
 * to the main thread, which alone writes the result fields, so those need no lock. The counters
 * and the stop flag are atomic because both sides use them.
 */
#include "engine/platform/FileDownload.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

// Gives -1 for a header that is absent, empty, negative or followed by other text, so "12x" is not
// read as 12. The lookup is exact, and the callers pass lower-case names.
int64_t HeaderNumber(const std::map<std::string, std::string>& headers, const char* name) {
  auto it = headers.find(name);
  if (it == headers.end() || it->second.empty()) return -1;
  char* end = nullptr;
  long long v = std::strtoll(it->second.c_str(), &end, 10);
  return (end && *end == '\0' && v >= 0) ? v : -1;
}

// "bytes 100-199/1000" -> first 100, total 1000; "bytes */1000" -> first -1, total 1000.
// Unknown parts are -1.
void ParseContentRange(const std::map<std::string, std::string>& headers, int64_t& first, int64_t& total) {
  first = -1;
  total = -1;
  auto it = headers.find("content-range");
  if (it == headers.end()) return;
  const std::string& v = it->second;
  if (v.rfind("bytes ", 0) != 0) return;
  size_t slash = v.find('/');
  if (slash == std::string::npos) return;
  const std::string range = v.substr(6, slash - 6);
  const std::string size = v.substr(slash + 1);
  if (range != "*") {
    char* end = nullptr;
    // Parsing "100-199" stops at the '-', which leaves 100; without that '-' the start stays
    // unknown.
    long long a = std::strtoll(range.c_str(), &end, 10);
    if (end && *end == '-' && a >= 0) first = a;
  }
  if (size != "*") {
    char* end = nullptr;
    long long t = std::strtoll(size.c_str(), &end, 10);
    if (end && *end == '\0' && t >= 0) total = t;
  }
}

}  // namespace

bool FileDownloadOperation::isDone() const { return download_ && download_->isDone(); }

FileDownload::FileDownload(Key, std::string url, std::string path, Options options)
    : url_(std::move(url)), path_(std::move(path)), options_(options) {}

FileDownload::~FileDownload() {
  // OnFinished sets fd_ to -1 after closing it, so the same descriptor is not closed twice.
  if (fd_ >= 0) ::close(fd_);
}

std::shared_ptr<FileDownload> FileDownload::Start(std::string url, std::string path, Options options,
                                                  std::function<void(FileDownload&)> onComplete) {
  // Begin calls shared_from_this, which works only once a shared_ptr owns the object; the private
  // Key keeps other code from constructing one without Start.
  auto d = std::make_shared<FileDownload>(Key{}, std::move(url), std::move(path), options);
  d->Begin(std::move(onComplete));
  return d;
}

void FileDownload::Stop() {
  // The flag is set before the wake-up, so a worker that wakes finds it already true.
  stop_->store(true);
  HttpWorker::Instance().Wake();
}

float FileDownload::progress() const {
  const int64_t total = total_.load();
  // 250 of 1000 bytes gives 0.25. With an unknown or zero total there is no ratio, so the value
  // stays 0 until the download has succeeded.
  if (total > 0) return static_cast<float>(static_cast<double>(held_.load()) / static_cast<double>(total));
  return succeeded() ? 1.0f : 0.0f;
}

void FileDownload::Begin(std::function<void(FileDownload&)> onComplete) {
  onComplete_ = std::move(onComplete);
  const int64_t existing = Files::FileSize(path_);
  // FileSize gives -1 for a missing file, which counts as nothing to resume, just like an empty
  // one.
  offset_ = options_.resume && existing > 0 ? existing : 0;
  held_ = offset_;
  resumedFrom_ = offset_;

  auto job = std::make_shared<HttpWorker::Job>();
  job->url = url_;
  const long seconds = options_.timeout > 0 ? options_.timeout : 100;
  job->connectTimeout = seconds;
  job->idleTimeout = seconds;
  job->totalTimeout = 0;
  if (offset_ > 0) job->headers.push_back("Range: bytes=" + std::to_string(offset_) + "-");
  std::shared_ptr<std::atomic<bool>> stop = stop_;
  job->shouldStop = [stop] { return stop->load(); };
  // `self` in onDone keeps this object alive for as long as the worker holds the job.
  FileDownload* raw = this;
  job->onBody = [raw](const HttpWorker::Response& head, const char* data, size_t size) {
    return raw->OnBody(head, data, size);
  };
  auto self = shared_from_this();
  job->onDone = [self](HttpWorker::Response&& response) { self->OnFinished(std::move(response)); };
  HttpWorker::Instance().Submit(std::move(job));
}

bool FileDownload::OpenFor(long status, const std::map<std::string, std::string>& headers) {
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
  if (status == 206) {
    int64_t first = -1, total = -1;
    ParseContentRange(headers, first, total);
    // Bytes written from any other start would leave a gap or overwrite good data. A missing or
    // unreadable Content-Range gives -1 and is refused here too.
    if (first != offset_) {
      failure_ =
          "the server resumed at byte " + std::to_string(first) + " instead of " + std::to_string(offset_);
      return false;
    }
    // In a partial answer this length covers only the part being sent: with 400 bytes held and 600
    // to come, the total is 1000.
    const int64_t length = HeaderNumber(headers, "content-length");
    total_ = total >= 0 ? total : (length >= 0 ? offset_ + length : -1);
  } else {
    // A full answer replaces whatever the file held.
    flags |= O_TRUNC;
    // The counters go back to zero together with the file, or the new bytes would be added to the
    // old count.
    offset_ = 0;
    held_ = 0;
    resumedFrom_ = 0;
    total_ = HeaderNumber(headers, "content-length");
  }
  fd_ = ::open(path_.c_str(), flags, 0644);
  if (fd_ < 0) {
    failure_ = "cannot open " + path_ + ": " + std::strerror(errno);
    return false;
  }
  // The file is not opened for appending, so the position has to be moved past the bytes already
  // held.
  if (status == 206 && ::lseek(fd_, offset_, SEEK_SET) != offset_) {
    failure_ = "cannot seek in " + path_ + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool FileDownload::OnBody(const HttpWorker::Response& head, const char* data, size_t size) {
  if (stop_->load()) return false;
  const long status = head.status;
  if (status != 200 && status != 206) return true;  // an error page is not file content
  // Opening waits for the first block of a 200 or 206 answer, so an error status leaves a partial
  // file as it was.
  if (!bodyStarted_) {
    bodyStarted_ = true;
    if (!OpenFor(status, head.headers)) return false;
  }
  while (size > 0) {
    // A write may take fewer bytes than asked. The count grows with each piece, so it matches the
    // file even when a later piece fails.
    ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      failure_ = "cannot write " + path_ + ": " + std::strerror(errno);
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
    held_ += n;
  }
  return true;
}

// The checks run from the most specific cause to the least: a requested stop, then a failure noted
// by this class, then curl's error, and only then the HTTP status.
void FileDownload::OnFinished(HttpWorker::Response&& response) {
  const long status = response.status;
  WebRequestResult result = WebRequestResult::Success;
  std::string error;

  if (!bodyStarted_ && response.curlCode == CURLE_OK && failure_.empty() &&
      (status == 200 || status == 206)) {
    // An empty body: the file still has to reflect the answer.
    bodyStarted_ = true;
    OpenFor(status, response.headers);
  }
  if (fd_ >= 0) {
    // Flushed before success is reported; an earlier failure keeps its message.
    if (::fsync(fd_) != 0 && failure_.empty())
      failure_ = "cannot flush " + path_ + ": " + std::strerror(errno);
    ::close(fd_);
    fd_ = -1;
  }

  if (stop_->load() || response.aborted) {
    result = WebRequestResult::ConnectionError;
    error = "Download stopped";
  } else if (!failure_.empty()) {
    result = WebRequestResult::DataProcessingError;
    error = failure_;
  } else if (response.curlCode != CURLE_OK) {
    result = WebRequestResult::ConnectionError;
    error = response.curlError;
  } else if (status == 416) {
    int64_t first = -1, total = -1;
    ParseContentRange(response.headers, first, total);
    if (total < 0 || total == offset_) {
      // Nothing left to fetch: the file is whole.
      held_ = offset_;
      total_ = offset_;
    } else if (total < offset_) {
      // Longer than the remote file: it cannot be resumed, so the next attempt starts clean.
      if (::truncate(path_.c_str(), 0) == 0) held_ = 0;
      result = WebRequestResult::DataProcessingError;
      error = path_ + " is longer than the remote file (" + std::to_string(total) + " bytes); cleared it";
    } else {
      result = WebRequestResult::ProtocolError;
      error = response.statusLine;
    }
  } else if (status == 200 || status == 206) {
    const int64_t total = total_.load();
    // A body that ends early, say at 700 of 1000, is an error, but the 700 bytes stay for a later
    // resume.
    if (total >= 0 && held_.load() != total) {
      result = WebRequestResult::ConnectionError;
      error =
          "the transfer ended at " + std::to_string(held_.load()) + " of " + std::to_string(total) + " bytes";
    } else if (total < 0) {
      total_ = held_.load();
    }
  } else {
    result = WebRequestResult::ProtocolError;
    error = response.statusLine.empty() ? "HTTP status " + std::to_string(status) : response.statusLine;
  }

  auto self = shared_from_this();
  // The captured pointer keeps the download alive until this task has run, even if the caller has
  // dropped it.
  MainThreadQueue::Post([self, result, error = std::move(error), status]() mutable {
    FileDownload& d = *self;
    d.done_ = true;
    d.result_ = result;
    d.error_ = std::move(error);
    d.responseCode_ = status;
    // Called last, so it sees the final result. Moving it out releases what it captured after the
    // call, even a pointer to this download, which would otherwise keep itself alive.
    if (auto callback = std::move(d.onComplete_)) callback(d);
  });
}

}  // namespace engine
