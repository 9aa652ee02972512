/*
 * Exercises the panels that hand out something extra, namely the launcher, the money offers, idle
 * income and the lucky wheel, and also the page that shows the animals. Broadcasting an ad event
 * stands for a video watched to its end, and the money difference tells whether it paid. The wheel
 * is driven in fixed steps with a known seed, so each spin can be run to its end and its angle
 * compared with the draw. The animal page is built directly under the interface instead of being
 * pushed on the panel stack.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/random/Random.h"
#include "engine/ui/Button.h"
#include "screens/HookPanel.h"
#include "screens/LuckyWheelPanel.h"
#include "screens/OnlineRevenuePanel.h"
#include "screens/RMecPanel.h"
#include "screens/RPGPanel.h"
#include "screens/RoadFixture.h"

namespace {

class RewardPanelsTest : public RoadTest {
 protected:
  static int Money() { return SaveData::Instance().Money(); }
  static bool Shown(const engine::Handle<engine::Button>& b) { return b.Get()->gameObject()->activeSelf(); }
};

TEST_F(RewardPanelsTest, TheLauncherIsFreeBelowLevelTwoAndForAVideoFromThenOn) {
  // Levels 1 and 2 are the two sides of the limit. The free button and the pair of video and
  // refuse buttons exclude each other, while close is there in both cases.
  for (auto [level, free] : std::vector<std::pair<int, bool>>{{0, true}, {1, true}, {2, false}, {9, false}}) {
    gm->nowLevel = level;
    // Set before the push: the panel remembers the state it finds on opening and puts it back when
    // the offer is declined.
    gm->gameState = GameState::Battle;
    auto* panel = Push<RPGPanel>(UIPanelType::RPGPanel);
    EXPECT_EQ(Shown(panel->free), free) << level;
    EXPECT_EQ(Shown(panel->ad), !free) << level;
    EXPECT_EQ(Shown(panel->no), !free) << level;
    EXPECT_TRUE(Shown(panel->close));
    EXPECT_EQ(gm->gameState, GameState::Fail) << "the battle waits while the offer is open";
    // A search anchored at position 0 is a starts-with test; what follows the * is left open.
    EXPECT_EQ(panel->showtex.Get()->text().rfind("Watch an advertisement to get RPG*", 0), 0u);
    Press(panel->close.Get()->gameObject());
    EXPECT_EQ(gm->gameState, GameState::Battle) << "declining restores the battle";
    EXPECT_EQ(UIManager::Instance()->top(), nullptr);
  }
}

TEST_F(RewardPanelsTest, ALauncherChoiceIsTakenOncePerOffer) {
  gm->nowLevel = 1;
  gm->gameState = GameState::Battle;
  auto* panel = Push<RPGPanel>(UIPanelType::RPGPanel);
  Press(panel->free.Get()->gameObject());
  // Changed by hand between the two presses, so that a second restore would show up as Battle.
  gm->gameState = GameState::Menu;
  Press(panel->close.Get()->gameObject());
  EXPECT_EQ(gm->gameState, GameState::Menu) << "a second choice does not restore the saved state again";
}

TEST_F(RewardPanelsTest, TheSpecialOfferPaysOneThousandOnce) {
  auto* panel = Push<RMecPanel>(UIPanelType::RMecPanel);
  const int before = Money();
  panel->adend();
  panel->adend();
  EXPECT_EQ(Money() - before, 1000);
  EXPECT_EQ(UIManager::Instance()->top(), nullptr);
}

TEST_F(RewardPanelsTest, IdleIncomeOfZeroJustCloses) {
  // Both ways out are tried, the video and the plain button, since either could mishandle an
  // amount of 0.
  for (bool video : {false, true}) {
    gm->OnlineRevenue = 0;
    auto* panel = Push<OnlineRevenuePanel>(UIPanelType::OnlineRevenuePanel);
    EXPECT_EQ(panel->text_Money.Get()->text(), "0");
    const int before = Money();
    if (video) {
      (void)EventCenter::Broadcast(EventTypeEnum::AdOnlineRevenue);
    } else {
      Press(panel->btn_No.Get()->gameObject());
    }
    EXPECT_EQ(Money(), before);
    EXPECT_EQ(UIManager::Instance()->top(), nullptr);
  }
}

TEST_F(RewardPanelsTest, IdleIncomePaysOnceOrDoubledAndEmpties) {
  gm->OnlineRevenue = 120;
  auto* panel = Push<OnlineRevenuePanel>(UIPanelType::OnlineRevenuePanel);
  EXPECT_EQ(panel->text_Money.Get()->text(), "120");
  int before = Money();
  (void)EventCenter::Broadcast(EventTypeEnum::AdOnlineRevenue);
  (void)EventCenter::Broadcast(EventTypeEnum::AdOnlineRevenue);
  // The video doubles 120 to 240. The second broadcast adds nothing, as the first has emptied the
  // income and another payment would make 480.
  EXPECT_EQ(Money() - before, 240);
  EXPECT_EQ(gm->OnlineRevenue, 0);

  // Filled again before the push, because the payment above left 0.
  gm->OnlineRevenue = 60;
  panel = Push<OnlineRevenuePanel>(UIPanelType::OnlineRevenuePanel);
  before = Money();
  Press(panel->btn_No.Get()->gameObject());
  Press(panel->btn_No.Get()->gameObject());
  EXPECT_EQ(Money() - before, 60);
}

class LuckyWheelTest : public RewardPanelsTest {
 protected:
  // Degrees the wheel stands at, in [0, 360).
  static float WheelAngle(LuckyWheelPanel* panel) {
    // Adding a full turn before the remainder folds a negative angle into range: -30 becomes 330,
    // and 360 becomes 0. This holds for angles from -360 upwards.
    float z = panel->tr_Wheel.Get()->localEulerAngles().z;
    return std::fmod(z + 360.0f, 360.0f);
  }
};

TEST_F(LuckyWheelTest, SegmentsHoldTheirPrizeRanges) {
  auto* panel = Push<LuckyWheelPanel>(UIPanelType::LuckyWheelPanel);
  ASSERT_EQ(panel->list_WheelText.size(), 7u);
  for (int k = 0; k < 7; ++k) {
    const int prize = std::stoi(panel->list_WheelText[k].Get()->text());
    const auto [lo, hi] = LuckyWheelPanel::PrizeRange(k);
    EXPECT_GE(prize, lo);
    EXPECT_LE(prize, hi);
  }
  // Segments 0 and 5 fit bands of 300, from k x 300 + 1 to (k + 1) x 300, so 5 gives 1501 to 1800.
  // The last segment breaks the pattern with 2500 to 3000.
  EXPECT_EQ(LuckyWheelPanel::PrizeRange(0), std::make_pair(1, 300));
  EXPECT_EQ(LuckyWheelPanel::PrizeRange(5), std::make_pair(1501, 1800));
  EXPECT_EQ(LuckyWheelPanel::PrizeRange(6), std::make_pair(2500, 3000));
}

TEST_F(LuckyWheelTest, EverySpinEndsInsideItsSegmentAfterFourTurns) {
  auto* panel = Push<LuckyWheelPanel>(UIPanelType::LuckyWheelPanel);
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    // In the first round this lets the spin started by opening the panel run out; a press is only
    // useful once the wheel rests.
    Step(LuckyWheelPanel::kSpinSteps + 2);
    ASSERT_FALSE(panel->isRotate);
    // Seeded right before the press, so each round's draw can be repeated.
    engine::Random::InitState(seed);
    Press(panel->btn_Again.Get()->gameObject());
    ASSERT_TRUE(panel->isRotate);
    // The spin's draw: "<segment>   <end angle>".
    const std::string& line = errorLines.back();
    // The conversion stops at the first character that is no digit, so it reads just the segment
    // number.
    ASSERT_EQ(std::stoi(line), panel->whichReward);
    // Skips the three separating spaces to reach the angle.
    const float end = std::stof(line.substr(line.find("   ") + 3));
    Step(LuckyWheelPanel::kSpinSteps + 2);
    EXPECT_FALSE(panel->isRotate);
    const float angle = WheelAngle(panel);
    EXPECT_NEAR(angle, end, 0.05f);
    // Seven equal segments span about 51.43 degrees each. The allowed window from 3 to 48.42 thus
    // keeps the pointer about 3 degrees away from both borders, where the prize would be hard to
    // tell; 0.05 allows for float error.
    const float start = static_cast<float>(panel->whichReward) * LuckyWheelPanel::kSegmentDegrees;
    EXPECT_GE(angle, start + 3 - 0.05f);
    EXPECT_LE(angle, start + 48.42f + 0.05f);
  }
}

TEST_F(LuckyWheelTest, TheVideoIsRefusedWhileSpinningAndTheLandedPrizeIsPaidAfter) {
  auto* panel = Push<LuckyWheelPanel>(UIPanelType::LuckyWheelPanel);
  ASSERT_TRUE(panel->isRotate) << "entering spins";
  // Cleared so that any video request shows: an accepted press writes 9 here, as seen below.
  gm->WhitchAd = 0;
  Press(panel->btn_AD.Get()->gameObject());
  EXPECT_EQ(gm->WhitchAd, 0) << "no video during a spin";
  const int before = Money();
  (void)EventCenter::Broadcast(EventTypeEnum::AdLuckyWheel);
  EXPECT_EQ(Money(), before) << "a reward during a spin is dropped";
  Step(LuckyWheelPanel::kSpinSteps + 2);
  // Read from the segment the wheel landed on before the reward arrives, so the payout is checked
  // against what the player sees.
  const int prize = std::stoi(panel->list_WheelText[panel->whichReward].Get()->text());
  Press(panel->btn_AD.Get()->gameObject());
  EXPECT_EQ(gm->WhitchAd, 9);
  (void)EventCenter::Broadcast(EventTypeEnum::AdLuckyWheel);
  EXPECT_EQ(Money() - before, prize);
  EXPECT_EQ(UIManager::Instance()->top(), nullptr);
  // Closing the panel must not leave the screen locked.
  EXPECT_FALSE(gm->CantMoveScreen());
}

class HookPanelTest : public RewardPanelsTest {
 protected:
  HookPanel* OpenBook() {
    engine::GameObject* bg = engine::GameObject::Find("UICanvas/bg");
    engine::GameObject* page = content::panels::BuildHookPage(bg);
    Step();
    return page->GetComponent<HookPanel>();
  }
};

TEST_F(HookPanelTest, PagesWrapAtBothEndsAndShowOnlyThatAnimal) {
  HookPanel* book = OpenBook();
  const int count = MyData::EnemyMaxCount();
  // With a single animal, wrapping round would lead back to the same page and prove nothing.
  ASSERT_GT(count, 1);
  Press(book->Button_Left.Get()->gameObject());
  // The book opens at index 0, so one step left lands on the last row and one step right returns
  // to 0.
  EXPECT_EQ(book->index, count - 1);
  const MyEnemyData* last = MyData::GetEnemyDataByID(count - 1);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(book->Text_Name.Get()->text(), last->englishName);
  EXPECT_EQ(book->Text_Money.Get()->text(), std::to_string(last->money));
  engine::Transform* models = book->DisplayParent.Get();
  int shown = 0;
  // Models are matched to table rows by object name. Exactly one may be active, and it must bear
  // the current row's name.
  for (int i = 0; i < models->childCount(); ++i) {
    engine::GameObject* m = models->GetChild(i)->gameObject();
    if (m->activeSelf()) {
      ++shown;
      EXPECT_EQ(m->name(), last->name);
    }
  }
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(book->target.Get()->gameObject()->activeSelf()) << "the animal's picture is there";
  Press(book->Button_Right.Get()->gameObject());
  EXPECT_EQ(book->index, 0);
  book->CloseAll();
  for (int i = 0; i < models->childCount(); ++i)
    EXPECT_FALSE(models->GetChild(i)->gameObject()->activeSelf());
}

TEST_F(HookPanelTest, TheMoneyAndItsCoinStayCentredAsAPair) {
  EXPECT_NEAR(HookPanel::MoneyOffset(4), 128.2f, 1e-4f);
  HookPanel* book = OpenBook();
  book->SetHookItemData(0);
  const auto* money = book->Text_Money.Get()->GetComponent<engine::RectTransform>();
  // The offset depends on the number of characters in the amount. Text and coin take it with
  // opposite signs: four digits put them at 128.2 and -128.2.
  const float a = HookPanel::MoneyOffset(static_cast<int>(book->Text_Money.Get()->text().size()));
  EXPECT_FLOAT_EQ(money->anchoredPosition().x, a);
  EXPECT_FLOAT_EQ(money->anchoredPosition().y, -370);
  EXPECT_FLOAT_EQ(book->text_icon.Get()->anchoredPosition().x, -a);
}

TEST_F(HookPanelTest, AnAnimalWithoutADisplayModelIsAnErrorAndShowsNothing) {
  HookPanel* book = OpenBook();
  const MyEnemyData* row = MyData::GetEnemyDataByID(0);
  engine::Transform* models = book->DisplayParent.Get();
  // Renaming the model is enough to make it missing, because the page looks it up by the row's
  // name.
  for (int i = 0; i < models->childCount(); ++i) {
    if (models->GetChild(i)->gameObject()->name() == row->name)
      models->GetChild(i)->gameObject()->SetName("gone");
  }
  book->SetHookItemData(0);
  EXPECT_TRUE(Logged("找不到" + row->chineseName + "的book投影"));
  EXPECT_FALSE(book->target.Get()->gameObject()->activeSelf());
}

}  // namespace
