/*
 * Plays one cross-promotion from end to end with three processes: the sample server, the game and
 * a shell script standing in for the browser. The server writes the config file that the game is
 * started with, and later the click log; the script writes down the address it is opened with. The
 * test moves the game on by commands, and learns what the other two did by waiting for their files
 * to appear in a scratch folder.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/GameProcess.h"

extern char** environ;

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// The sample server is built next to the game: <build>/tools/cross-sample/.
std::string SampleServerBinary() {
  const fs::path game = GameProcess::Binary();
  return (game.parent_path().parent_path().parent_path() / "tools" / "cross-sample" / "tarnwick-cross-sample")
      .string();
}

// Tests only that the file exists, not that it is complete, so a writer should put it in place in
// one step. The default limit is a minute.
bool WaitForFile(const fs::path& p, double seconds = 60) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (fs::exists(p)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// The cross-promotion endpoint with five made-up games, as a person would run it.
class SampleServer {
 public:
  // The constructor returns only when both files are there or a wait has run out; callers must
  // check started before they use config.
  explicit SampleServer(const std::string& folder, const std::string& dataDir) {
    config = folder + "/cross-config.json";
    clicks = folder + "/clicks.jsonl";
    const std::string portFile = folder + "/port";
    std::vector<std::string> args = {SampleServerBinary(), "serve", "--config-out", config,
                                     "--data-dir",         dataDir, "--port-file",  portFile,
                                     "--click-log",        clicks};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The server's standard output is thrown away; what the test needs comes through files.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The && chain skips the waits when the spawn failed, which would otherwise cost up to two
    // minutes.
    started = started && WaitForFile(portFile) && WaitForFile(config);
  }
  // Waiting after the signal reaps the child and makes sure it no longer writes into the scratch
  // folder, which is removed later.
  ~SampleServer() {
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      int status = 0;
      ::waitpid(pid, &status, 0);
    }
  }
  pid_t pid = -1;
  bool started = false;
  std::string config;
  std::string clicks;
};

// A refused command marks the test as failed but does not stop it; the reply is returned either
// way.
json Ok(GameProcess& game, const std::string& cmd, const json& args = json::object()) {
  json r = game.Send(cmd, args);
  EXPECT_TRUE(r.value("ok", false)) << cmd << " " << args.dump() << " -> " << r.dump();
  return r;
}

// A property missing from the reply comes back as null, because operator[] on a non-const json
// adds the key.
json Get(GameProcess& game, const std::string& path, const std::string& component,
         const std::string& property) {
  return Ok(game, "get",
            {{"path", path}, {"component", component}, {"property", property}})["data"][property];
}

}  // namespace

// The game fetches the list and the material from the sample server; an interstitial the ad
// network cannot fill (asked for from the developer menu of a test device) opens the promotion
// panel, whose video plays and whose thumbnails animate; its download button reports the click
// and opens the store page; it closes after its countdown.
TEST(CrossPromotion, PanelPlaysInPlaceOfAnInterstitialWithoutFill) {
  ASSERT_TRUE(fs::exists(SampleServerBinary())) << SampleServerBinary();
  // Declared in this order so that destruction runs backwards: the game, then the server, then the
  // folders they use.
  TempDir data, scratch;
  SampleServer server(scratch.path(), data.path());
  ASSERT_TRUE(server.started);

  // A browser stand-in that writes down the address it was given.
  const fs::path bin = fs::path(scratch.path()) / "bin";
  fs::create_directories(bin);
  const fs::path opened = fs::path(scratch.path()) / "opened.txt";
  // The script writes to a .tmp name and then renames it, so the wait for opened.txt cannot see
  // half an address. printf '%s' adds no newline, which lets the address be compared exactly.
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened.string() << ".tmp'\nmv '"
                                  << opened.string() << ".tmp' '" << opened.string() << "'\n";
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  // Copied into a string first, because the pointer from getenv may not survive the setenv below.
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  ::setenv("PATH", (bin.string() + ":" + path).c_str(), 1);

  GameProcess game({"--data-dir", data.path(), "--config", server.config, "--seed", "5"});
  ::setenv("PATH", path.c_str(), 1);
  Ok(game, "waitFor",
     {{"path", "CrossDownManager"},
      {"component", "CrossDownManager"},
      {"property", "finished"},
      {"equals", true},
      {"frames", 6000}});
  EXPECT_EQ(Get(game, "CrossDownManager", "CrossDownManager", "skippedCount"), 0);

  Ok(game, "waitFor", {{"path", "ZDebugView/Toggle"}, {"state", "active"}});
  Ok(game, "click", {{"path", "ZDebugView/Toggle"}});
  // The menu fills its rows once it is open.
  std::string row;
  json found;
  // Looks up to 60 times, one frame apart. The text sits on a child of the row, so its last path
  // part is cut: "ZDebugView/List/Row7/Text" gives "ZDebugView/List/Row7", which is what gets
  // clicked.
  for (int attempt = 0; attempt < 60 && row.empty(); ++attempt) {
    found = Ok(game, "find", {{"text", "插屏测试"}});
    for (const auto& o : found["data"]["objects"]) {
      const std::string p = o["path"];
      if (p.rfind("ZDebugView/List/Row", 0) == 0) row = p.substr(0, p.rfind('/'));
    }
    if (row.empty()) Ok(game, "step", {{"frames", 1}});
  }
  ASSERT_FALSE(row.empty()) << found.dump();
  Ok(game, "click", {{"path", row}});

  const std::string panel = "CrossCanvas(Clone)";
  Ok(game, "waitFor", {{"path", panel + "/HorizontalPrefab"}, {"state", "active"}, {"frames", 30}});
  EXPECT_EQ(Get(game, panel, "CrossPrefab", "crossCampaign"), 1);
  EXPECT_EQ(Get(game, panel, "CrossPrefab", "CloneNum"), 5);
  Ok(game, "waitFor",
     {{"path", panel},
      {"component", "CrossPrefab"},
      {"property", "videoFrame"},
      {"greaterThan", 3},
      {"frames", 300}});
  const int64_t frame = Get(game, panel, "CrossPrefab", "videoFrame");
  // Items count from 0, so GifItem3 is the fourth game; the same 3 is expected in videoSetNum
  // after the click.
  const std::string item = panel + "/HorizontalPrefab/Content/GifItem3";
  const int shown = Get(game, item, "CrossGifItem", "framesShownTotal");
  Ok(game, "step", {{"frames", 30}});
  EXPECT_GT(Get(game, panel, "CrossPrefab", "videoFrame"), frame) << "the video plays";
  EXPECT_TRUE(Get(game, panel, "CrossPrefab", "videoPlaying"));
  EXPECT_GE(Get(game, item, "CrossGifItem", "framesShownTotal"), shown + 3) << "the thumbnails animate";
  // The close button must still be hidden here, as the countdown is running.
  EXPECT_FALSE(Ok(game, "get", {{"path", panel + "/HorizontalPrefab/btn_Close"}})["data"]["active"]);

  const fs::path shot = fs::path(scratch.path()) / "cross-promotion-panel.png";
  Ok(game, "screenshot", {{"path", shot.string()}});
  // A lower limit on the size, since a PNG of one flat colour compresses to very little.
  EXPECT_GT(fs::file_size(shot), 20000u);
  // Optional: keeps the picture after the scratch folder is gone. The directory must already
  // exist, as copy_file does not create it and throws on failure.
  if (const char* shots = std::getenv("TW_SCREENSHOT_DIR")) {
    fs::copy_file(shot, fs::path(shots) / "cross-promotion-panel.png", fs::copy_options::overwrite_existing);
  }

  // The thumbnail of the fourth game, then the download button.
  Ok(game, "click", {{"path", item + "/btn_Click"}});
  EXPECT_EQ(Get(game, panel, "CrossPrefab", "videoSetNum"), 3);
  Ok(game, "click", {{"path", panel + "/HorizontalPrefab/btn_Download"}});
  ASSERT_TRUE(WaitForFile(opened, 30));
  EXPECT_EQ(ReadWholeFile(opened.string()),
            "https://play.google.com/store/apps/details?id=com.example.orcharddrift");
  ASSERT_TRUE(WaitForFile(server.clicks, 30));
  // The log holds one JSON object a line, and only the first is parsed. Without a newline, find
  // gives npos and the whole text is taken.
  const json click =
      json::parse(ReadWholeFile(server.clicks).substr(0, ReadWholeFile(server.clicks).find('\n')));
  EXPECT_EQ(click["app_name"], "orchard-drift");
  EXPECT_EQ(click["media_source"], "Tarnwick");
  EXPECT_EQ(click["campaign"], "interstitial");
  EXPECT_EQ(click["os"], "android");

  // The interstitial's countdown is five seconds; then the close button ends it.
  Ok(game, "waitFor",
     {{"path", panel + "/HorizontalPrefab/btn_Close"}, {"state", "active"}, {"frames", 400}});
  Ok(game, "click", {{"path", panel + "/HorizontalPrefab/btn_Close"}});
  // Closing must remove the whole panel object, not just hide it.
  Ok(game, "waitFor", {{"path", panel}, {"state", "absent"}, {"frames", 10}});
  Ok(game, "quit");
  EXPECT_EQ(game.Finish(), 0);
}
