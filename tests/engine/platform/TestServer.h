#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/MainThreadQueue.h"

// A real HTTP server on 127.0.0.1 with a random port, run on its own thread for one test.
class TestServer {
 public:
  struct Seen {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;  // as sent
    std::string body;
  };

  TestServer() {
    server_.set_tcp_nodelay(true);
    // Stop waits for idle kept-alive connections; keep that wait short.
    server_.set_keep_alive_timeout(1);
    server_.set_logger([this](const httplib::Request& req, const httplib::Response&) {
      Seen s{req.method, req.path, {}, req.body};
      for (const auto& [k, v] : req.headers) s.headers[k] = v;
      std::lock_guard lock(mutex_);
      seen_.push_back(std::move(s));
    });
  }
  ~TestServer() { Stop(); }

  httplib::Server& server() { return server_; }

  void Start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // The socket listens from bind on; wait for the accept loop too.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void Stop() {
    stopping = true;
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }

  [[nodiscard]] std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  [[nodiscard]] std::vector<Seen> seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  [[nodiscard]] Seen last() {
    std::lock_guard lock(mutex_);
    return seen_.empty() ? Seen{} : seen_.back();
  }

  // Serves `body` with correct byte ranges ("bytes=N-" only), optionally in slow chunks. The
  // library's own range handling is switched off for the request: it slices even a 200 answer
  // and writes a wrong Content-Range on 416.
  void ServeFile(const std::string& path, const std::string* body, bool honourRanges, size_t chunk = 0,
                 int chunkDelayMs = 0) {
    server_.Get(path, [=, this](const httplib::Request& req, httplib::Response& res) {
      const_cast<httplib::Request&>(req).ranges.clear();
      size_t from = 0;
      const std::string range = req.get_header_value("Range");
      const std::string total = std::to_string(body->size());
      if (honourRanges && range.rfind("bytes=", 0) == 0) {
        from = std::stoul(range.substr(6));
        if (from >= body->size()) {
          res.status = 416;
          res.set_header("Content-Range", "bytes */" + total);
          return;
        }
        res.status = 206;
        res.set_header("Content-Range", "bytes " + std::to_string(from) + "-" +
                                            std::to_string(body->size() - 1) + "/" + total);
      }
      if (chunk == 0) {
        res.set_content(body->substr(from), "application/octet-stream");
        return;
      }
      res.set_content_provider(body->size() - from, "application/octet-stream",
                               [=, this](size_t offset, size_t length, httplib::DataSink& sink) {
                                 if (stopping) return false;
                                 std::this_thread::sleep_for(std::chrono::milliseconds(chunkDelayMs));
                                 return sink.write(body->data() + from + offset, std::min(length, chunk));
                               });
    });
  }

  std::atomic<bool> stopping{false};

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::vector<Seen> seen_;
};

// Drains the main-thread queue, as the frame loop does, until `done` or the deadline.
inline bool DrainUntil(const std::function<bool()>& done, double seconds = 10) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    engine::MainThreadQueue::Drain();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}
