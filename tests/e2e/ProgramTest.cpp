// How the program starts and ends: clear errors for what it cannot use, replies for every
// request, and a clean stop however it is asked to stop.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "e2e/GameProcess.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Reads the file again on each call, so a caller can poll it while the game is still writing.
std::string Log(const TempDir& data) { return ReadWholeFile(data.path() + "/logs/tarnwick.log"); }

// Waits until the run's log has `text` (it starts before the frame loop does).
bool WaitForLog(const TempDir& data, const std::string& text) {
  // 1200 tries 50 ms apart give a slow start at least 60 seconds before the wait is given up.
  for (int i = 0; i < 1200; ++i) {
    if (Log(data).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before a game is launched on it.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Runs one process per bad argument, all on the same data folder. The missing and unusable paths
// lie inside that temporary folder, so nothing on the host machine can make a case pass by
// accident.
TEST(ProgramTest, WhatItCannotUseIsOneClearErrorAndANonZeroExit) {
  TempDir data;
  const std::string garbage = data.path() + "/garbage.cfg";
  WriteText(garbage, "this is neither JSON nor an encrypted configuration\n");
  fs::create_directory(data.path() + "/folder");
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string error;
  };
  // A --config path that does not exist is expected to exit with 2 and name the option, while a
  // file that exists but cannot be used exits with 1. A folder stands in for a file in two cases,
  // because its path exists and still cannot serve as a script or a picture.
  const std::vector<Case> cases = {
      {{"--script", data.path() + "/missing.jsonl"}, 1, "cannot read the script"},
      {{"--script", data.path() + "/folder"}, 1, "cannot read the script"},
      {{"--assets", data.path() + "/no-assets"}, 1, "the assets folder"},
      {{"--frames", "1", "--screenshot", data.path() + "/no-folder/shot.png"}, 1, "cannot write the screenshot"},
      {{"--frames", "1", "--screenshot", data.path() + "/folder"}, 1, "cannot write the screenshot"},
      {{"--frames", "1", "--config", data.path() + "/missing.cfg"}, 2, "--config"},
      {{"--frames", "1", "--config", garbage}, 1, "cannot use the configuration"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--data-dir", data.path()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    GameProcess game(args, {.headless = true, .script = false});
    const int code = game.Finish();
    const std::string errors = game.ErrorOutput();
    // The failure message reads the first two arguments, so a case added to the table needs at
    // least two.
    EXPECT_EQ(code, c.exitCode) << c.args[0] << " " << c.args[1] << "\n" << errors;
    EXPECT_NE(errors.find("tarnwick: "), std::string::npos) << errors;
    EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
  }
}

TEST(ProgramTest, LoadsTheConfigurationItIsGivenAndSaysWhichAtStart) {
  TempDir data;
  const std::string config = data.path() + "/probe-config.json";
  WriteText(config, R"({"version":"9.9.9","game_name":"Probe"})");
  {
    // The inner scope ends this process object before the second run starts on the same data
    // folder.
    GameProcess game({"--data-dir", data.path(), "--frames", "1", "--config", config}, {.script = false});
    EXPECT_EQ(game.Finish(), 0) << game.ErrorOutput();
    EXPECT_NE(Log(data).find("Configuration: " + config), std::string::npos) << Log(data);
  }
  GameProcess shipped({"--data-dir", data.path(), "--frames", "1"}, {.script = false});
  EXPECT_EQ(shipped.Finish(), 0);
  // The text differs from the line the first run logs, so that earlier line cannot satisfy this
  // check.
  EXPECT_NE(Log(data).find("Configuration: the shipped ConfigData_Android"), std::string::npos) << Log(data);
}

TEST(ProgramTest, AStepPastTheFrameLimitIsAnsweredBeforeTheEnd) {
  TempDir data;
  GameProcess game({"--data-dir", data.path(), "--frames", "10"});
  // Asks for 100 frames where the run may last only 10, so the step can never complete. The client
  // must still get a reply, an error with its own code, and reaching the limit still counts as a
  // normal exit.
  json r = game.Send("step", {{"frames", 100}});
  // Stops here when no reply came, since reading "ok" as a bool from a null value would throw.
  ASSERT_TRUE(r.is_object()) << "no reply before the end";
  EXPECT_FALSE(r["ok"].get<bool>());
  EXPECT_EQ(r["error"]["code"], "frameLimit");
  EXPECT_EQ(game.Finish(), 0);
}

// A client that never stops sending while the run ends: the game must neither crash nor hang.
TEST(ProgramTest, EndsCleanlyWhileInputKeepsComing) {
  // Where the end of the run meets a write depends on timing, so several runs give the race more
  // chances to show.
  for (int run = 0; run < 4; ++run) {
    TempDir data;
    GameProcess game({"--data-dir", data.path(), "--frames", "5"});
    // The thread leaves its loop only when a write fails, which happens once the game is gone.
    // That is why the exit is awaited first and the join comes after it.
    std::thread client([&] {
      while (game.Write(R"({"id":1,"cmd":"hello"})" "\n")) {
      }
    });
    const int code = game.WaitForExit();
    // Joined before the assertion: ASSERT_EQ returns from the test on failure, and destroying a
    // thread that is still joinable terminates the whole test program.
    client.join();
    ASSERT_EQ(code, 0) << game.ErrorOutput();
  }
}

TEST(ProgramTest, QuitEndsTheRunWhileLinesKeepComingAndNothingAfterItRuns) {
  TempDir data;
  const fs::path save = fs::path(data.path()) / "Data" / "Save";
  GameProcess game({"--data-dir", data.path()});
  // Waits for a reply, so the game is already serving requests when the save is removed.
  ASSERT_TRUE(game.Send("hello")["ok"].get<bool>());
  fs::remove(save);  // written again by the quit
  // Everything goes out in one write: 50 requests ahead of the quit and one that would change a
  // property right behind it. The game can therefore already hold the later line when it handles
  // the quit.
  std::string burst;
  for (int i = 0; i < 50; ++i) burst += R"({"id":"before","cmd":"state"})" "\n";
  burst += R"({"id":"quit","cmd":"quit"})" "\n";
  burst += R"({"id":"after","cmd":"set","args":{"path":"DataManager","property":"name","value":"X"}})" "\n";
  ASSERT_TRUE(game.Write(burst));
  std::thread client([&] {
    while (game.Write(R"({"id":"after","cmd":"hello"})" "\n")) {
    }
  });
  const int code = game.WaitForExit();
  client.join();
  EXPECT_EQ(code, 0);
  // Calling back() on an empty transcript would be undefined, so this has to stop the test.
  ASSERT_FALSE(game.transcript().empty());
  EXPECT_EQ(json::parse(game.transcript().back())["id"], "quit") << "nothing after the quit is answered";
  // The quotes are part of the search, so it matches the id as JSON writes it and not the bare
  // word inside some other text.
  const auto after = std::count_if(game.transcript().begin(), game.transcript().end(),
                                   [](const std::string& line) { return line.find("\"after\"") != std::string::npos; });
  EXPECT_EQ(after, 0) << "requests after the quit were answered";
  EXPECT_TRUE(fs::exists(save)) << "the profile is saved on the way out";
}

TEST(ProgramTest, StopSignalsEndTheFrameLoopCleanlyInEveryMode) {
  struct Case {
    const char* name;
    GameProcess::Launch launch;
    int signal;
  };
  // Each signal is tried once with a script and once without, and also once headless and once
  // windowed.
  const std::vector<Case> cases = {
      {"headless with a script", {.headless = true, .script = true}, SIGINT},
      {"windowed with a script", {.headless = false, .script = true}, SIGTERM},
      {"headless", {.headless = true, .script = false}, SIGTERM},
      {"windowed", {.headless = false, .script = false}, SIGINT},
  };
  for (const Case& c : cases) {
    TempDir data;
    const fs::path save = fs::path(data.path()) / "Data" / "Save";
    GameProcess game({"--data-dir", data.path(), "--width", "320", "--height", "180"}, c.launch);
    if (c.launch.script) {
      // The frame loop is running once a step is answered.
      ASSERT_TRUE(game.Send("step", {{"frames", 3}})["ok"].get<bool>()) << c.name;
    } else {
      ASSERT_TRUE(WaitForLog(data, "starting")) << c.name << "\n" << game.ErrorOutput();
      // Without a script there is no reply to wait for, and the log line appears before the loop
      // runs, so a short pause gives the loop time to begin.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    fs::remove(save);  // what the start wrote goes: the stop must write it again
    game.Signal(c.signal);
    const int code = game.WaitForExit();  // the input stays open: only the signal ends the run
    EXPECT_EQ(code, 0) << c.name << "\n" << game.ErrorOutput();
    const std::string log = Log(data);
    EXPECT_NE(log.find("Stopping on " + std::string(c.signal == SIGINT ? "SIGINT" : "SIGTERM")), std::string::npos)
        << c.name;
    EXPECT_NE(log.find("stopped after"), std::string::npos) << c.name;
    // Only the scripted runs are known to have drawn frames, because their step was answered. The
    // others rely on the pause, so their frame count is not checked.
    if (c.launch.script) {
      EXPECT_EQ(log.find("stopped after 0 frames"), std::string::npos) << c.name << ": stopped inside the loop";
    }
    EXPECT_TRUE(fs::exists(save)) << c.name << ": the profile is saved";
  }
}

}  // namespace
