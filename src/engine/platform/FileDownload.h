#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/HttpWorker.h"
#include "engine/platform/WebRequest.h"

namespace engine {

class FileDownload;

// Awaitable view of a download; copies share it.
class FileDownloadOperation final {
 public:
  explicit FileDownloadOperation(std::shared_ptr<FileDownload> download) : download_(std::move(download)) {}
  [[nodiscard]] bool isDone() const;
  [[nodiscard]] FileDownload& download() const { return *download_; }

 private:
  std::shared_ptr<FileDownload> download_;
};

// A download streamed to a file on the network worker, resumable across runs. With resume on,
// a file already holding N bytes is continued with "Range: bytes=N-": a 206 answer appends, a
// 200 answer (the server ignores ranges) starts the file over, a 416 answer means the file is
// already complete. Progress counters may be read on any thread; the completion (result, error,
// callback) is delivered on the main thread. Stop() ends the transfer at the next block and
// keeps what was written, for a later resume.
class FileDownload final : public std::enable_shared_from_this<FileDownload> {
  struct Key {};

 public:
  struct Options {
    bool resume = true;
    // Seconds to connect, and seconds without receiving a byte, before giving up. A large file
    // may take longer than this in total.
    int timeout = 100;
  };

  FileDownload(Key, std::string url, std::string path, Options options);
  ~FileDownload();

  static std::shared_ptr<FileDownload> Start(std::string url, std::string path, Options options,
                                             std::function<void(FileDownload&)> onComplete = {});
  static std::shared_ptr<FileDownload> Start(std::string url, std::string path) {
    return Start(std::move(url), std::move(path), Options{});
  }

  void Stop();
  [[nodiscard]] bool stopRequested() const { return stop_->load(); }

  // Any thread.
  [[nodiscard]] int64_t bytesReceived() const { return held_.load(); }  // bytes in the file
  [[nodiscard]] int64_t totalBytes() const { return total_.load(); }    // -1 while unknown
  [[nodiscard]] float progress() const;
  [[nodiscard]] int64_t resumedFrom() const { return resumedFrom_.load(); }

  // Main thread, once done.
  [[nodiscard]] bool isDone() const { return done_; }
  [[nodiscard]] WebRequestResult result() const { return result_; }
  [[nodiscard]] bool succeeded() const { return done_ && result_ == WebRequestResult::Success; }
  [[nodiscard]] long responseCode() const { return responseCode_; }
  [[nodiscard]] const std::string& error() const { return error_; }
  [[nodiscard]] const std::string& url() const { return url_; }
  [[nodiscard]] const std::string& path() const { return path_; }
  [[nodiscard]] FileDownloadOperation operation() { return FileDownloadOperation(shared_from_this()); }

 private:
  void Begin(std::function<void(FileDownload&)> onComplete);
  // Worker thread.
  bool OnBody(const HttpWorker::Response& head, const char* data, size_t size);
  bool OpenFor(long status, const std::map<std::string, std::string>& headers);
  void OnFinished(HttpWorker::Response&& response);

  std::string url_;
  std::string path_;
  Options options_;
  std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
  std::atomic<int64_t> held_{0};
  std::atomic<int64_t> total_{-1};
  std::atomic<int64_t> resumedFrom_{0};

  // Worker-thread state of the transfer.
  int fd_ = -1;
  bool bodyStarted_ = false;
  std::string failure_;  // set by the body handler when it gives up
  int64_t offset_ = 0;

  bool done_ = false;
  WebRequestResult result_ = WebRequestResult::InProgress;
  long responseCode_ = 0;
  std::string error_;
  std::function<void(FileDownload&)> onComplete_;
};

}  // namespace engine
