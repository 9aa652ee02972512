/*
 * Binds a loopback HTTP server, runs it on a thread of its own and answers list, click and file
 * requests from state the setters change while it runs. Handlers first pass the request to Record,
 * then build the answer under mutex_, which guards the settings, the request log and the hold
 * flags. ServeFile works through the settings for one name in a fixed order: forced status, stored
 * bytes, range, chunking, then hold or cut. A held answer waits on released_ until Release() or
 * the destructor wakes it.
 */
#include "CrossSampleServer.h"

#include <chrono>

namespace cross_sample {

Server::Server(int port) {
  server_.set_tcp_nodelay(true);
  server_.set_keep_alive_max_count(1);
  server_.set_keep_alive_timeout(1);
  server_.Get("/adjust/cache_cross_video", [this](const httplib::Request& req, httplib::Response& res) {
    // Record locks mutex_ itself and lets go on return, so it has to run before the lock below;
    // std::mutex cannot be locked twice by one thread.
    Record(req);
    std::lock_guard lock(mutex_);
    res.status = listStatus_;
    res.set_content(list_, "application/json");
  });
  server_.Get("/adjust/onelink_click", [this](const httplib::Request& req, httplib::Response& res) {
    Record(req);
    std::lock_guard lock(mutex_);
    res.status = clickStatus_;
    res.set_content("{}", "application/json");
  });
  server_.Get(R"(/files/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
    Record(req);
    // The library sends HEAD requests to Get handlers too, so the method tells the two apart here.
    ServeFile(req, res, req.method == "HEAD");
  });
  if (port == 0) {
    port_ = server_.bind_to_any_port("127.0.0.1");
  } else {
    // A failed bind leaves -1 and no thread is started, so callers check for port() > 0 before
    // using the server.
    port_ = server_.bind_to_port("127.0.0.1", port) ? port : -1;
  }
  if (port_ > 0) {
    // The port is bound before the thread starts, so port_ is already final; the wait below
    // returns only once the server is running.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

Server::~Server() {
  {
    std::lock_guard lock(mutex_);
    // Set before stop() and join(): a held answer sleeps inside a server thread, and the join
    // would wait for it forever if nothing woke it.
    stopping_ = true;
  }
  released_.notify_all();
  server_.stop();
  if (thread_.joinable()) thread_.join();
}

void Server::Record(const httplib::Request& req) {
  Request r;
  r.method = req.method;
  r.path = req.path;
  r.range = req.get_header_value("Range");
  r.target = req.target;
  for (const auto& [k, v] : req.params) r.query.emplace(k, v);
  std::lock_guard lock(mutex_);
  requests_.push_back(std::move(r));
}

void Server::ServeFile(const httplib::Request& req, httplib::Response& res, bool head) {
  // The library's own range handling slices even a 200 answer; ranges are answered here.
  const_cast<httplib::Request&>(req).ranges.clear();
  const std::string name = req.matches[1];
  std::unique_lock lock(mutex_);
  // A forced status goes out without a body and ahead of all else, so a one-time body, hold or cut
  // set for the name stays for a later request.
  if (auto s = status_.find(name); s != status_.end() && s->second != 0) {
    res.status = s->second;
    return;
  }
  auto f = files_.find(name);
  if (f == files_.end()) {
    res.status = 404;
    return;
  }
  std::string body = f->second;
  if (auto o = once_.find(name); o != once_.end()) {
    body = o->second;
    // A HEAD leaves the one-time body in place, so the GET that follows it sees the same size and
    // bytes.
    if (!head) once_.erase(o);
  }
  size_t from = 0;
  const std::string range = req.get_header_value("Range");
  // operator[] adds a false entry for a name not seen before, which is a write and needs the lock
  // even though this only asks.
  const bool ignore = ignoreRanges_[name];
  if (!ignore && !head && range.rfind("bytes=", 0) == 0) {
    // Parsing stops at the dash and whatever follows it is unused: "bytes=400-" gives 400, and for
    // a 1000-byte body the answer is "bytes 400-999/1000".
    from = std::stoul(range.substr(6));
    if (from >= body.size()) {
      res.status = 416;
      res.set_header("Content-Range", "bytes */" + std::to_string(body.size()));
      return;
    }
    res.status = 206;
    res.set_header("Content-Range", "bytes " + std::to_string(from) + "-" + std::to_string(body.size() - 1) +
                                        "/" + std::to_string(body.size()));
  }
  if (chunked_[name]) {
    const std::string rest = body.substr(from);
    res.set_chunked_content_provider("application/zip", [rest](size_t offset, httplib::DataSink& sink) {
      if (offset < rest.size())
        sink.write(rest.data() + offset, std::min<size_t>(4096, rest.size() - offset));
      // Each call sends at most 4096 bytes. With 5000 bytes, offset 0 sends 4096 and offset 4096
      // sends the last 904 and ends the stream; an empty body ends on the first call.
      if (offset + 4096 >= rest.size()) sink.done();
      return true;
    });
    return;
  }
  if (head) {
    res.set_content(body, "application/zip");
    return;
  }
  size_t stopAt = body.size();
  bool hold = false;
  if (auto h = holdAfter_.find(name); h != holdAfter_.end()) {
    // The limit counts from the start of the whole body, not of the range. With 1000 bytes, a
    // limit of 300 and a range from 400, stopAt becomes 400 and no bytes are sent.
    stopAt = std::max(from, std::min(h->second, body.size()));
    hold = true;
    holdAfter_.erase(h);
  } else if (auto c = cutAfter_.find(name); c != cutAfter_.end()) {
    stopAt = std::max(from, std::min(c->second.first, body.size()));
    if (--c->second.second <= 0) cutAfter_.erase(c);
  }
  // Only local copies are used from here on. The provider below runs after this method has
  // returned and takes the mutex itself when it has to wait.
  lock.unlock();
  if (!hold && stopAt == body.size()) {
    res.set_content(body.substr(from), "application/zip");
    return;
  }
  const std::string part = body.substr(from, stopAt - from);
  // Declares everything from the range start to the end of the body, while `part` may hold less;
  // the client can tell from the difference that the transfer broke off.
  res.set_content_provider(body.size() - from, "application/zip",
                           [this, part, hold](size_t offset, size_t, httplib::DataSink& sink) {
                             if (offset < part.size())
                               return sink.write(part.data() + offset, part.size() - offset);
                             if (hold) {
                               std::unique_lock l(mutex_);
                               holding_ = true;
                               // The predicate also covers a Release() that came first: the flag
                               // is already set and the wait ends at once. Clearing it afterwards
                               // makes one Release() free one held answer.
                               released_.wait(l, [this] { return release_ || stopping_; });
                               holding_ = false;
                               release_ = false;
                             }
                             return false;  // ends the connection short of the declared length
                           });
}

void Server::SetList(std::string body, int status) {
  std::lock_guard lock(mutex_);
  list_ = std::move(body);
  listStatus_ = status;
}

// Takes no lock since it reads only port_, which is fixed after construction; the URLs are usable
// only when the bind succeeded.
nlohmann::json Server::ListOf(const std::vector<Game>& games) const {
  nlohmann::json data = nlohmann::json::array();
  for (const auto& g : games) {
    data.push_back({{"package_name", g.package},
                    {"platform", "android"},
                    {"status", 1},
                    {"game_name", g.name},
                    {"desc", "A made-up game for trying the promotion panel"},
                    {"game_download_url", ""},
                    {"gif_download_url", FileUrl(g.slug + ".gif.zip")},
                    {"download_url", FileUrl(g.slug + ".video.zip")},
                    {"adjust_name", g.slug}});
  }
  return {{"code", 200}, {"data", data}};
}

void Server::SetFile(const std::string& name, std::string bytes) {
  std::lock_guard lock(mutex_);
  files_[name] = std::move(bytes);
}

void Server::SetFileOnce(const std::string& name, std::string bytes) {
  std::lock_guard lock(mutex_);
  // ServeFile looks in files_ first, so the name also needs a SetFile, or the answer is 404 and
  // these bytes stay unused.
  once_[name] = std::move(bytes);
}

void Server::HoldAfter(const std::string& name, size_t bytes) {
  std::lock_guard lock(mutex_);
  holdAfter_[name] = bytes;
}

void Server::Release() {
  {
    std::lock_guard lock(mutex_);
    release_ = true;
  }
  released_.notify_all();
}

void Server::CutAfter(const std::string& name, size_t bytes, int times) {
  std::lock_guard lock(mutex_);
  // Replaces an earlier cut for the name, its remaining count included.
  cutAfter_[name] = {bytes, times};
}

void Server::IgnoreRanges(const std::string& name, bool ignore) {
  std::lock_guard lock(mutex_);
  ignoreRanges_[name] = ignore;
}

void Server::Chunked(const std::string& name, bool chunked) {
  std::lock_guard lock(mutex_);
  chunked_[name] = chunked;
}

void Server::SetStatus(const std::string& name, int status) {
  std::lock_guard lock(mutex_);
  status_[name] = status;
}

void Server::SetClickStatus(int status) {
  std::lock_guard lock(mutex_);
  clickStatus_ = status;
}

// Returns copies, so the result stays valid while new requests arrive. An empty prefix matches
// every path.
std::vector<Server::Request> Server::Requests(const std::string& prefix) const {
  std::lock_guard lock(mutex_);
  std::vector<Request> out;
  for (const auto& r : requests_) {
    if (r.path.rfind(prefix, 0) == 0) out.push_back(r);
  }
  return out;
}

// True while an answer is waiting at its stopping point, which it reaches after its allowed bytes
// were handed to the connection.
bool Server::Holding() const {
  std::lock_guard lock(mutex_);
  return holding_;
}

}  // namespace cross_sample
