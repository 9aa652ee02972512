/*
 * Starts the game as a separate process and checks its start from outside: the objects that must
 * exist, a profile that survives into a second run, the refusal of a bad option and the figures of
 * a bench run. The profile test runs two processes one after the other on the same data folder, so
 * the save file is all that links them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/GameProcess.h"

using nlohmann::json;

namespace {

// A missing file reads as an empty string, so check that it exists before testing that something
// is absent from it.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(BootTest, BuildsThePersistentRootAndKeepsTheProfileAcrossRuns) {
  TempDir data;
  const auto save = std::filesystem::path(data.path()) / "Data" / "Save";
  // Lives outside the block so the second run can be compared with it after the first game has
  // gone.
  std::string name;
  {
    GameProcess game({"--data-dir", data.path(), "--seed", "3"});
    for (const char* path : {"DontDestroy/UICanvas/bg/PopPanel", "GameManager/BulletPool", "DataManager",
                             "SaveManager", "AudioManager", "GameObjectPool"}) {
      json r = game.Send("find", {{"path", path}});
      ASSERT_TRUE(r["ok"].get<bool>()) << path;
      EXPECT_EQ(r["data"]["objects"].size(), 1u) << path;
    }
    json state = game.Send("state");
    EXPECT_EQ(state["data"]["money"], 3000);
    name = state["data"]["playerName"].get<std::string>();
    // rfind with position 0 is a prefix test: the name must start with "Player".
    EXPECT_EQ(name.rfind("Player", 0), 0u) << name;

    std::filesystem::remove(save);  // the focus change alone must write it again
    EXPECT_TRUE(game.Send("app", {{"event", "focus"}, {"value", false}})["ok"].get<bool>());
    ASSERT_TRUE(std::filesystem::exists(save));
    const std::string text = ReadFile(save);
    // Profile text in plain JSON would contain an opening brace.
    EXPECT_EQ(text.find('{'), std::string::npos) << "the profile is stored encrypted";
    EXPECT_TRUE(game.Send("quit")["ok"].get<bool>());
    EXPECT_EQ(game.Finish(), 0);
  }
  // The seed differs from the first run's, so an equal name cannot come from an equal seed.
  GameProcess again({"--data-dir", data.path(), "--seed", "99"});
  json state = again.Send("state");
  EXPECT_EQ(state["data"]["playerName"], name) << "the second run reads the saved profile";
  again.Send("quit");
  EXPECT_EQ(again.Finish(), 0);
}

TEST(BootTest, BadOptionsAreRefusedWithExitCodeTwo) {
  TempDir data;
  GameProcess game({"--data-dir", data.path(), "--width", "nope"});
  EXPECT_EQ(game.Finish(), 2);
}

}  // namespace

namespace {

TEST(BootTest, BenchPrintsItsFigures) {
  TempDir data;
  GameProcess game({"--data-dir", data.path(), "--bench", "--width", "320", "--height", "180"});
  ASSERT_EQ(game.Finish(), 0);
  std::string all;
  for (const auto& line : game.transcript()) all += line + "\n";
  for (const char* what : {"start-up:", "simulation:", "rendering:", "peak memory:"}) {
    EXPECT_NE(all.find(what), std::string::npos) << what << " missing from:\n" << all;
  }
  // Without a scene asked for, the start ends when the hub takes a click on Play, and the phases
  // on the way are listed from the process's start.
  EXPECT_NE(all.find("process start to the interactive hub"), std::string::npos) << all;
  // The spaces around each name match it as an indented label, not as part of a longer word.
  for (const char* phase : {"  main ", "  menu hub ", "  first frame ", "  hub interactive "}) {
    EXPECT_NE(all.find(phase), std::string::npos) << phase << " missing from:\n" << all;
  }
}

}  // namespace
