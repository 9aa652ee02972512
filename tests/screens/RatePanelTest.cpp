/*
 * Checks the rating prompt at two levels. The store address builder is called directly as a plain
 * function, while the panel itself is pushed on the real panel stack and driven by button presses.
 * Money and the rated flag are read from the shared profile before and after, so a double payout
 * would show as a wrong total.
 */
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "screens/RatePanel.h"
#include "ScreenFixture.h"

namespace {

TEST(RateStorePageTest, ThePackageIdIsUrlEncoded) {
  const std::string store = "https://store.example/details?id=";
  EXPECT_EQ(RatePanel::StorePage(store, "com.qorvin.tarnwick"), store + "com.qorvin.tarnwick");
  // Left raw, & would start another query parameter and # a fragment, and the id would arrive cut
  // short.
  EXPECT_EQ(RatePanel::StorePage(store, "a b&c=d/e#f"), store + "a%20b%26c%3Dd%2Fe%23f");
  EXPECT_EQ(RatePanel::StorePage(store, "x\"; rm -rf ~"), store + "x%22%3B%20rm%20-rf%20~");
}

class RatePanelTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The system opener is replaced by a program that does nothing.
    engine::Application::SetUrlOpener("true");
  }
  void TearDown() override {
    engine::Application::SetUrlOpener("");
    ScreenTest::TearDown();
  }
};

TEST_F(RatePanelTest, RatingShowsTheRewardWhichPaysOnce) {
  // Set beforehand so that the false below proves opening the panel clears it.
  gm->SetGetTrophy(true);
  const int money = SaveData::Instance().Money();
  auto* rate = Push<RatePanel>(UIPanelType::RatePanel);
  ASSERT_NE(rate, nullptr);
  EXPECT_FALSE(gm->GetTrophy());
  EXPECT_TRUE(rate->RateObj.Get()->activeSelf());
  EXPECT_FALSE(rate->RewardObj.Get()->activeSelf());
  Press(rate->btn_Yes.Get());
  EXPECT_TRUE(SaveData::Instance().RatedGame);
  EXPECT_FALSE(rate->RateObj.Get()->activeSelf());
  EXPECT_TRUE(rate->RewardObj.Get()->activeSelf());
  Press(rate->btn_Get.Get());
  // The first press has already paid and closed the panel, so the total must stay at money + 2000,
  // not 4000.
  Press(rate->btn_Get.Get());
  EXPECT_EQ(SaveData::Instance().Money(), money + 2000);
  EXPECT_EQ(UIManager::Instance()->top(), nullptr);
  // Opened again, the reward page stays and pays nothing more.
  UIManager::Instance()->PushPanel(UIPanelType::RatePanel);
  EXPECT_TRUE(rate->RewardObj.Get()->activeSelf());
  Press(rate->btn_Get.Get());
  EXPECT_EQ(SaveData::Instance().Money(), money + 2000);
}

TEST_F(RatePanelTest, LaterClosesWithoutRating) {
  const int money = SaveData::Instance().Money();
  auto* rate = Push<RatePanel>(UIPanelType::RatePanel);
  Press(rate->btn_No.Get());
  EXPECT_FALSE(SaveData::Instance().RatedGame);
  EXPECT_EQ(UIManager::Instance()->top(), nullptr);
  EXPECT_EQ(SaveData::Instance().Money(), money);
}

}  // namespace
