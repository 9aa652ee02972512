#pragma once
#include <httplib.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A local stand-in for the analytics endpoint, for watching the game's posts while developing.
// It listens on 127.0.0.1 only, takes every POST under its address, records it and hands it to
// a callback; bodies that are not JSON are answered 400. The first `failFirst` posts can be
// answered 500 to watch the game keep and resend its online times.
class EventReceiver final {
 public:
  enum class Kind { Launch, OnlineTimes, Other, NotJson };
  struct Post {
    Kind kind = Kind::Other;
    std::string path;
    std::string body;
    int status = 200;  // what the receiver answered
  };
  using Listener = std::function<void(const Post&)>;

  EventReceiver();
  ~EventReceiver();
  EventReceiver(const EventReceiver&) = delete;
  EventReceiver& operator=(const EventReceiver&) = delete;

  // Listens on 127.0.0.1:`port` (0: a free port) on a thread of its own; false when the port
  // cannot be taken.
  bool Start(int port = 0);
  void Stop();

  void SetListener(Listener listener);
  void SetFailFirst(int posts) { failFirst_ = posts; }

  [[nodiscard]] int port() const { return port_; }
  // The value to give the game's "analytics_url".
  [[nodiscard]] std::string address() const;
  [[nodiscard]] std::vector<Post> posts();

  // What a post to `path` is: the launch event ("…/event/"), the online times
  // ("…/event/online_time/"), or something else.
  [[nodiscard]] static Kind KindOfPath(const std::string& path);
  [[nodiscard]] static const char* KindName(Kind kind);
  // One line for the console: the kind and the compact JSON (or the raw body).
  [[nodiscard]] static std::string Describe(const Post& post);

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<int> failFirst_{0};
  std::atomic<int> seen_{0};
  std::mutex mutex_;
  std::vector<Post> posts_;
  Listener listener_;
};
