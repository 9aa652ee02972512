/*
 * Runs the real game against a real event receiver and checks what the receiver printed. The
 * receiver starts first, and its first output line gives the address that goes into the game's
 * config file. The test then drives the game by commands while a background thread collects the
 * receiver's output into a list of lines guarded by a mutex. Posts arrive in their own time, so
 * the test polls for the first one of a kind before it looks inside.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/GameProcess.h"

extern char** environ;

using nlohmann::json;

namespace {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Polls every 5 ms on the calling thread and gives up with false at the deadline, so a caller must
// check the result or look at the state again.
bool WaitUntil(const std::function<bool()>& done, double seconds = 20) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// The development receiver (tools/event-receiver), run as a person would run it, with its
// printed lines collected. It is built beside the game: TW_EVENT_RECEIVER names it otherwise.
class Receiver {
 public:
  struct Post {
    std::string kind;  // "event" or "online_time"
    json body;
  };

  Receiver() {
    std::string program;
    if (const char* env = std::getenv("TW_EVENT_RECEIVER")) {
      program = env;
    } else {
      // Three steps up from the binary: <build>/a/b/game gives <build>.
      const auto build = std::filesystem::path(TW_GAME_BINARY).parent_path().parent_path().parent_path();
      program = (build / "tools" / "event-receiver" / "tarnwick-event-receiver").string();
    }
    if (!std::filesystem::exists(program)) {
      // ADD_FAILURE does not stop the test. The object stays with pid_ and fd_ at -1 and no
      // thread, which the destructor accepts, and Address() comes back empty.
      ADD_FAILURE() << "the event receiver is not built: " << program;
      return;
    }
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Port 0 by convention lets the system choose a free port, which is why the address has to be
    // read from the output.
    std::vector<std::string> args = {program, "--port", "0"};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change or go away before the spawn;
    // the list ends with a null pointer.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // With the parent's copy of the write end closed, read() reports end of file once the receiver
    // is gone. That is what ends the reader thread.
    fd_ = out[0];
    reader_ = std::thread([this] { Read(); });
  }
  // The order matters: the receiver must exit before the join, because Read() blocks while the
  // pipe is open, and the descriptor is closed only when no thread reads it. The pid_ check keeps
  // kill() from being called with -1, which would signal every process it may reach.
  ~Receiver() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    if (reader_.joinable()) reader_.join();
    if (fd_ >= 0) ::close(fd_);
  }

  // The address it prints for "analytics_url".
  std::string Address() {
    WaitUntil([this] { return !Lines().empty(); });
    const auto lines = Lines();
    if (lines.empty()) return {};
    const auto at = lines[0].find("http://");
    return at == std::string::npos ? std::string() : lines[0].substr(at);
  }
  // The posts it printed as "<kind> <path> -> <status> <json>".
  std::vector<Post> Posts(const std::string& kind) {
    std::vector<Post> out;
    const auto lines = Lines();
    for (size_t i = 1; i < lines.size(); ++i) {
      const auto space = lines[i].find(' ');
      const auto body = lines[i].find(" {");
      if (space == std::string::npos || body == std::string::npos || lines[i].substr(0, space) != kind) continue;
      out.push_back({kind, json::parse(lines[i].substr(body + 1), nullptr, false)});
    }
    return out;
  }

 private:
  // Returns a copy, so callers can walk the lines without holding up the reader.
  std::vector<std::string> Lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  // A chunk may end in the middle of a line: "ab\ncd" stores "ab" and keeps "cd" until its newline
  // arrives. A last line without a newline is dropped.
  void Read() {
    std::string buffer;
    char chunk[4096];
    for (;;) {
      const ssize_t n = ::read(fd_, chunk, sizeof chunk);
      if (n <= 0) return;
      buffer.append(chunk, static_cast<size_t>(n));
      for (size_t nl; (nl = buffer.find('\n')) != std::string::npos; buffer.erase(0, nl + 1)) {
        std::lock_guard lock(mutex_);
        lines_.push_back(buffer.substr(0, nl));
      }
    }
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  std::thread reader_;
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

// The real game with a configuration that points the event log at a receiver on 127.0.0.1.
class AnalyticsEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string address = receiver.Address();
    ASSERT_FALSE(address.empty());
    config = (std::filesystem::path(data.path()) / "analytics-config.json").string();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a test starts the game with it.
    std::ofstream(config) << json{{"analytics_url", address}, {"libs", json::object()}}.dump();
  }

  json Manager(GameProcess& game) {
    json r = game.Send("get", {{"path", "LogServerManager"}, {"component", "LogServerManager"}});
    EXPECT_TRUE(r["ok"].get<bool>()) << r.dump();
    return r["data"];
  }

  Receiver receiver;
  TempDir data;
  std::string config;
};

TEST_F(AnalyticsEventsTest, PauseAndFocusEventsPairIntoOnlineIntervals) {
  GameProcess game({"--data-dir", data.path(), "--config", config, "--seed", "5"});
  game.Send("step", {{"frames", 2}});
  ASSERT_TRUE(WaitUntil([&] { return !receiver.Posts("event").empty(); }));
  const json launch = receiver.Posts("event")[0].body;
  EXPECT_EQ(launch["event"]["name"], "启动游戏");
  // The launch event must carry the id the game keeps on disk, compared without trailing white
  // space.
  std::string deviceId = ReadFile(std::filesystem::path(data.path()) / "device-id");
  while (!deviceId.empty() && std::isspace(static_cast<unsigned char>(deviceId.back()))) deviceId.pop_back();
  EXPECT_EQ(launch["event"]["uid"], deviceId);

  struct Row {
    const char* name;
    std::vector<std::pair<const char*, bool>> events;
    int opened;  // online intervals the row opens
    bool isPause, isFocus;
  };
  // The flags are those expected after the row's last event. Rows 3 and 5 end with both set, so
  // without the reset below they would spill into the next row.
  const std::vector<Row> rows = {
      {"to the background and back", {{"focus", false}, {"pause", true}, {"pause", false}, {"focus", true}}, 1, false, false},
      {"window focus only", {{"focus", false}, {"focus", true}}, 0, false, false},
      {"pause, then focus", {{"pause", true}, {"focus", true}}, 0, true, true},
      {"pause, focus, focus", {{"pause", true}, {"focus", false}, {"focus", true}}, 1, false, false},
      {"pause twice", {{"pause", true}, {"pause", false}}, 0, true, true},
      {"pause twice, then focus", {{"pause", true}, {"pause", false}, {"focus", true}}, 1, false, false},
  };
  int opened = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row starts from the unpaired state.
    for (const char* flag : {"isPause", "isFocus"}) {
      json r = game.Send("set", {{"path", "LogServerManager"}, {"component", "LogServerManager"},
                                 {"property", flag}, {"value", false}});
      ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
    }
    for (const auto& [event, value] : row.events) {
      ASSERT_TRUE(game.Send("app", {{"event", event}, {"value", value}})["ok"].get<bool>());
    }
    opened += row.opened;
    const json m = Manager(game);
    EXPECT_EQ(m["isPause"], row.isPause);
    EXPECT_EQ(m["isFocus"], row.isFocus);
    if (opened > 0) {
      // The index is zero-based and counts across rows: it is expected to be 0 after the first
      // three rows, 1 after the next two and 2 after the last, for three intervals in all.
      EXPECT_EQ(m["_online_data.online_time_log_index"], opened - 1);
    }
  }

  // Ten minutes later the list goes out with one interval per opening.
  game.Send("step", {{"seconds", 660}});
  ASSERT_TRUE(WaitUntil([&] { return !receiver.Posts("online_time").empty(); }));
  const auto lists = receiver.Posts("online_time");
  ASSERT_EQ(lists.size(), 1u);
  const json& body = lists[0].body;
  const json& times = body["onlinedata"]["times"];
  ASSERT_EQ(times.size(), static_cast<size_t>(opened)) << body.dump();
  // An interval may have no length, since the rows send their events without stepping the game.
  for (const auto& t : times) EXPECT_LE(t["start"].get<int64_t>(), t["end"].get<int64_t>());
  EXPECT_EQ(body["onlinedata"]["uid"], launch["event"]["uid"]);
  // Pausing and refocusing must not have logged the launch again.
  EXPECT_EQ(receiver.Posts("event").size(), 1u);
  EXPECT_TRUE(game.Send("quit")["ok"].get<bool>());
  EXPECT_EQ(game.Finish(), 0);
}

}  // namespace
