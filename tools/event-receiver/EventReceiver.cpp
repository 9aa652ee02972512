/*
 * Accepts posts on a loopback HTTP server, sorts each by its path and whether its body parses as
 * JSON, stores it and hands it to a listener. Start binds the port and runs the server on its own
 * thread; Stop, also called by the destructor, ends and joins it. Handlers run on the server's
 * threads, so the stored posts and the listener are guarded by mutex_ and the failure counters are
 * atomic.
 */
#include "EventReceiver.h"

#include <chrono>
#include <nlohmann/json.hpp>

EventReceiver::EventReceiver() {
  server_.set_tcp_nodelay(true);
  server_.set_keep_alive_timeout(1);
  // One request per connection: stopping never waits for an idle kept-alive one.
  server_.set_keep_alive_max_count(1);
  server_.Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
    Post post;
    post.path = req.path;
    post.body = req.body;
    // The last argument turns exceptions off: a bad body gives a discarded value, tested on the
    // next line.
    const auto json = nlohmann::json::parse(req.body, nullptr, false);
    post.kind = json.is_discarded() ? Kind::NotJson : KindOfPath(req.path);
    if (post.kind == Kind::NotJson) {
      post.status = 400;
    } else if (seen_.fetch_add(1) < failFirst_.load()) {
      post.status = 500;
    }
    res.status = post.status;
    res.set_content(post.status == 200 ? R"({"ok":true})" : R"({"ok":false})", "application/json");
    Listener listener;
    {
      std::lock_guard lock(mutex_);
      posts_.push_back(post);
      listener = listener_;
    }
    // Called on a copy and outside the lock, so a listener may call posts() or SetListener()
    // without deadlock. It runs before the answer is sent, so a slow one delays the client.
    if (listener) listener(post);
  });
}

EventReceiver::~EventReceiver() { Stop(); }

bool EventReceiver::Start(int port) {
  // Loopback only: the receiver is a development tool, never a service on the network.
  if (port == 0) {
    port_ = server_.bind_to_any_port("127.0.0.1");
  } else {
    port_ = server_.bind_to_port("127.0.0.1", port) ? port : -1;
  }
  if (port_ <= 0) return false;
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void EventReceiver::Stop() {
  // Makes Stop harmless before Start or when called twice, as main and then the destructor do.
  if (thread_.joinable()) {
    server_.stop();
    thread_.join();
  }
}

void EventReceiver::SetListener(Listener listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}

std::string EventReceiver::address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

std::vector<EventReceiver::Post> EventReceiver::posts() {
  std::lock_guard lock(mutex_);
  return posts_;
}

EventReceiver::Kind EventReceiver::KindOfPath(const std::string& path) {
  auto endsWith = [&](std::string_view tail) {
    // The size test comes first because the subtraction would wrap around for a path shorter than
    // the tail.
    return path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
  };
  if (endsWith("/event/online_time/")) return Kind::OnlineTimes;
  if (endsWith("/event/")) return Kind::Launch;
  return Kind::Other;
}

const char* EventReceiver::KindName(Kind kind) {
  switch (kind) {
    case Kind::Launch:
      return "event";
    case Kind::OnlineTimes:
      return "online_time";
    case Kind::Other:
      return "other";
    case Kind::NotJson:
      return "not-json";
  }
  return "other";
}

std::string EventReceiver::Describe(const Post& post) {
  std::string line = std::string(KindName(post.kind)) + " " + post.path + " -> " + std::to_string(post.status) + " ";
  // ordered_json keeps the keys in the order they were posted; plain json would sort them.
  const auto json = nlohmann::ordered_json::parse(post.body, nullptr, false);
  if (json.is_discarded()) return line + post.body;
  return line + json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
