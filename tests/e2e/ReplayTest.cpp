#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameProcess.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

std::vector<json> Lines(const std::string& text) {
  std::vector<json> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) out.push_back(json::parse(line));
  }
  return out;
}

void WriteLines(const std::string& path, const std::vector<json>& lines) {
  std::ofstream out(path, std::ios::trunc);
  for (const json& l : lines) out << l.dump() << "\n";
}

// "frame 60 state 0123... matches" lines of a replay's output, as (frame, hash).
std::vector<std::pair<int, std::string>> ReplayedHashes(const std::vector<std::string>& transcript) {
  std::vector<std::pair<int, std::string>> out;
  for (const std::string& line : transcript) {
    int frame = 0;
    char hash[17] = {};
    if (std::sscanf(line.c_str(), "frame %d state %16s", &frame, hash) == 2) out.emplace_back(frame, hash);
  }
  return out;
}

bool Contains(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines) {
    if (l.find(text) != std::string::npos) return true;
  }
  return false;
}

// Records a short battle played through the protocol: touches to shoot and look, an aim, and the
// frames between them. No seed is given: the one drawn must be in the recording.
class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    recording_ = (fs::path(dir_.path()) / "battle.jsonl").string();
    GameProcess game({"--data-dir", (fs::path(dir_.path()) / "data").string(), "--scene", "场景1", "--level",
                      "1", "--record", recording_});
    game.Send("step", {{"frames", 30}});
    for (int shot = 0; shot < 3; ++shot) {
      game.Send("touch", {{"phase", "down"}, {"at", {640 + 40 * shot, 360}}});
      game.Send("step", {{"frames", 12}});
      game.Send("touch", {{"phase", "move"}, {"at", {600 + 40 * shot, 380}}});
      game.Send("step", {{"frames", 8}});
      game.Send("touch", {{"phase", "up"}, {"at", {600 + 40 * shot, 380}}});
      game.Send("step", {{"frames", 25}});
    }
    game.Send("aim", {{"point", {0, 1, 30}}});
    game.Send("timeScale", {{"scale", 0.5}});
    game.Send("step", {{"frames", 50}});
    ASSERT_EQ(game.Finish(), 0) << game.ErrorOutput();
    entries_ = Lines(ReadWholeFile(recording_));
    ASSERT_GE(entries_.size(), 2u);
  }

  // Runs `tarnwick --replay <file>`; its exit code, and its output in `transcript`.
  int Replay(const std::string& file, std::vector<std::string>& transcript, std::string* errors = nullptr) {
    GameProcess game({"--replay", file}, GameProcess::Launch{true, false});
    const int code = game.WaitForExit();
    transcript = game.transcript();
    if (errors) *errors = game.ErrorOutput();
    return code;
  }

  TempDir dir_;
  std::string recording_;
  std::vector<json> entries_;
};

TEST_F(ReplayTest, AReplayEndsInTheRecordedState) {
  std::vector<std::pair<int, std::string>> recorded;
  int requests = 0;
  for (const json& e : entries_) {
    if (e.value("k", "") == "hash") recorded.emplace_back(e["f"].get<int>(), e["h"].get<std::string>());
    if (e.value("k", "") == "request") ++requests;
  }
  EXPECT_EQ(requests, 1 + 3 * 6 + 3);  // every request of the run, with its frame
  EXPECT_TRUE(entries_.front()["seed"].is_number_unsigned());
  ASSERT_GE(recorded.size(), 4u);  // every 60 frames and the last

  std::vector<std::string> out;
  std::string errors;
  ASSERT_EQ(Replay(recording_, out, &errors), 0) << errors;
  EXPECT_EQ(ReplayedHashes(out), recorded);
  EXPECT_TRUE(Contains(out, "state hashes match the recording"));
}

// The check is real: a recording whose clock was altered replays to a different state, and the
// replay says from which frame.
TEST_F(ReplayTest, AnAlteredRecordingIsReportedAsDifferent) {
  for (json& e : entries_) {
    if (e.value("k", "") == "clock" && e["f"] == 70) e["t"] = e["t"].get<double>() + 0.5;
  }
  const std::string altered = (fs::path(dir_.path()) / "altered.jsonl").string();
  WriteLines(altered, entries_);
  std::vector<std::string> out;
  EXPECT_EQ(Replay(altered, out), 3);
  EXPECT_TRUE(Contains(out, "replay: the state first differs at frame 120")) << ::testing::PrintToString(out);
}

}  // namespace

// A recording is outside input: whatever is wrong with it ends the program with a message, and a
// path in it never reaches outside the replay's own data folder.
TEST(ReplayFileTest, ABadRecordingIsRefusedWithAReason) {
  TempDir dir;
  const std::string outside = "tarnwick-replay-escape-" + std::to_string(::getpid());
  const std::string header =
      R"({"tarnwick-replay":1,"seed":1,"scene":"场景1","level":1,"width":1280,"height":720,"frameStep":0.0166,)";
  const struct {
    std::string text;
    const char* expected;
  } cases[] = {
      {"hello\n", "line 1: not JSON"},
      {header + R"("files":[]})" + "\n", "has no end"},
      {header + R"("files":[{"path":"../../)" + outside + R"(","data":"aGk="}]})" +
           "\n{\"f\":0,\"k\":\"end\"}\n",
       "not a plain relative path"},
      {header + R"("files":[{"path":"/tmp/)" + outside + R"(","data":"aGk="}]})" +
           "\n{\"f\":0,\"k\":\"end\"}\n",
       "not a plain relative path"},
      {header + R"("files":[{"path":"prefs.json","data":"%%%"}]})" + "\n{\"f\":0,\"k\":\"end\"}\n",
       "not base64"},
      {R"({"tarnwick-replay":1,"seed":-4,"scene":"场景1","width":1280,"height":720,"files":[]})"
       "\n{\"f\":0,\"k\":\"end\"}\n",
       "\"seed\""},
      {R"({"tarnwick-replay":1,"seed":4,"scene":"场景1","width":1280,"height":720,"frameStep":-1,"files":[]})"
       "\n{\"f\":0,\"k\":\"end\"}\n",
       "\"frameStep\""},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string file = (fs::path(dir.path()) / ("bad" + std::to_string(n++) + ".jsonl")).string();
    std::ofstream(file) << c.text;
    GameProcess game({"--replay", file}, GameProcess::Launch{true, false});
    EXPECT_EQ(game.WaitForExit(), 1) << c.text;
    EXPECT_NE(game.ErrorOutput().find(c.expected), std::string::npos) << game.ErrorOutput();
  }
  EXPECT_FALSE(fs::exists(fs::temp_directory_path() / outside));
}
