#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/FileDownload.h"

// One resumable download of a promotional zip. A HEAD request learns the remote size first: a
// file already that long is complete at once, a longer one is cleared and fetched again, a
// shorter one is continued with a byte range (the engine's FileDownload, which also copes with
// a server that answers the range with the whole file). Without a size in the HEAD answer the
// body is taken to its end. The transfer runs on the network worker; the result, isDone and the
// callback arrive on the main thread. A failed transfer keeps its partial file for the next try.
class CrossDownload final : public std::enable_shared_from_this<CrossDownload> {
  struct Key {};

 public:
  using Callback = std::function<void(CrossDownload&)>;

  CrossDownload(Key, std::string url, std::string desDir, bool isSupportResume);

  // `desDir` is the target file.
  static std::shared_ptr<CrossDownload> Start(std::string url, std::string desDir, bool isSupportResume,
                                              Callback callback = {});

  // Aborts the transfer; the bytes received so far stay in the file.
  void Stop();

  // 0 … 1 (bytes held / remote size).
  [[nodiscard]] float progress() const;
  [[nodiscard]] bool isDone() const { return done_; }
  [[nodiscard]] bool isStop() const { return stop_; }
  [[nodiscard]] bool succeeded() const { return done_ && succeeded_; }
  // A failure that trying again will not mend (the server says the file is not there or not for
  // us: a 4xx answer other than 408 and 429).
  [[nodiscard]] bool permanentFailure() const { return permanent_; }
  [[nodiscard]] long responseCode() const { return responseCode_; }
  [[nodiscard]] const std::string& error() const { return error_; }
  [[nodiscard]] int64_t remoteSize() const { return remoteSize_; }
  // Where the byte range began (0 when the file was fetched from its start).
  [[nodiscard]] int64_t resumedFrom() const { return resumedFrom_; }
  [[nodiscard]] const std::string& url() const { return url_; }
  [[nodiscard]] const std::string& path() const { return path_; }

 private:
  void Begin();
  void Fetch(bool resume);
  void Finish(bool ok, std::string error, long code);
  [[nodiscard]] static bool IsPermanent(long code);

  std::string url_;
  std::string path_;
  bool resume_;
  Callback callback_;
  std::shared_ptr<engine::FileDownload> transfer_;
  std::shared_ptr<class engine::WebRequest> head_;
  int64_t remoteSize_ = -1;
  int64_t resumedFrom_ = 0;
  bool stop_ = false;
  bool done_ = false;
  bool succeeded_ = false;
  bool permanent_ = false;
  long responseCode_ = 0;
  std::string error_;
};
