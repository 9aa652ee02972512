#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

// The one thread that runs every HTTP transfer, on a libcurl multi handle. WebRequest and
// FileDownload hand it jobs; their callbacks run on this thread and pass results on to the main
// thread themselves. Internal to the platform layer.
class HttpWorker final {
 public:
  struct Response {
    int curlCode = 0;                            // CURLcode
    std::string curlError;                       // text for a transfer failure
    long status = 0;                             // HTTP status of the last response (after redirects)
    std::string statusLine;                      // "HTTP/1.1 404 Not Found"
    std::map<std::string, std::string> headers;  // lower-case names; repeated headers joined by ", "
    std::string body;                            // unless the job streams it
    bool aborted = false;                        // the job's shouldStop said so
    bool timedOut = false;
  };

  struct Job {
    std::string url;
    std::string method = "GET";        // GET, POST, HEAD, PUT, DELETE
    std::vector<std::string> headers;  // "Name: value"
    std::string body;
    bool sendBody = false;
    long totalTimeout = 30;  // seconds for the whole transfer; 0 = none
    long idleTimeout = 0;    // seconds without a byte before giving up; 0 = none
    long connectTimeout = 30;
    long redirectLimit = 32;
    // Streaming: receives the body on the worker thread with the response's status and headers;
    // false aborts the transfer. Without it the body is kept in Response::body.
    std::function<bool(const Response& head, const char* data, size_t size)> onBody;
    // Polled while the transfer runs; true aborts it.
    std::function<bool()> shouldStop;
    // Progress on the worker thread: bytes received so far and the expected total (0 if unknown).
    std::function<void(int64_t received, int64_t total)> onProgress;
    // Called once on the worker thread when the transfer ends for any reason (not at shutdown).
    std::function<void(Response&&)> onDone;
  };

  [[nodiscard]] static HttpWorker& Instance();
  // An HTTP token for a name and a value without line breaks or NULs: nothing a caller passes can
  // add a header or split the request.
  [[nodiscard]] static bool IsValidHeader(std::string_view name, std::string_view value);

  void Submit(std::shared_ptr<Job> job);
  // Wakes the worker so a pending stop request is seen at once.
  void Wake();
  // Ends the thread; transfers still running are dropped without their onDone.
  void Shutdown();

  ~HttpWorker();

 private:
  HttpWorker();
  void Run();

  std::mutex mutex_;
  std::vector<std::shared_ptr<Job>> incoming_;
  bool stopping_ = false;
  void* multi_ = nullptr;  // CURLM*
  std::thread thread_;
};

}  // namespace engine
