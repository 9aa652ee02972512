#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

// A real analytics endpoint on 127.0.0.1 (random port) for one test. It records every post it
// receives and answers with the statuses queued by the test (200 when none is queued); while
// holding it keeps the requests that arrive waiting until Release().
class EndpointServer {
 public:
  struct Post {
    std::string path;
    std::string contentType;
    std::string body;
    int status = 200;
    [[nodiscard]] nlohmann::ordered_json Json() const {
      return nlohmann::ordered_json::parse(body, nullptr, false);
    }
  };

  EndpointServer() {
    server_.set_tcp_nodelay(true);
    server_.set_keep_alive_timeout(1);
    // One request per connection, so stopping never waits for an idle kept-alive one.
    server_.set_keep_alive_max_count(1);
    server_.Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      ++arrived_;
      changed_.notify_all();
      changed_.wait(lock, [this] { return !holding_ || stopping_; });
      Post post{req.path, req.get_header_value("Content-Type"), req.body, 200};
      if (!statuses_.empty()) {
        post.status = statuses_.front();
        statuses_.pop_front();
      }
      res.status = post.status;
      res.set_content("{}", "application/json");
      posts_.push_back(post);
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~EndpointServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    server_.stop();
    thread_.join();
  }

  // The value of the configuration's "analytics_url".
  [[nodiscard]] std::string Setting() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  void QueueStatus(int status) {
    std::lock_guard lock(mutex_);
    statuses_.push_back(status);
  }
  void Hold() {
    std::lock_guard lock(mutex_);
    holding_ = true;
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      holding_ = false;
    }
    changed_.notify_all();
  }
  // Requests that reached the server, answered or not.
  [[nodiscard]] int arrived() {
    std::lock_guard lock(mutex_);
    return arrived_;
  }
  // Answered posts, in arrival order; those to `path` only when it is given.
  [[nodiscard]] std::vector<Post> posts(const std::string& path = {}) {
    std::lock_guard lock(mutex_);
    std::vector<Post> out;
    for (const auto& p : posts_) {
      if (path.empty() || p.path == path) out.push_back(p);
    }
    return out;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<int> statuses_;
  std::vector<Post> posts_;
  int arrived_ = 0;
  bool holding_ = false;
  bool stopping_ = false;
};
