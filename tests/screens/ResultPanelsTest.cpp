/*
 * Covers the two ways a level can end, from the state set on the controller to the money paid and
 * the scene loaded next. The helpers Win and Lose fill in the controller first and push the panel
 * last, because the panels act on that state as they open. Advance then runs the timed stars, box
 * and closing routine, and the tests compare money before and after to show that competing presses
 * and video rewards pay once. The reward and box arithmetic is also checked directly through
 * static functions.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/MonoBehaviour.h"
#include "engine/random/Random.h"
#include "engine/ui/Button.h"
#include "screens/FailPanel.h"
#include "screens/RoadFixture.h"
#include "screens/SuccessPanel.h"

namespace {

class ResultPanelsTest : public RoadTest {
 protected:
  // A won level as the battle display hands it over.
  SuccessPanel* Win(int level, int score, int stars = 3) {
    // Everything the panel reads must be in place before the push: opening it already records the
    // stars, the completed level and the box content.
    gm->nowLevel = level;
    gm->SetNowScore(score);
    gm->nowStar = stars;
    gm->gameState = GameState::Success;
    return Push<SuccessPanel>(UIPanelType::SuccessPanel);
  }
  static int Money() { return SaveData::Instance().Money(); }
};

// One row of inputs for RewardFor with the payout expected. The money per target is not part of
// the row; the test passes a fixed 100.
struct RewardCase {
  bool target;
  bool task;
  int targetnumber;
  int level;
  int earned;
  int reward;
};

class RewardOnEntryTest : public testing::TestWithParam<RewardCase> {};

TEST_P(RewardOnEntryTest, TargetAndTaskLevelsPayTheirOwnReward) {
  const RewardCase c = GetParam();
  EXPECT_EQ(SuccessPanel::RewardFor(c.target, c.task, c.targetnumber, 100, c.level, c.earned), c.reward);
}

// The inputs a row should ignore are given values that would show a wrong branch. The first row
// expects 4 x 100 = 400, while the level would give 700 and the earnings 1234; the second expects
// 0, while its level would give 500.
INSTANTIATE_TEST_SUITE_P(Levels, RewardOnEntryTest,
                         testing::Values(RewardCase{true, false, 4, 7, 1234, 400},    // targets x TargetMoney
                                         RewardCase{true, true, 0, 5, 999, 0},        // target wins over task
                                         RewardCase{false, true, 0, 12, 50, 1200},    // level x 100
                                         RewardCase{false, false, 3, 6, 777, 777}));  // what was earned

TEST_F(ResultPanelsTest, MoneyBoxFillsCapsAtTheTopAndStartsEmptyAfterAFullBox) {
  // 95 + 12 = 107 passes the limit, so the display stops at 100 and the stored value restarts at
  // 0; the 7 left over are not carried on. Below the limit, 40 + 19 = 59 is both shown and stored.
  const auto full = SuccessPanel::FillBox(95, 12, 100);
  EXPECT_FLOAT_EQ(full.shown, 100);
  EXPECT_FLOAT_EQ(full.stored, 0);
  EXPECT_TRUE(full.full);
  const auto part = SuccessPanel::FillBox(40, 19, 100);
  EXPECT_FLOAT_EQ(part.shown, 59);
  EXPECT_FLOAT_EQ(part.stored, 59);
  EXPECT_FALSE(part.full);

  // One short of full, so even a gain of 1 from this win fills the box.
  SaveData::Instance().superget = 99;
  SuccessPanel* panel = Win(4, 200);
  EXPECT_EQ(panel->boxsli.Get()->text(), "100/100");
  // The stored value is emptied as the panel opens, while the label still reads 100/100. The label
  // drops to 0/100 later, once the bonus has been paid.
  EXPECT_FLOAT_EQ(SaveData::Instance().superget, 0);
  // The button and the box animation both ask for the bonus: it pays once.
  const int before = Money();
  panel->getaddmoney();
  panel->getaddmoney();
  Advance(3);
  EXPECT_EQ(Money() - before, 1000);
  EXPECT_EQ(panel->addmoneytex.Get()->text(), "+1000");
  EXPECT_EQ(panel->boxsli.Get()->text(), "0/100");
}

TEST_F(ResultPanelsTest, ABoxNotYetFullPaysNoBonus) {
  SaveData::Instance().superget = 10;
  SuccessPanel* panel = Win(4, 200);
  Advance(3);
  // Taken after the animation has run, so the comparison sees only what the direct call does.
  const int before = Money();
  panel->getaddmoney();
  EXPECT_EQ(Money(), before);
  EXPECT_FALSE(panel->getboxmoneybutton.Get()->gameObject()->activeSelf());
}

TEST_F(ResultPanelsTest, EntryRecordsThreeStarsAndNeverLowersTheCompletedLevel) {
  SaveData::Instance().CompleteLevel = 10;
  // The win is shown with one star, yet three are stored, in the slot whose index is the level
  // number itself. Level 4 lies below the recorded 10, so that record must stay.
  Win(4, 300, 1);
  EXPECT_EQ(SaveData::Instance().CompleteLevel, 10);
  EXPECT_EQ(SaveData2::Instance().List_LevelStarCount().at(4), 3)
      << "three stars whatever the animation shows";
  // Closing the panel first makes the second Win open it afresh, so its entry code runs again for
  // level 11.
  UIManager::Instance()->PopPanel("SuccessPanel(Clone)");
  Win(11, 300);
  EXPECT_EQ(SaveData::Instance().CompleteLevel, 11);
}

TEST_F(ResultPanelsTest, StarsShowOneByOneAndTheButtonsAfterThem) {
  SuccessPanel* panel = Win(2, 100, 2);
  for (const auto& s : panel->array_StarObj) EXPECT_FALSE(s.Get()->activeSelf());
  EXPECT_FALSE(panel->btn_Get.Get()->gameObject()->activeSelf());
  // The samples at 0.85 s and 1.25 s lie on either side of the second star's appearance. A change
  // to the star timing has to move them too.
  Advance(0.85);
  EXPECT_TRUE(panel->array_StarObj[0].Get()->activeSelf());
  EXPECT_FALSE(panel->array_StarObj[1].Get()->activeSelf());
  Advance(0.4);
  EXPECT_TRUE(panel->array_StarObj[1].Get()->activeSelf());
  EXPECT_FALSE(panel->array_StarObj[2].Get()->activeSelf()) << "two stars won";
  EXPECT_TRUE(panel->btn_Get.Get()->gameObject()->activeSelf());
  EXPECT_TRUE(panel->btn_Double.Get()->gameObject()->activeSelf());
}

TEST_F(ResultPanelsTest, ASingleCollectPaysOnceAndGoesBackToTheMenu) {
  SuccessPanel* panel = Win(2, 350);
  Advance(2);
  const int before = Money();
  Press(panel->btn_Get.Get()->gameObject());
  Press(panel->btn_Get.Get()->gameObject());
  // The doubling button and a late video reward compete with the collect already made. One payout
  // leaves 350; each further one would raise the difference.
  Press(panel->btn_Double.Get()->gameObject());
  (void)EventCenter::Broadcast(EventTypeEnum::AdDoubleLevelReward);
  Advance(1);
  EXPECT_EQ(Money() - before, 350);
  EXPECT_EQ(gm->gameState, GameState::Menu);
  // A shown interstitial would have reset the counter to 0.
  EXPECT_EQ(panel->adnum, 2) << "below level 3 no interstitial";
  // In its place the second win offers money for a video.
  ASSERT_NE(UIManager::Instance()->top(), nullptr);
  EXPECT_EQ(UIManager::Instance()->top()->gameObject()->name(), "RMecPanel(Clone)");
}

TEST_F(ResultPanelsTest, TheFirstWinOpensNothingAfterItsCollect) {
  SuccessPanel* panel = Win(1, 100);
  Advance(2);
  Press(panel->btn_Get.Get()->gameObject());
  Advance(1);
  EXPECT_EQ(UIManager::Instance()->top(), nullptr);
}

TEST_F(ResultPanelsTest, ADoubledCollectPaysTwiceTheMoneyOnce) {
  SuccessPanel* panel = Win(7, 400);
  Advance(2);
  // Read before the broadcast because the reward event pays by itself here, without the doubling
  // button being pressed first.
  const int before = Money();
  (void)EventCenter::Broadcast(EventTypeEnum::AdDoubleLevelReward);
  // During the closing half second neither button nor a second reward pays again.
  Press(panel->btn_Get.Get()->gameObject());
  (void)EventCenter::Broadcast(EventTypeEnum::AdDoubleLevelReward);
  Advance(0.2);
  Press(panel->btn_Double.Get()->gameObject());
  // Only 0.2 s have passed since the reward. The state changes to Menu when the closing routine
  // ends, within the further second below.
  EXPECT_EQ(gm->gameState, GameState::Success) << "the closing routine waits";
  Advance(1);
  EXPECT_EQ(Money() - before, 800);
  EXPECT_EQ(gm->gameState, GameState::Menu);
  EXPECT_EQ(panel->adnum, 2) << "no interstitial after a video";
}

TEST_F(ResultPanelsTest, FromLevelThreeEverySingleCollectShowsTheInterstitial) {
  SuccessPanel* panel = Win(3, 100);
  Advance(2);
  Press(panel->btn_Get.Get()->gameObject());
  EXPECT_EQ(panel->adnum, 0);
  // Lets the first panel finish closing before the next win is pushed.
  Advance(1);
  Win(4, 100);
  Advance(2);
  // Forces the counter to the value a shown interstitial leaves behind, so this proves that no
  // collect is skipped between two of them.
  panel->adnum = 0;
  Press(panel->btn_Get.Get()->gameObject());
  EXPECT_EQ(panel->adnum, 0) << "counted up to 1 and reset with the interstitial";
}

TEST_F(ResultPanelsTest, PlayTimesAboveThreeGoBackToTwoWhenThePanelCloses) {
  gm->PlayTimes = 5;
  SuccessPanel* panel = Win(2, 10);
  Advance(2);
  Press(panel->btn_Get.Get()->gameObject());
  // No time is advanced after the press, so the reset has to happen in the click itself and not in
  // the delayed closing routine.
  EXPECT_EQ(gm->PlayTimes, 2);
}

TEST_F(ResultPanelsTest, TheCoverStaysUntilTheNextSceneHasStarted) {
  // The scenes must be registered before time runs on, since closing the win panel loads level 2.
  // The stage page must be open before the win, because the win moves its list.
  RegisterBattleSceneStandIns();
  StagePanel* stage = OpenStagePage();
  // Nothing completed yet, so winning level 1 counts as new progress.
  SaveData::Instance().CompleteLevel = 0;
  SuccessPanel* panel = Win(1, 100);
  EXPECT_TRUE(panel->zhegai.Get()->activeSelf());
  EXPECT_EQ(stage->listView2.Get()->snapTargetIndex(), 2) << "the list moves on to the next level";
  Advance(3);
  EXPECT_EQ(gm->nowLevel, 2);
  EXPECT_FALSE(panel->zhegai.Get()->activeSelf());
  EXPECT_TRUE(stage->cantouchplay) << "that load had no fade";
}

TEST_F(ResultPanelsTest, AWinOnALevelWithATrophyNotYetWonWinsIt) {
  int level = 0, trophy = 0;
  for (int id = 1; id <= 100 && !level; ++id) {
    // Takes the first level in the tables that awards a trophy, so the test does not depend on a
    // fixed id. A non-zero level ends the loop, and the assertion below fails if no row from 1 to
    // 100 has a trophy.
    if (int t = (*MyData::GetSceneDataByID(id))->TrophyLevel) level = id, trophy = t;
  }
  ASSERT_GT(level, 0);
  Win(level, 100);
  EXPECT_TRUE(SaveData2::Instance().List_TrophyGet().at(trophy));
  EXPECT_TRUE(gm->GetTrophy());
}

class FailPanelTest : public RoadTest {
 protected:
  // The battle panel goes on the stack first, as it lies under the fail panel in a game. Giving up
  // therefore has two panels to close, and a respawn has one to return to.
  FailPanel* Lose(int level) {
    gm->nowLevel = level;
    gm->gameState = GameState::Fail;
    UIManager::Instance()->PushPanel(UIPanelType::BattlePanel);
    return Push<FailPanel>(UIPanelType::FailPanel);
  }
};

TEST_F(FailPanelTest, OffersTheVideoAndGivingUpOnly) {
  // Preset so that the last check proves the panel clears the flag when it opens.
  gm->SetGetTrophy(true);
  FailPanel* panel = Lose(3);
  EXPECT_TRUE(panel->btn_Yes.Get()->gameObject()->activeSelf());
  EXPECT_TRUE(panel->btn_No.Get()->gameObject()->activeSelf());
  EXPECT_FALSE(panel->btn_Free.Get()->gameObject()->activeSelf());
  EXPECT_FALSE(gm->GetTrophy());
}

TEST_F(FailPanelTest, TheRespawnVideoResumesTheBattleOnce) {
  FailPanel* panel = Lose(3);
  (void)EventCenter::Broadcast(EventTypeEnum::AdRespawn);
  EXPECT_EQ(gm->gameState, GameState::Battle);
  EXPECT_NE(UIManager::Instance()->top(), panel);
  // A late second reward with the panel closed changes nothing.
  gm->gameState = GameState::Fail;
  (void)EventCenter::Broadcast(EventTypeEnum::AdRespawn);
  EXPECT_EQ(gm->gameState, GameState::Fail);
}

// The hub's part in going back: its reload is the stage page's black-fade load.
class ReloadShell final : public engine::MonoBehaviour, public IMenuShell {
 public:
  void GameFailedExit() override {}
  // Passes the call and both callbacks straight to the stage page's instance, so a stage page must
  // exist before anything reloads through this shell.
  void MyLoadScene(int level, std::function<void()> in, std::function<void()> out) override {
    StagePanel::instance()->MyLoadScene(level, std::move(in), std::move(out));
  }
  void ShowDownPanel(float) override {}
  void ShowHomeGroup() override {}
  void ShowNextText(const std::string&) override {}
  void AddMoney(int, int) override {}
};

TEST_F(FailPanelTest, GivingUpClosesBothPanelsAndReloadsTheLevelBehindTheFade) {
  RegisterBattleSceneStandIns();
  StagePanel* stage = OpenStagePage();
  // Registered for this test only: the fixture's SetUp registers null again before the next one.
  IMenuShell::Register(engine::GameObject::Create("Shell")->AddComponent<ReloadShell>());
  FailPanel* panel = Lose(1);
  gm->PlayTimes = 1;
  Press(panel->btn_No.Get()->gameObject());
  // Play is blocked from the moment of the press until the fade has ended, where the last check
  // finds it allowed again. The second press falls into that time and must not disturb the load
  // under way.
  EXPECT_FALSE(stage->cantouchplay);
  Press(panel->btn_No.Get()->gameObject());
  EXPECT_EQ(UIManager::Instance()->top(), nullptr);
  Advance(3);
  EXPECT_EQ(gm->gameState, GameState::Menu);
  EXPECT_EQ(gm->nowLevel, 1) << "back on the same level";
  EXPECT_TRUE(stage->cantouchplay);
}

}  // namespace
