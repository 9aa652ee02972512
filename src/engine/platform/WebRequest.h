#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class WebRequestResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

class WebRequest;

// The received body of a request.
class DownloadHandlerBuffer final {
 public:
  [[nodiscard]] const std::string& text() const { return data_; }
  [[nodiscard]] const std::string& data() const { return data_; }
  [[nodiscard]] size_t size() const { return data_.size(); }

 private:
  friend class WebRequest;
  std::string data_;
};

// What Send returns: a routine can co_await it (it is done once the request has completed on
// the main thread). Copies share the request.
class WebRequestAsyncOperation final {
 public:
  explicit WebRequestAsyncOperation(std::shared_ptr<WebRequest> request) : request_(std::move(request)) {}
  [[nodiscard]] bool isDone() const;
  [[nodiscard]] float progress() const;
  [[nodiscard]] WebRequest& webRequest() const { return *request_; }

 private:
  std::shared_ptr<WebRequest> request_;
};

// An asynchronous HTTP request. It runs on the network worker; its results are filled in, and
// the completion callback runs, on the main thread while MainThreadQueue drains (once a frame).
// A request keeps itself alive while it runs, so a fire-and-forget post needs no owner.
//   auto request = WebRequest::Post(url, json, "application/json");
//   co_await request->Send();
//   if (request->result() == WebRequestResult::Success) ...
class WebRequest final : public std::enable_shared_from_this<WebRequest> {
  struct Key {};

 public:
  static constexpr int kDefaultTimeout = 30;

  WebRequest(Key, std::string url, std::string method);

  [[nodiscard]] static std::shared_ptr<WebRequest> Get(std::string url);
  [[nodiscard]] static std::shared_ptr<WebRequest> Post(std::string url, std::string body,
                                                        std::string contentType = "application/json");
  [[nodiscard]] static std::shared_ptr<WebRequest> Head(std::string url);

  // Refuses (false, logged) a name that is not an HTTP token or a value with a line break.
  bool SetRequestHeader(std::string_view name, std::string_view value);
  // Starts the request once; the callback (optional) runs on the main thread when it is done.
  WebRequestAsyncOperation Send(std::function<void(WebRequest&)> onComplete = {});
  // Ends a running request now: it is done with ConnectionError "Request aborted" and its
  // callback runs before Abort returns.
  void Abort();

  [[nodiscard]] const std::string& url() const { return url_; }
  [[nodiscard]] const std::string& method() const { return method_; }
  [[nodiscard]] bool isDone() const { return done_; }
  [[nodiscard]] WebRequestResult result() const { return result_; }
  // 0 until a response arrived.
  [[nodiscard]] long responseCode() const { return responseCode_; }
  // Empty on success; the transfer failure or the status line ("HTTP/1.1 404 Not Found").
  [[nodiscard]] const std::string& error() const { return error_; }
  // Case-insensitive; empty when absent.
  [[nodiscard]] std::string GetResponseHeader(std::string_view name) const;
  [[nodiscard]] const std::map<std::string, std::string>& GetResponseHeaders() const {
    return responseHeaders_;
  }
  [[nodiscard]] const DownloadHandlerBuffer& downloadHandler() const { return download_; }
  [[nodiscard]] uint64_t downloadedBytes() const { return received_.load(); }
  [[nodiscard]] float downloadProgress() const;

  // Seconds for the whole request, set before Send; 0 or less means the default.
  int timeout = kDefaultTimeout;
  int redirectLimit = 32;

 private:
  std::string url_;
  std::string method_;
  std::string body_;
  bool hasBody_ = false;
  std::vector<std::pair<std::string, std::string>> requestHeaders_;
  bool sent_ = false;
  bool done_ = false;
  WebRequestResult result_ = WebRequestResult::InProgress;
  long responseCode_ = 0;
  std::string error_;
  std::map<std::string, std::string> responseHeaders_;
  DownloadHandlerBuffer download_;
  std::function<void(WebRequest&)> onComplete_;
  std::shared_ptr<std::atomic<bool>> cancel_ = std::make_shared<std::atomic<bool>>(false);
  std::atomic<uint64_t> received_{0};
  std::atomic<uint64_t> expected_{0};
};

}  // namespace engine
