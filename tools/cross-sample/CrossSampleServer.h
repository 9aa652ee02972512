#pragma once
#include <httplib.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "CrossSample.h"

namespace cross_sample {

// A cross-promotion endpoint on 127.0.0.1: the game list at "/adjust/cache_cross_video", click
// reports at "/adjust/onelink_click" (recorded), and zips at "/files/<name>" with HEAD and
// "Range: bytes=N-" answered. Tests can hold a file part-way, serve it cut short, ignore ranges
// or answer with another status.
class Server {
 public:
  struct Request {
    std::string method;
    std::string path;
    std::string range;                              // the Range header, if any
    std::multimap<std::string, std::string> query;  // decoded
    std::string target;                             // the path with the query as it arrived (still encoded)
  };

  // Port 0: a free one.
  explicit Server(int port = 0);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  [[nodiscard]] int port() const { return port_; }
  // The value of the configuration's "cross_promotion_url".
  [[nodiscard]] std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  [[nodiscard]] std::string FileUrl(const std::string& name) const { return Base() + "files/" + name; }

  // The body of the list answer, and its status (200 unless set).
  void SetList(std::string body, int status = 200);
  // A list of the games with their zips on this server ("<slug>.video.zip", "<slug>.gif.zip").
  [[nodiscard]] nlohmann::json ListOf(const std::vector<Game>& games) const;
  void SetFile(const std::string& name, std::string bytes);
  // The next full answer for `name` (and the HEAD answers before it) serve `bytes` instead of
  // the file; the ones after serve the file again.
  void SetFileOnce(const std::string& name, std::string bytes);
  // The next answer for `name` sends `bytes` bytes of the body and waits there until Release()
  // (or the server stops), then ends the connection.
  void HoldAfter(const std::string& name, size_t bytes);
  void Release();
  // The next `times` answers for `name` end after `bytes` bytes of the body while declaring the
  // full length.
  void CutAfter(const std::string& name, size_t bytes, int times = 1);
  // Answers for `name` ignore ranges and send the whole file with 200.
  void IgnoreRanges(const std::string& name, bool ignore = true);
  // Answers for `name` come without a length (chunked), HEAD ones too.
  void Chunked(const std::string& name, bool chunked = true);
  // Answers for `name` (or, for "", click reports) get this status instead (0: normal again).
  void SetStatus(const std::string& name, int status);
  void SetClickStatus(int status);

  // Requests that arrived whose path starts with `prefix`, in order.
  [[nodiscard]] std::vector<Request> Requests(const std::string& prefix = "") const;
  // Bytes sent so far by a held answer.
  [[nodiscard]] bool Holding() const;

 private:
  void ServeFile(const httplib::Request& req, httplib::Response& res, bool head);
  void Record(const httplib::Request& req);

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  std::string list_ = "{\"code\":200,\"data\":[]}";
  int listStatus_ = 200;
  int clickStatus_ = 200;
  std::map<std::string, std::string> files_;
  std::map<std::string, std::string> once_;
  std::map<std::string, size_t> holdAfter_;
  std::map<std::string, std::pair<size_t, int>> cutAfter_;
  std::map<std::string, bool> ignoreRanges_;
  std::map<std::string, bool> chunked_;
  std::map<std::string, int> status_;
  std::vector<Request> requests_;
  bool holding_ = false;
  bool release_ = false;
  bool stopping_ = false;
};

}  // namespace cross_sample
