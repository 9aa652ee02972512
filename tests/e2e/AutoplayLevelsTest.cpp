#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

#include "GameProcess.h"

using nlohmann::json;

namespace {

// Runs the bot on `data` and returns its report's rows; fails the test on a bad exit.
json Autoplay(const TempDir& data, int levels, bool unaimed) {
  std::vector<std::string> args{"--data-dir", data.path(), "--seed", "1", "--autoplay", std::to_string(levels)};
  if (unaimed) args.push_back("--autoplay-unaimed");
  GameProcess game(args, GameProcess::Launch{true, false});
  // A two-core machine running other tests beside this one is many times slower than a free one.
  game.SetWaitLimit(900);
  const int code = game.WaitForExit();
  EXPECT_EQ(code, 0) << game.ErrorOutput();
  const json report = json::parse(ReadWholeFile(data.path() + "/autoplay.json"), nullptr, false);
  if (report.is_discarded() || !report.contains("levels")) {
    ADD_FAILURE() << "no report: " << game.ErrorOutput();
    return json::array();
  }
  return report["levels"];
}

// Twenty levels from a fresh profile: none gets stuck, the first five are won at the first try,
// and a lost level is played again until the road moves on.
TEST(AutoplayLevelsTest, TwentyLevelsEndAndTheEarlyOnesAreWon) {
  TempDir data;
  const json rows = Autoplay(data, 20, false);
  ASSERT_EQ(rows.size(), 20u);
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].dump());
    EXPECT_NE(rows[i]["outcome"], "stuck");
    if (i < 5) {
      EXPECT_EQ(rows[i]["level"], static_cast<int>(i) + 1);
      EXPECT_EQ(rows[i]["outcome"], "won");
      EXPECT_EQ(rows[i]["stars"], 3);
    }
    if (i > 0) {
      const json& before = rows[i - 1];
      EXPECT_EQ(rows[i]["level"], before["level"].get<int>() + (before["outcome"] == "won" ? 1 : 0));
    }
  }
  EXPECT_GE(rows.back()["level"].get<int>(), 12) << "the bot stays on the early levels";
}

// Firing without aiming at anything wins no plain or ground level from a fresh profile. A target
// level costs no bullets and ends in success when its countdown runs out, whatever was hit, so
// blind shots pass it too; what they cannot do is earn: the pay is the targets hit.
TEST(AutoplayLevelsTest, ShotsAtRandomPointsLoseAndDoNotPay) {
  TempDir data;
  std::set<std::string> types;
  const json fresh = Autoplay(data, 4, true);
  ASSERT_EQ(fresh.size(), 4u);
  for (const json& row : fresh) {
    SCOPED_TRACE(row.dump());
    EXPECT_EQ(row["level"], 1);
    EXPECT_EQ(row["outcome"], "lost");
    EXPECT_EQ(row["moneyEarned"], 0);
    EXPECT_GT(row["shots"].get<int>(), 0);
    types.insert(row["type"].get<std::string>());
  }
  EXPECT_EQ(types, (std::set<std::string>{"ground", "plain"}));

  const json aimed = Autoplay(data, 4, false);
  ASSERT_FALSE(aimed.empty());
  ASSERT_EQ(aimed.back()["level"], 4);
  ASSERT_EQ(aimed.back()["outcome"], "won");
  // Each try of level 5 draws its kind again: a target level among them with this seed.
  const json fifth = Autoplay(data, 4, true);
  ASSERT_FALSE(fifth.empty());
  int targets = 0;
  for (const json& row : fifth) {
    SCOPED_TRACE(row.dump());
    EXPECT_GE(row["level"], 5);  // a target level that ends in success moves on
    EXPECT_GT(row["shots"].get<int>(), 0);
    if (row["type"] == "target") {
      ++targets;
      EXPECT_LE(row["moneyEarned"].get<int>(), 200) << "aimed play earns about 1000 here";
    } else {
      EXPECT_EQ(row["outcome"], "lost");
    }
  }
  EXPECT_GE(targets, 1);
}

}  // namespace
