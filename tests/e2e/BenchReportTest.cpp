#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "GameProcess.h"

namespace {

// The figure after `label` in the report (the first number on its line), or -1 without one.
double Figure(const std::string& report, const std::string& label) {
  const size_t at = report.find(label);
  if (at == std::string::npos) return -1;
  const std::string line = report.substr(at + label.size(), report.find('\n', at) - at - label.size());
  std::smatch m;
  if (!std::regex_search(line, m, std::regex(R"([0-9]+(\.[0-9]+)?)"))) return -1;
  return std::stod(m.str());
}

// A full battle's report: the battle really runs, the frame is drawn and split, and memory is
// broken down with the parts a battle must have.
TEST(BenchReportTest, ABattleIsMeasuredInFull) {
  TempDir data;
  GameProcess game({"--data-dir", data.path(), "--bench", "--scene", "场景1", "--level", "3", "--width",
                    "320", "--height", "180"},
                   GameProcess::Launch{false, false});
  ASSERT_EQ(game.WaitForExit(), 0) << game.ErrorOutput();
  std::string report;
  for (const auto& line : game.transcript()) report += line + "\n";
  EXPECT_NE(report.find("battle: level 3 (plain), Battle, 40 animals"), std::string::npos) << report;
  EXPECT_GT(Figure(report, "per frame:"), 0) << report;   // draw calls
  EXPECT_GT(Figure(report, "draw calls,"), 0) << report;  // triangles
  EXPECT_GT(Figure(report, "frame time:"), 0) << report;
  for (const char* part : {"simulation ", "render submit ", "GPU wait "}) {
    EXPECT_GE(Figure(report, part), 0) << part << " missing:\n" << report;
  }
  for (const char* part : {"textures:", "glyph atlases:", "meshes:", "navigation data:", "sound clips:"}) {
    EXPECT_GT(Figure(report, part), 0) << part << " missing or empty:\n" << report;
  }
  EXPECT_GT(Figure(report, "peak memory:"), 0) << report;
  // The battle asked for is the only scene built: the stage page behind the menu leaves its own.
  EXPECT_NE(report.find("process start to the first frame of 场景1"), std::string::npos) << report;
  EXPECT_EQ(report.find("stage scene"), std::string::npos) << report;
}

}  // namespace
