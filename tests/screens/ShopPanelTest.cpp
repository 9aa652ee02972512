/*
 * Tests the shop's two sources of free money. The daily gift depends on the date stored in the
 * profile, so its rule is checked first on fixed dates and then through the page, across a saved
 * and reloaded profile. The video reward needs a request before the broadcast, and a second copy
 * of the page shows that only the one that asked is paid. Amounts are always taken as differences
 * in the profile's money.
 */
#include <gtest/gtest.h>

#include "engine/random/Random.h"
#include "engine/ui/Text.h"
#include "ScreenFixture.h"
#include "screens/ShopPanel.h"

namespace {

LocalDateTime At(int year, int month, int day, int hour = 12, int minute = 0) {
  // The result is used without a check, so only dates that exist may be passed. The time defaults
  // to noon.
  return *LocalDateTime::FromCivil(year, month, day, hour, minute);
}

// The stored time is that of the last gift; the name becomes part of the test's own name and so
// may hold only letters, digits and underscores.
struct GiftCase {
  const char* name;
  LocalDateTime stored;
  LocalDateTime now;
  bool taken;
};

class DailyGiftTest : public testing::TestWithParam<GiftCase> {};

TEST_P(DailyGiftTest, TakenUntilTheNextDay) {
  const GiftCase& c = GetParam();
  EXPECT_EQ(ShopPanel::GiftTaken(c.stored, c.now), c.taken);
}

// The day counts, not the hours: one minute from 23:59 to midnight is enough for a new gift. The
// year has to be compared as well. From 5 January back to 31 December the day of the year rises
// from 5 to 365, which on its own would look like a later day.
INSTANTIATE_TEST_SUITE_P(
    Cases, DailyGiftTest,
    testing::Values(GiftCase{"LaterTheSameDay", At(2026, 5, 3, 0, 1), At(2026, 5, 3, 23, 59), true},
                    GiftCase{"MidnightAfter2359", At(2026, 5, 3, 23, 59), At(2026, 5, 4, 0, 0), false},
                    GiftCase{"NewYearsDay", At(2026, 12, 31, 18), At(2027, 1, 1, 9), false},
                    GiftCase{"ClockMovedBackADay", At(2026, 5, 3), At(2026, 5, 2), true},
                    // Taken on 5 January, then the clock is set back to 31 December: still taken.
                    GiftCase{"ClockMovedBackAcrossNewYear", At(2027, 1, 5), At(2026, 12, 31), true},
                    GiftCase{"NeverTaken", LocalDateTime(), At(2026, 5, 3), false}),
    [](const auto& info) { return std::string(info.param.name); });

class ShopPanelTest : public ScreenTest {};

TEST_F(ShopPanelTest, TheDailyGiftPaysOnceAndStaysTakenAfterARestart) {
  auto* shop = Push<ShopPanel>(UIPanelType::ShopPanel);
  ASSERT_NE(shop, nullptr);
  // Checks all five references first, since the lines below use them without a test.
  for (auto* h : {&shop->btn_Free, &shop->obj_Received, &shop->text_Yes, &shop->text_No, &shop->obj_MoneyTween}) {
    ASSERT_NE(h->Get(), nullptr);
  }
  const int money = SaveData::Instance().Money();
  EXPECT_TRUE(shop->btn_Free.Get()->activeSelf());
  EXPECT_FALSE(shop->obj_Received.Get()->activeSelf());
  EXPECT_FALSE(shop->text_Yes.Get()->activeSelf());
  EXPECT_FALSE(shop->text_No.Get()->activeSelf());
  Press(shop->btn_Free.Get());
  EXPECT_EQ(SaveData::Instance().Money(), money + 300);
  EXPECT_FALSE(shop->btn_Free.Get()->activeSelf());
  EXPECT_TRUE(shop->obj_Received.Get()->activeSelf());
  // The button is hidden by now, but Press still fires its click, so the page itself has to
  // refuse.
  Press(shop->btn_Free.Get());
  EXPECT_EQ(SaveData::Instance().Money(), money + 300) << "a second press the same day pays nothing";

  // Both the money and the date of the gift must come back from the files, or the new page would
  // offer the gift again.
  Restart();
  EXPECT_EQ(SaveData::Instance().Money(), money + 300);
  // The next run's shop: a new copy of the page.
  engine::GameObject* again = engine::Object::Instantiate(shop->gameObject(), shop->transform()->parent());
  Step();
  auto* shop2 = again->GetComponent<ShopPanel>();
  ASSERT_NE(shop2, nullptr);
  ASSERT_NE(shop2->btn_Free.Get(), nullptr);
  EXPECT_FALSE(shop2->btn_Free.Get()->activeSelf());
  EXPECT_TRUE(shop2->obj_Received.Get()->activeSelf());
  // Calls the handler directly, so the refusal cannot rest on the button being hidden.
  shop2->TakeGift();
  EXPECT_EQ(SaveData::Instance().Money(), money + 300);
}

TEST_F(ShopPanelTest, AStoredGiftFromYesterdayOffersItAgain) {
  // A day before now, whatever the date.
  const LocalDateTime now = LocalDateTime::Now();
  // On 1 January that date would be today, so 1 June of the year before is used then. Any earlier
  // day will do, as the gift is due again from the next day on.
  SaveData::Instance().gotDailyFreeGift =
      now.DayOfYear() > 1 ? *LocalDateTime::FromCivil(now.Year(), 1, 1) : *LocalDateTime::FromCivil(now.Year() - 1, 6, 1);
  auto* shop = Push<ShopPanel>(UIPanelType::ShopPanel);
  EXPECT_TRUE(shop->btn_Free.Get()->activeSelf());
  EXPECT_FALSE(shop->obj_Received.Get()->activeSelf());
}

TEST_F(ShopPanelTest, AVideoPaysBetween100And1000AndShowsTheAmount) {
  auto* shop = Push<ShopPanel>(UIPanelType::ShopPanel);
  // A fixed seed makes the 200 draws, and so the total, the same in each run.
  engine::Random::InitState(7);
  int total = 0;
  for (int i = 0; i < 200; ++i) {
    const int before = SaveData::Instance().Money();
    // Needed in every round: a broadcast pays only a page that has asked since its last reward.
    Press(shop->btn_AdFree.Get());
    ASSERT_TRUE(EventCenter::Broadcast(EventTypeEnum::AdFreeMoney).ok);
    const int won = SaveData::Instance().Money() - before;
    ASSERT_GE(won, 100);
    ASSERT_LE(won, 1000);
    EXPECT_EQ(shop->obj_MoneyTween.Get()->GetComponentInChildren<engine::Text>()->text(), "+" + std::to_string(won));
    total += won;
  }
  EXPECT_TRUE(shop->obj_MoneyTween.Get()->activeSelf());
  // Even draws from 100 to 1000 average about 550, or 110000 in total. The limits of 60000 and
  // 160000 leave ample room, yet catch draws stuck near one end.
  EXPECT_GT(total, 200 * 300) << "draws spread over the range";
  EXPECT_LT(total, 200 * 800);
}

TEST_F(ShopPanelTest, AVideoRewardIsPaidOnceByTheShopThatAskedForIt) {
  auto* pushed = Push<ShopPanel>(UIPanelType::ShopPanel);
  // The hub's shop page is a second copy of the same template.
  auto* page = engine::Object::Instantiate(pushed->gameObject(), pushed->transform()->parent())->GetComponent<ShopPanel>();
  Step();
  const int before = SaveData::Instance().Money();
  // Both copies are open, but neither has pressed its button yet.
  ASSERT_TRUE(EventCenter::Broadcast(EventTypeEnum::AdFreeMoney).ok);
  EXPECT_EQ(SaveData::Instance().Money(), before) << "a reward nobody asked for pays nothing";
  Press(page->btn_AdFree.Get());
  ASSERT_TRUE(EventCenter::Broadcast(EventTypeEnum::AdFreeMoney).ok);
  ASSERT_TRUE(EventCenter::Broadcast(EventTypeEnum::AdFreeMoney).ok);
  const int won = SaveData::Instance().Money() - before;
  EXPECT_GE(won, 100);
  EXPECT_LE(won, 1000);
  EXPECT_TRUE(page->obj_MoneyTween.Get()->activeSelf());
  // The other copy received the same broadcasts, and its hidden amount shows that it did not react
  // to them.
  EXPECT_FALSE(pushed->obj_MoneyTween.Get()->activeSelf());
}

}  // namespace
