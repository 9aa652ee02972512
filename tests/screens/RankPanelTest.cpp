/*
 * Checks the arithmetic of the rank list and then the panel that shows it. The whole ladder
 * corresponds to 15000 stars, so a place costs totalRank / 15000 stars turned upside down: 10
 * places per star for 150000 ranks, 15 stars per place for 1000. The panel tests set the profile's
 * stars and stored rank before pushing the panel, then step frames while the card moves.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/ui/LoopListView.h"
#include "screens/RankNames.h"
#include "screens/RankPanel.h"
#include "ScreenFixture.h"

namespace {

struct PlaceCase {
  int stars;
  int totalRank;
  int place;
};

class RankPlaceTest : public testing::TestWithParam<PlaceCase> {};

// Place is the total minus the places gained, and not below 1. With 10000 ranks, 3 stars gain 3 *
// 10000 / 15000 = 2 places, giving 9998. With 150000 ranks, 15000 stars would reach 0 and give 1,
// as does a total of 0.
TEST_P(RankPlaceTest, PlaceFromStars) {
  EXPECT_EQ(RankPanel::PlaceForStars(GetParam().stars, GetParam().totalRank), GetParam().place);
}

INSTANTIATE_TEST_SUITE_P(Cases, RankPlaceTest,
                         testing::Values(PlaceCase{0, 150000, 150000}, PlaceCase{12, 150000, 150000 - 120},
                                         PlaceCase{15000, 150000, 1}, PlaceCase{40000, 150000, 1},
                                         PlaceCase{14999, 1000, 1}, PlaceCase{10, 0, 1}, PlaceCase{3, 10000, 9998}));

// Row 0 is the last place, so place is total minus row. Stars are the row scaled by 15000 / total:
// row 15 of 150000 gives 1.5, which becomes 2.
TEST(RankRowTest, RowsRunFromTheLastPlaceToTheFirst) {
  EXPECT_EQ(RankItem::PlaceOfRow(0, 150000), 150000);
  EXPECT_EQ(RankItem::StarsOfRow(0, 150000), 0);
  EXPECT_EQ(RankItem::PlaceOfRow(149999, 150000), 1);
  EXPECT_EQ(RankItem::StarsOfRow(149999, 150000), 15000);
  EXPECT_EQ(RankItem::StarsOfRow(5, 150000), 0) << "0.5 rounds to the even neighbour";
  EXPECT_EQ(RankItem::StarsOfRow(15, 150000), 2) << "1.5 rounds to the even neighbour";
}

TEST(RankRowTest, CardHeightsAndClampedScrollRows) {
  EXPECT_FLOAT_EQ(RankPanel::CardHeight(1), 700);
  EXPECT_FLOAT_EQ(RankPanel::CardHeight(2), 630);
  EXPECT_FLOAT_EQ(RankPanel::CardHeight(3), 560);
  EXPECT_FLOAT_EQ(RankPanel::CardHeight(4), 480);
  EXPECT_FLOAT_EQ(RankPanel::CardHeight(9), 400);
  EXPECT_EQ(RankPanel::ClampRow(-5, 100), 0) << "a new profile near the last place";
  // Row indexes end at total - 1, so 150 of 100 becomes 99.
  EXPECT_EQ(RankPanel::ClampRow(150, 100), 99);
  EXPECT_EQ(RankPanel::ClampRow(40, 100), 40);
}

TEST(RankRowTest, EightHundredFortySixDifferentNames) {
  const auto& names = RankNames();
  EXPECT_EQ(names.size(), 846u);
  // A set drops duplicates, so an equal size proves that the names differ.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 846u);
}

class RankPanelTest : public ScreenTest {
 protected:
  // Clears the other levels first, so the profile's sum equals the count put on level 1.
  void Stars(int total) {
    SaveData2::Instance().ClearStarCount();
    SaveData2::Instance().SetLevelStarCount(1, total);
  }
};

TEST_F(RankPanelTest, NoBetterPlaceLeavesTheProfileAlone) {
  SaveData& profile = SaveData::Instance();
  profile.totalRank = 1000;
  // No stars give place 1000 of 1000, the same as the stored rank, so there is no improvement to
  // show.
  profile.SetNowRank(1000);
  profile.lastTotalStar = 0;
  Stars(0);
  auto* panel = Push<RankPanel>(UIPanelType::RankPanel);
  Step(3);
  RankItem* card = panel->MyRank.Get();
  EXPECT_FALSE(card->text_Up.Get()->gameObject()->activeSelf());
  EXPECT_FALSE(card->image_Rank.Get()->gameObject()->activeSelf());
  EXPECT_EQ(card->text_Rank.Get()->text(), "NO.1000");
  EXPECT_EQ(profile.NowRank(), 1000);
  auto* rect = dynamic_cast<engine::RectTransform*>(card->transform());
  EXPECT_EQ(rect->anchoredPosition(), engine::Vector2(20, 400));
  EXPECT_FALSE(panel->rankListView.Get()->scrollEnabled);
  EXPECT_EQ(panel->rankListView.Get()->ItemTotalCount(), 1000);
}

TEST_F(RankPanelTest, AnImprovementCountsUpMovesTheCardAndIsStored) {
  SaveData& profile = SaveData::Instance();
  profile.totalRank = 1000;
  // Starts at 6 so that the climb to 2 passes places 4 and 3, whose card heights are 480 and 560.
  profile.SetNowRank(6);
  // 15 stars per place: 14970 stars is 998 places up, place 2.
  Stars(14970);
  auto* panel = Push<RankPanel>(UIPanelType::RankPanel);
  Step(2);
  RankItem* card = panel->MyRank.Get();
  EXPECT_TRUE(card->text_Up.Get()->gameObject()->activeSelf());
  auto* rect = dynamic_cast<engine::RectTransform*>(card->transform());
  bool passed480 = false, passed560 = false;
  for (int i = 0; i < 150; ++i) {
    Step();
    const float y = rect->anchoredPosition().y;
    // The height counts only once the label has left "NO.6", which ties the movement to the
    // counting. The band of 10 either side allows for frames that do not land on the exact height.
    passed480 |= y >= 470 && y <= 490 && card->text_Rank.Get()->text() != "NO.6";
    passed560 |= y >= 550 && y <= 570;
  }
  EXPECT_TRUE(passed480);
  EXPECT_TRUE(passed560);
  // The card rests at the height of place 2, and the gain shown is 6 - 2 = 4.
  EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 630);
  EXPECT_EQ(card->text_Rank.Get()->text(), "NO.2");
  EXPECT_EQ(card->text_Up.Get()->text(), "+4");
  EXPECT_EQ(profile.NowRank(), 2);
  EXPECT_EQ(profile.lastTotalStar, 14970);
}

}  // namespace
