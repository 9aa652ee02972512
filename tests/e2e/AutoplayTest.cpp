#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GameProcess.h"

using nlohmann::json;

namespace {

std::vector<std::string> Split(const std::string& line, char sep) {
  std::vector<std::string> out;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, sep)) out.push_back(field);
  return out;
}

// The bot plays three levels from a fresh profile through the protocol; both reports hold one row
// a level, the same numbers in each, and the first level is won with aimed shots that pay.
TEST(AutoplayTest, ThreeLevelsFromAFreshProfileAreReportedInJsonAndCsv) {
  TempDir data;
  GameProcess game({"--data-dir", data.path(), "--seed", "5", "--autoplay", "3"}, GameProcess::Launch{true, false});
  ASSERT_EQ(game.WaitForExit(), 0) << game.ErrorOutput();
  const std::string out = [&] {
    std::string all;
    for (const std::string& l : game.transcript()) all += l + "\n";
    return all;
  }();
  EXPECT_NE(out.find("autoplay: 3 levels"), std::string::npos) << out;

  const json report = json::parse(ReadWholeFile(data.path() + "/autoplay.json"), nullptr, false);
  ASSERT_FALSE(report.is_discarded());
  const json& levels = report["levels"];
  ASSERT_EQ(levels.size(), 3u) << report.dump(2);
  EXPECT_EQ(levels[0]["level"], 1);
  EXPECT_EQ(levels[0]["outcome"], "won") << report.dump(2);
  EXPECT_GT(levels[0]["moneyEarned"].get<int>(), 0);
  EXPECT_GE(levels[0]["stars"].get<int>(), 1);
  for (const json& row : levels) {
    EXPECT_NE(row["outcome"], "stuck") << row.dump();
    EXPECT_GT(row["shots"].get<int>(), 0) << row.dump();
    EXPECT_GE(row["shots"].get<int>(), row["hits"].get<int>()) << row.dump();
    EXPECT_GE(row["hits"].get<int>(), row["headHits"].get<int>()) << row.dump();
    EXPECT_FALSE(row["scene"].get<std::string>().empty());
    EXPECT_GT(row["gameSeconds"].get<double>(), 0.0);
  }
  for (size_t i = 1; i < levels.size(); ++i) {
    // A won level moves on; a lost one is played again.
    const int expected = levels[i - 1]["level"].get<int>() + (levels[i - 1]["outcome"] == "won" ? 1 : 0);
    EXPECT_EQ(levels[i]["level"], expected);
  }

  const std::vector<std::string> lines = Split(ReadWholeFile(data.path() + "/autoplay.csv"), '\n');
  ASSERT_EQ(lines.size(), 4u);
  const std::vector<std::string> header = Split(lines[0], ',');
  ASSERT_EQ(header.size(), 13u) << lines[0];
  EXPECT_EQ(header[0], "level");
  EXPECT_EQ(header[3], "outcome");
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> cells = Split(lines[i], ',');
    ASSERT_EQ(cells.size(), header.size()) << lines[i];
    const json& row = levels[i - 1];
    EXPECT_EQ(cells[0], std::to_string(row["level"].get<int>()));
    EXPECT_EQ(cells[3], row["outcome"].get<std::string>());
    EXPECT_EQ(cells[5], std::to_string(row["shots"].get<int>()));
    EXPECT_EQ(cells[9], std::to_string(row["moneyEarned"].get<int>()));
  }
  // Written whole: no temporary file is left beside them.
  for (const auto& entry : std::filesystem::directory_iterator(data.path())) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
  }
}

// The report without the columns that measure the machine (wall seconds, resident memory).
std::string GameColumns(const std::string& csv) {
  std::string out;
  for (const std::string& line : Split(csv, '\n')) {
    std::vector<std::string> cells = Split(line, ',');
    if (cells.size() > 2) cells.resize(cells.size() - 2);
    for (const std::string& c : cells) out += c + ",";
    out += "\n";
  }
  return out;
}

// A seeded headless run is the same from run to run: scene preparations on worker threads are
// taken at fixed frames, not when the worker happens to finish. Two runs side by side, so their
// workers race differently.
TEST(AutoplayTest, TheSameSeedPlaysTheSameLevels) {
  TempDir first, second;
  auto launch = [](const TempDir& data) {
    return std::make_unique<GameProcess>(std::vector<std::string>{"--data-dir", data.path(), "--seed", "11", "--autoplay", "5"},
                                         GameProcess::Launch{true, false});
  };
  auto a = launch(first);
  auto b = launch(second);
  ASSERT_EQ(a->WaitForExit(), 0) << a->ErrorOutput();
  ASSERT_EQ(b->WaitForExit(), 0) << b->ErrorOutput();
  const std::string csvA = GameColumns(ReadWholeFile(first.path() + "/autoplay.csv"));
  const std::string csvB = GameColumns(ReadWholeFile(second.path() + "/autoplay.csv"));
  ASSERT_EQ(Split(csvA, '\n').size(), 6u) << csvA;
  EXPECT_EQ(csvA, csvB);
}

// A level the bot plays can be recorded and played back: the replay reaches every recorded state.
TEST(AutoplayTest, ARecordedBotLevelReplaysToTheSameStates) {
  TempDir data, files;
  const std::string recording = files.path() + "/bot.jsonl";
  {
    GameProcess game({"--data-dir", data.path(), "--seed", "3", "--autoplay", "1", "--record", recording},
                     GameProcess::Launch{true, false});
    ASSERT_EQ(game.WaitForExit(), 0) << game.ErrorOutput();
  }
  GameProcess replay({"--replay", recording}, GameProcess::Launch{true, false});
  ASSERT_EQ(replay.WaitForExit(), 0) << replay.ErrorOutput();
  std::string log;
  for (const std::string& line : replay.transcript()) log += line + "\n";
  EXPECT_EQ(log.find("differs"), std::string::npos) << log;
  const size_t verdict = log.find("state hashes match the recording");
  ASSERT_NE(verdict, std::string::npos) << log;
  // A played level is more than a few hashes long (one every 60 frames).
  const size_t counted = log.rfind(", ", verdict);
  ASSERT_NE(counted, std::string::npos);
  EXPECT_GE(std::stoi(log.substr(counted + 2)), 5) << log.substr(counted, verdict - counted);
}

// The bot takes the place of a script: both at once, or with a replay, is refused.
TEST(AutoplayTest, ConflictingOptionsAreRefused) {
  TempDir data;
  GameProcess game({"--data-dir", data.path(), "--autoplay", "2"});  // with --script -
  EXPECT_EQ(game.WaitForExit(), 2) << game.ErrorOutput();
  EXPECT_FALSE(std::filesystem::exists(data.path() + "/autoplay.json"));
}

}  // namespace
