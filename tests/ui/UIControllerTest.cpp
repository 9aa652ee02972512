/*
 * Checks the menu hub, its prize wheel and coin effect, and two small stand-alone widgets under
 * virtual time. HubTest builds the hub on the UiTest canvas; tests then change the saved profile,
 * broadcast events or call the hub, and read its widgets and the money balance. WheelTest repeats
 * one spin for a range of random seeds, while the geometry test checks the angle functions without
 * a scene. EffectsTest needs only the plain engine fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/panels/PanelArt.h"
#include "content/panels/PanelLayouts.h"
#include "engine/core/Transform.h"
#include "engine/random/Random.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "ui/AddMoneyTween.h"
#include "ui/ButtonSizeChange.h"
#include "ui/JuHuaPanel.h"
#include "ui/TipsPanel.h"
#include "ui/UIEventListener.h"
#include "ui/LayoutElementTween.h"
#include "ui/MainButtonTween.h"
#include "ui/UIController.h"
#include "ui/UiFixture.h"

using engine::GameObject;

namespace {

// The hub as the persistent root builds it, on the fixture's canvas.
class HubTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The balance is stored before the hub exists, so the header has to read the 500 itself and
    // cannot rely on a change to tell it.
    SaveData::Instance().SetMoney(500);
    hub = content::panels::BuildHub()->GetComponent<UIController>();
    ASSERT_NE(hub, nullptr);
    Step();
  }
  // Turns the wheel by the logged end angle modulo 360 (the wheel only turns about z).
  [[nodiscard]] float WheelAngle() const {
    // Adding a full turn before the remainder brings a slightly negative angle into range: -10
    // becomes 350.
    float a = hub->_imageDraw.Get()->transform()->localEulerAngles().z;
    return std::fmod(a + 360.0f, 360.0f);
  }
  UIController* hub = nullptr;
};

}  // namespace

TEST_F(HubTest, HeaderFollowsTheProfile) {
  SaveData& save = SaveData::Instance();
  EXPECT_EQ(hub->text_Money.Get()->text(), "500");
  // No step follows these setters, so the header has to update within the calls themselves.
  save.SetMoney(1234);
  save.SetPlayerName("Marta");
  save.SetNowRank(77);
  save.SetCountry(5);
  EXPECT_EQ(hub->text_Money.Get()->text(), "1234");
  EXPECT_EQ(hub->text_PlayerName.Get()->text(), "Marta");
  EXPECT_EQ(hub->text_Rank.Get()->text(), "NO.77");
  EXPECT_EQ(hub->image_Country.Get()->sprite(), content::panels::Flag(5).get());
  // A stored country past the list shows the first flag.
  save.SetCountry(999);
  EXPECT_EQ(hub->image_Country.Get()->sprite(), content::panels::Flag(0).get());
  // The money text pulses.
  save.SetMoney(1300);
  // Six frames are 0.1 s, which falls inside the pulse; 0.3 s later the scale must be back at
  // exactly 1.
  Step(6);
  EXPECT_GT(hub->text_Money.Get()->transform()->localScale().x, 1.0f);
  Advance(0.3);
  EXPECT_FLOAT_EQ(hub->text_Money.Get()->transform()->localScale().x, 1.0f);
}

TEST_F(HubTest, EveryCountryHasItsOwnFlag) {
  // The lower bound keeps an empty or cut-off list from passing. The inner loop compares each flag
  // with the earlier ones, so every pair is compared once.
  ASSERT_GE(hub->list_County.size(), 30u);
  for (size_t i = 0; i < hub->list_County.size(); ++i) {
    ASSERT_NE(hub->list_County[i].Get(), nullptr) << i;
    for (size_t j = 0; j < i; ++j) EXPECT_NE(hub->list_County[i].Get(), hub->list_County[j].Get()) << i << " " << j;
  }
}

TEST_F(HubTest, RankingOpensAtTwelveNewStars) {
  struct Case {
    int stars;
    int enters;
  };
  for (const Case& c : {Case{11, 0}, Case{12, 1}}) {
    SaveData2::Instance().ClearStarCount();
    SaveData::Instance().lastTotalStar = 3;
    // Three stars were already counted, so the total must be that many higher. For 11 new ones, 14
    // stars are spread as 3, 3, 3, 3 and 2 over five levels.
    int left = c.stars + 3;
    for (int level = 1; left > 0; ++level) {
      SaveData2::Instance().SetLevelStarCount(level, std::min(3, left));
      left -= 3;
    }
    // Enters keeps counting over both cases, so only the difference belongs to this one.
    const int before = Enters(UIPanelType::RankPanel);
    hub->Enter();
    EXPECT_EQ(Enters(UIPanelType::RankPanel) - before, c.enters) << c.stars << " new stars";
  }
}

class WheelTest : public HubTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(WheelTest, SpinStopsInsideTheSegmentItPaysExactlyOnce) {
  // Seeding before the spin makes the chosen segment and the end angle repeatable for each
  // parameter.
  engine::Random::InitState(GetParam());
  hub->Reward();
  ASSERT_TRUE(hub->_rewards.Get()->activeSelf());
  const int money = SaveData::Instance().Money();
  EventCenter::Broadcast(EventTypeEnum::RotateControl);
  // The prize is fixed when the spin starts, so it can be compared with the angle at which the
  // wheel comes to rest.
  const int segment = hub->whichReward;
  ASSERT_TRUE(hub->_isRotating);
  Step(50);
  EventCenter::Broadcast(EventTypeEnum::RotateControl);
  EXPECT_EQ(hub->whichReward, segment) << "a second reward during the spin changes nothing";
  // Together with the 50 frames before, this makes 210 frames or 3.5 s: the wheel has stopped, but
  // the payment is not due yet.
  Step(160);
  EXPECT_FALSE(hub->_isRotating);
  const float angle = WheelAngle();
  const float from = static_cast<float>(segment) * UIController::kSegmentDegrees;
  // The stop must keep 3 degrees from both edges of a segment, each about 51.4 degrees wide (360 /
  // 7). For segment 2, which begins near 102.9, that allows about 105.9 to 151.3.
  EXPECT_GE(angle, from + 3.0f - 0.05f) << "segment " << segment;
  EXPECT_LE(angle, from + 48.42f + 0.05f) << "segment " << segment;
  EXPECT_EQ(UIController::SegmentAt(angle), segment);
  EXPECT_EQ(SaveData::Instance().Money(), money) << "paid after half a second";
  Advance(0.6);
  EXPECT_EQ(SaveData::Instance().Money(), money + UIController::kPrizes[segment].money);
  EXPECT_FALSE(hub->_rewards.Get()->activeSelf());
  // The log counts prizes from 1, so segment 0 appears as 1.
  EXPECT_TRUE(Logged("奖励+++++" + std::to_string(segment + 1)));
  // Had the second broadcast queued another spin or payment, it would show up in this extra wait.
  Advance(3.0);
  EXPECT_EQ(SaveData::Instance().Money(), money + UIController::kPrizes[segment].money);
}

INSTANTIATE_TEST_SUITE_P(Seeds, WheelTest, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u));

TEST(WheelGeometry, EndAnglesStayThreeDegreesInsideEverySegment) {
  for (int k = 0; k < 7; ++k) {
    // The second argument picks the place inside the segment, from one end of the allowed range to
    // the other. Moving 2.9 degrees either way must not leave the segment, since the margin is 3.
    for (float u : {0.0f, 0.5f, 1.0f}) {
      const float a = UIController::EndAngle(k, u);
      EXPECT_EQ(UIController::SegmentAt(a - 2.9f), k);
      EXPECT_EQ(UIController::SegmentAt(a + 2.9f), k);
      EXPECT_EQ(UIController::SegmentAt(a + 3600.0f), k) << "ten more turns land in the same place";
    }
  }
}

TEST_F(HubTest, BackgroundClosesTheWheelButAStartedSpinStillPays) {
  hub->Reward();
  const int money = SaveData::Instance().Money();
  EventCenter::Broadcast(EventTypeEnum::RotateControl);
  // The click closes the wheel while it is turning. The prize must not depend on the wheel staying
  // visible, or closing it would lose the money.
  UIEventListener::GET(hub->_imageBG.Get())->OnClick.Invoke(hub->_imageBG.Get());
  EXPECT_FALSE(hub->_rewards.Get()->activeSelf());
  Advance(5.0);
  EXPECT_EQ(SaveData::Instance().Money(), money + UIController::kPrizes[hub->whichReward].money);
}

TEST_F(HubTest, CoinsStartAtTheSelectedWidgetOrWhereTheTemplatePutsThem) {
  GameObject* button = hub->btn_Rank.Get();
  button->transform()->SetPosition(engine::Vector3(321, 123, 0));
  engine::EventSystem::current()->SetSelectedGameObject(button);
  hub->AddMoney(10, 3);
  // The newest effect is the last child of the coin panel.
  GameObject* fx = hub->tr_AddMoneyPanel.Get()->GetChild(hub->tr_AddMoneyPanel.Get()->childCount() - 1)->gameObject();
  ASSERT_NE(fx->GetComponent<AddMoneyTween>(), nullptr);
  EXPECT_EQ(fx->transform()->position(), button->transform()->position());
  EXPECT_EQ(fx->GetComponent<AddMoneyTween>()->itemCount, 3);
  // The first argument is the money and is credited at once, 500 + 10; the second only sets how
  // many coins fly.
  EXPECT_EQ(SaveData::Instance().Money(), 510);
  // With nothing selected, the next effect has to reset its position. Otherwise the reused object
  // would start at the old button again.
  engine::EventSystem::current()->SetSelectedGameObject(nullptr);
  Advance(3.0);
  ASSERT_FALSE(fx->activeSelf()) << "back in the pool";
  hub->AddMoney(5, 1);
  EXPECT_TRUE(fx->activeSelf()) << "the pool reuses the effect";
  EXPECT_EQ(fx->transform()->localPosition(), engine::Vector3::zero());
}

TEST_F(HubTest, CoinFlightTimes) {
  // Millisecond frames, so the coins' short waits are not rounded to whole 1/60 s frames.
  auto run = [this](double seconds) {
    // Adding 0.5 rounds to the nearest millisecond, so a product just below a whole number does
    // not lose a step.
    for (int i = 0; i < static_cast<int>(seconds * 1000 + 0.5); ++i) {
      engine().virtualClock()->Advance(0.001);
      engine().Tick();
    }
  };
  struct Case {
    int coins;
    double hiddenAt;
  };
  for (const Case& c : {Case{0, 1.1}, Case{10, 2.1}}) {
    hub->AddMoney(1, c.coins);
    GameObject* fx = hub->tr_AddMoneyPanel.Get()->GetChild(hub->tr_AddMoneyPanel.Get()->childCount() - 1)->gameObject();
    auto* effect = fx->GetComponent<AddMoneyTween>();
    ASSERT_NE(effect, nullptr);
    double t = 0;
    if (c.coins == 10) {
      // Coins appear at 0, 0.04, 0.08 s and so on: the ninth at 0.32 s and the tenth at 0.36 s.
      // Looking at 0.345 s and 0.375 s therefore gives 9 and 10.
      run(0.345);
      EXPECT_EQ(effect->list_Item.size(), 9u) << "one coin every 0.04 s";
      run(0.03);
      EXPECT_EQ(effect->list_Item.size(), 10u) << "the last at 0.36 s";
      t = 0.375;
    }
    // The time already spent is taken off, so both cases are checked 0.03 s before and 0.03 s
    // after the expected end. With ten coins that is at 2.07 s and 2.13 s.
    run(c.hiddenAt - t - 0.03);
    EXPECT_TRUE(fx->activeSelf()) << c.coins << " coins";
    run(0.06);
    EXPECT_FALSE(fx->activeSelf()) << c.coins << " coins";
    EXPECT_TRUE(effect->list_Item.empty());
  }
}

TEST_F(HubTest, BottomBarSwitchesPagesAndMarksThePressedButton) {
  GameObject* stage = hub->list_HomePanel[2].Get();
  GameObject* shop = hub->list_HomePanel[0].Get();
  ASSERT_EQ(hub->LastOpen.Get(), stage);
  // Pressing the button of the page that is already open must leave it open.
  hub->MenuBtnOpen(stage);
  EXPECT_TRUE(stage->activeSelf());
  EXPECT_EQ(hub->LastOpen.Get(), stage);
  hub->MenuBtnOpen(shop);
  EXPECT_TRUE(shop->activeSelf());
  EXPECT_FALSE(stage->activeSelf());
  EXPECT_EQ(hub->LastOpen.Get(), shop);
  // The panel component sits on the parent of the page object, not on the page itself. A type that
  // is not one of the hub's pages gives null.
  EXPECT_EQ(hub->GetPanel(UIPanelType::ShopPanel), shop->transform()->parent()->gameObject()->GetComponent<UIBase>());
  EXPECT_EQ(hub->GetPanel(UIPanelType::BattlePanel), nullptr);

  auto* bar = hub->HomeGroup.Get()->transform()->Find("BottomBar")->gameObject()->GetComponent<MainButtonTween>();
  ASSERT_EQ(bar->items.size(), 5u);
  bar->Select(bar->items[1].Get());
  auto* pressed = bar->items[1].Get()->GetComponent<LayoutElementTween>();
  auto* other = bar->items[0].Get()->GetComponent<LayoutElementTween>();
  EXPECT_EQ(pressed->_txt.Get()->color, engine::Color::black());
  EXPECT_EQ(other->_txt.Get()->color, engine::Color::white());
  EXPECT_FLOAT_EQ(pressed->targetSize.x, bar->oldSize.x * 1.3f);
  EXPECT_FLOAT_EQ(pressed->currentSize.x, bar->oldSize.x) << "the stored target is not applied";
}

TEST_F(HubTest, CrackedScreenBlocksTouchesUntilTheMenuComesBack) {
  hub->GameFailedExit();
  EXPECT_EQ(hub->M_GameFailedCanvasGroup.Get()->alpha, 1.0f);
  EXPECT_TRUE(hub->M_GameFailedImage.Get()->raycastTarget);
  EXPECT_TRUE(hub->M_FailImage.Get()->enabled());
  // All three settings have to be undone together: with the alpha at 0 but raycastTarget left on,
  // an invisible image would go on swallowing touches.
  hub->ShowDownPanel(0);
  EXPECT_EQ(hub->M_GameFailedCanvasGroup.Get()->alpha, 0.0f);
  EXPECT_FALSE(hub->M_GameFailedImage.Get()->raycastTarget);
  EXPECT_FALSE(hub->M_FailImage.Get()->enabled());
}

TEST_F(HubTest, ToastAndRatingWaitForTheirMoments) {
  EventCenter::Broadcast(EventTypeEnum::ShowTips, std::string("Hello"));
  EXPECT_EQ(TipsPanel::tipsStr, "Hello");
  gm->gameState = GameState::Battle;
  hub->ShowRate();
  // A whole second in battle must not open the rating panel. The request is kept and is honoured
  // within two frames of the return to the menu.
  Advance(1.0);
  EXPECT_EQ(Enters(UIPanelType::RatePanel), 0);
  gm->gameState = GameState::Menu;
  Step(2);
  EXPECT_EQ(Enters(UIPanelType::RatePanel), 1);
}

class EffectsTest : public SceneTest {};

TEST_F(EffectsTest, PulsingButtonGoesFromSmallToLargeInTwoSecondsAndBack) {
  auto* pulse = GameObject::Create("Button")->AddComponent<ButtonSizeChange>();
  Step();
  // The scale grows by 0.1 a second, from 0.8 through 0.9 to 1.0 after two seconds; then add turns
  // false and the way back takes as long.
  EXPECT_NEAR(pulse->transform()->localScale().x, 0.8f, 0.01f);
  Advance(1.0);
  EXPECT_NEAR(pulse->transform()->localScale().x, 0.9f, 0.01f);
  Advance(1.0);
  EXPECT_NEAR(pulse->transform()->localScale().x, 1.0f, 0.01f);
  EXPECT_FALSE(pulse->add);
  Advance(2.0);
  EXPECT_NEAR(pulse->transform()->localScale().x, 0.8f, 0.01f);
}

TEST_F(EffectsTest, SpinnerHidesAfterSixSecondsOrWhenClosed) {
  GameObject* go = GameObject::Create("JuHua");
  GameObject* image = GameObject::Create("Image", go->transform());
  JuHuaPanel* spinner = nullptr;
  {
    // The hold spans both the creation and the assignment, so the spinner has its image before its
    // lifecycle methods run.
    engine::LifecycleHold hold;
    spinner = go->AddComponent<JuHuaPanel>();
    spinner->JuHua = image->AddComponent<engine::Image>();
  }
  Advance(1.0);
  // Sixty frames at 2 degrees make 120, so z stands near 240, well below the limit of 260.
  EXPECT_LT(image->transform()->localEulerAngles().z, 360.0f - 100.0f) << "turning clockwise 2 degrees a frame";
  Advance(5.1);
  EXPECT_FALSE(go->activeSelf());
  go->SetActive(true);
  EXPECT_EQ(image->transform()->localEulerAngles().z, 0.0f) << "reset when shown";
  spinner->CloseMySelf();
  EXPECT_FALSE(go->activeSelf());
}
