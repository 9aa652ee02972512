#include <gtest/gtest.h>

#include <set>

#include "engine/random/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "screens/LevelItem.h"
#include "screens/RoadFixture.h"
#include "screens/ShowNextScene.h"

namespace {

class StagePanelTest : public RoadTest {};

// What a level gets when the ground draw does not take it. The type is target exactly where the
// level is a multiple of five.
struct CycleCase {
  int level;
  const char* scene;
  LevelType type;
};

class SceneCycleTest : public StagePanelTest, public testing::WithParamInterface<CycleCase> {};

// Whatever the draw, a level is a ground level in one of the two ground scenes, or its cycle's
// scene with a target level on every fifth level; both happen.
TEST_P(SceneCycleTest, GroundHalfTheTimeElseTheFiveLevelCycle) {
  RegisterBattleSceneStandIns();
  StagePanel* stage = OpenStagePage();
  const CycleCase c = GetParam();
  std::set<std::string> seen;
  // Fixed seeds make the forty draws repeat from run to run. With even odds, the chance that they
  // all fall on one side is negligible.
  for (uint32_t seed = 0; seed < 40; ++seed) {
    // Seeded anew before each call, so one pass does not depend on how many numbers the previous
    // one drew.
    engine::Random::InitState(seed);
    const std::string scene = stage->SetLevelType(c.level);
    // No case below uses 100 or 101 as its cycle scene, so the returned name alone tells which way
    // the draw went.
    if (scene == "100" || scene == "101") {
      EXPECT_EQ(GameManager::Leveltype(), LevelType::ground);
    } else {
      EXPECT_EQ(scene, c.scene);
      EXPECT_EQ(GameManager::Leveltype(), c.type);
    }
    seen.insert(scene);
  }
  // The loop would also pass if a single branch were taken forty times; these two checks demand
  // that both occur.
  EXPECT_TRUE(seen.count(c.scene)) << "the cycle's scene never came up";
  EXPECT_TRUE(seen.count("100") || seen.count("101")) << "no ground draw";
  EXPECT_TRUE(Logged("关卡：" + std::to_string(c.level)));
}

// The cases sit on the edges of the five-level bands: 1 and 4 give scene 1, 5 and 9 give 6, 10 and
// 14 give 5. Level 30 is back on scene 1, and level 36 matches level 6 of the first round, so the
// cycle is 30 levels long.
INSTANTIATE_TEST_SUITE_P(
    Levels, SceneCycleTest,
    testing::Values(CycleCase{1, "1", LevelType::plain}, CycleCase{4, "1", LevelType::plain},
                    CycleCase{5, "6", LevelType::target}, CycleCase{9, "6", LevelType::plain},
                    CycleCase{10, "5", LevelType::target}, CycleCase{14, "5", LevelType::plain},
                    CycleCase{20, "3", LevelType::target}, CycleCase{25, "2", LevelType::target},
                    CycleCase{30, "1", LevelType::target}, CycleCase{36, "6", LevelType::plain}));

TEST_F(StagePanelTest, FreshProfileOpensOnLevelOneWithItsSceneAndSnapsBackFromLevelFive) {
  RegisterBattleSceneStandIns();
  StagePanel* stage = OpenStagePage();
  engine::LoopListView* list = stage->listView2.Get();
  EXPECT_EQ(gm->nowLevel, 1);
  EXPECT_EQ(list->CurSnapNearestItemIndex(), 1);
  EXPECT_EQ(ActiveScene(), stage->mScene) << "the level's scene is loaded at creation";
  EXPECT_EQ(stage->scendDataHid.id, 1);

  // Dragged to level 5, beyond the next unplayed level: the list glides back.
  list->SetScrollPosition(5 * (list->resolvedItemSize() + list->itemPadding) - 400);
  // A few frames are enough for the list to choose its snap target, which is checked while it may
  // still be gliding; the longer wait below lets it arrive.
  Step(3);
  EXPECT_EQ(list->snapTargetIndex(), 1);
  Advance(3);
  EXPECT_EQ(list->CurSnapNearestItemIndex(), 1);
  EXPECT_EQ(gm->nowLevel, 1);
}

TEST_F(StagePanelTest, UnlockedListMayRestBeyondTheNextLevel) {
  RegisterBattleSceneStandIns();
  // Progress has to be in the profile before the page opens, since opening derives the current
  // level from it: three completed levels give level 4.
  SaveData::Instance().CompleteLevel = 3;
  StagePanel* stage = OpenStagePage();
  EXPECT_EQ(gm->nowLevel, 4);
  // Without this the list would glide back to the next unplayed level, as it does from level 5 on
  // a fresh profile.
  stage->SetUnLockLevel(true);
  stage->listView2.Get()->SetSnapTargetItemIndex(9);
  Advance(4);
  EXPECT_EQ(stage->listView2.Get()->CurSnapNearestItemIndex(), 9);
  EXPECT_EQ(gm->nowLevel, 9) << "a snap onto another level chooses it";
}

TEST_F(StagePanelTest, ItemsShowTheirNumberAndStoredStarsAndLevelZeroIsEmpty) {
  RegisterBattleSceneStandIns();
  SaveData::Instance().CompleteLevel = 2;
  SaveData2::Instance().SetLevelStarCount(1, 3);
  SaveData2::Instance().SetLevelStarCount(2, 1);
  StagePanel* stage = OpenStagePage();
  engine::LoopListView* list = stage->listView2.Get();
  // Works for items the list currently shows. The lookup result is used unchecked, so an index out
  // of view would crash the test rather than fail it.
  auto item = [&](int index) { return list->GetShownItemByItemIndex(index)->GetComponent<LevelItem>(); };
  ASSERT_NE(list->GetShownItemByItemIndex(0), nullptr);
  EXPECT_FALSE(item(0)->mContentRootObj.Get()->activeSelf()) << "there is no level 0";
  EXPECT_EQ(item(1)->text_Level.Get()->text(), "1");
  // Counts the stars by their own active flag, which ignores a hidden parent. That is why the
  // visibility of the star group is checked separately.
  auto shownStars = [&](int index) {
    int n = 0;
    for (const auto& s : item(index)->starList) n += s.Get()->activeSelf() ? 1 : 0;
    return n;
  };
  EXPECT_EQ(shownStars(1), 3);
  EXPECT_EQ(shownStars(2), 1);
  // No stars: the whole star group hides.
  engine::Transform* group = item(3)->starList.front().Get()->transform()->parent()->parent();
  EXPECT_FALSE(group->gameObject()->activeSelf());

  SaveData2::Instance().SetLevelStarCount(3, 2);
  // The item for level 3 is already on screen, so the changed count reaches it through this
  // refresh and not through a new opening of the page.
  stage->RefreshLevelList(3);
  EXPECT_EQ(shownStars(3), 2);
  EXPECT_TRUE(group->gameObject()->activeSelf());
}

TEST_F(StagePanelTest, OpacityAndScaleFallWithDistanceFromTheSnapCentre) {
  // The scale is 1 - |distance| / 500 and never goes below 0.2. A distance of 100 gives 0.8, 250
  // on either side gives 0.5, 400 just reaches 0.2, and -900 would give -0.8 but is held at 0.2.
  for (auto [distance, expected] : std::vector<std::pair<float, float>>{
           {0, 1}, {250, 0.5f}, {-250, 0.5f}, {400, 0.2f}, {-900, 0.2f}, {100, 0.8f}}) {
    EXPECT_NEAR(StagePanel::ItemScaleFor(distance), expected, 1e-5f) << distance;
  }
  RegisterBattleSceneStandIns();
  StagePanel* stage = OpenStagePage();
  engine::LoopListView* list = stage->listView2.Get();
  // Level 1 is centred on a fresh profile, so item 2 lies exactly one stride from the snap centre.
  const float stride = list->resolvedItemSize() + list->itemPadding;
  auto* neighbour = list->GetShownItemByItemIndex(2)->GetComponent<LevelItem>()->mContentRootObj.Get();
  // The formula without its lower limit, which holds as long as the stride is not above 400.
  const float s = 1 - stride / 500;
  EXPECT_NEAR(neighbour->GetComponent<engine::CanvasGroup>()->alpha, s, 1e-3f);
  EXPECT_NEAR(neighbour->transform()->localScale().x, s, 1e-3f);
  // The shrinking applies to the plane of the screen; depth keeps its scale.
  EXPECT_FLOAT_EQ(neighbour->transform()->localScale().z, 1);
}

TEST_F(StagePanelTest, PlayDuringABlackFadeLoadDoesNothing) {
  RegisterBattleSceneStandIns();
  StagePanel* stage = OpenStagePage();
  int fadeIn = 0, fadeOut = 0;
  // The two callbacks mark the stages of the fade. The first has run by about 0.6 seconds, and the
  // second follows before the load counts as finished.
  stage->MyLoadScene(
      1, [&] { ++fadeIn; }, [&] { ++fadeOut; });
  // The lock is set within the call itself, so there is no frame in which a press could slip
  // through.
  EXPECT_FALSE(stage->cantouchplay);
  Press(stage->btn_Play.Get()->gameObject());
  Step();
  EXPECT_EQ(gm->PlayTimes, 0);
  EXPECT_EQ(gm->gameState, GameState::Menu);
  EXPECT_EQ(UIManager::Instance()->GetUI(UIPanelType::BattlePanel), nullptr);
  // Stops between the two callbacks, to prove that they do not run together.
  Advance(0.6);
  EXPECT_EQ(fadeIn, 1);
  EXPECT_EQ(fadeOut, 0);
  Advance(2);
  EXPECT_EQ(fadeOut, 1);
  EXPECT_TRUE(stage->cantouchplay);
  EXPECT_FALSE(stage->IsLoading());
}

TEST_F(StagePanelTest, PlayDuringALoadWithoutTheFadeDoesNothingEither) {
  RegisterBattleSceneStandIns();
  StagePanel* stage = OpenStagePage();
  // A move made in this state leads to a load that leaves cantouchplay set, which is the situation
  // this test needs.
  gm->gameState = GameState::Success;
  stage->MoveToLevel(2);
  SaveData::Instance().CompleteLevel = 1;
  // Waits for the load to begin instead of assuming a frame number. The limit of 120 steps keeps a
  // load that never starts from hanging the run, and the assertion after it reports that.
  for (int i = 0; i < 120 && !stage->IsLoading(); ++i) Step();
  ASSERT_TRUE(stage->IsLoading());
  EXPECT_TRUE(stage->cantouchplay) << "no fade";
  // Back to the menu state, so that the refusal below is owed to the running load and not to the
  // game state.
  gm->gameState = GameState::Menu;
  Press(stage->btn_Play.Get()->gameObject());
  EXPECT_EQ(gm->PlayTimes, 0);
  Advance(1);
  EXPECT_FALSE(stage->IsLoading());
  EXPECT_EQ(gm->nowLevel, 2);
}

TEST_F(StagePanelTest, AMissingSceneLeavesTheMenuWithATipAndPlayStartsNothing) {
  // No battle scenes in this build.
  StagePanel* stage = OpenStagePage();
  // Opening the page already tries to load the level's scene, so the tip and the error line are
  // there before play is pressed.
  EXPECT_FALSE(tips.empty());
  EXPECT_FALSE(errorLines.empty());
  Press(stage->btn_Play.Get()->gameObject());
  Step();
  EXPECT_EQ(gm->gameState, GameState::Menu);
  EXPECT_EQ(gm->PlayTimes, 0);
  EXPECT_EQ(UIManager::Instance()->GetUI(UIPanelType::BattlePanel), nullptr);
  EXPECT_TRUE(stage->btn_Play.Get()->gameObject()->activeInHierarchy()) << "the menu stays usable";
}

TEST_F(StagePanelTest, NextSceneLabelCountsTheLevelsLeftInTheCycle) {
  // The count is 5 - complete % 5. Twelve completed levels leave 5 - 2 = 3, fourteen leave 1, and
  // fifteen start again at 5, so the label never says 0.
  for (auto [complete, text] : std::vector<std::pair<int, std::string>>{{0, "5 Level To Next Scene"},
                                                                        {12, "3 Level To Next Scene"},
                                                                        {14, "1 Level To Next Scene"},
                                                                        {15, "5 Level To Next Scene"}}) {
    EXPECT_EQ(ShowNextScene::LabelFor(complete), text);
  }
  RegisterBattleSceneStandIns();
  SaveData::Instance().CompleteLevel = 12;
  StagePanel* stage = OpenStagePage();
  auto* label = stage->transform()->GetChild(0)->gameObject()->GetComponentInChildren<ShowNextScene>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->showtex.Get()->text(), "3 Level To Next Scene");
  const float x0 = label->startv3.x;
  // The label drifts to the right of its start position. Half a second in it must have moved, but
  // by no more than one unit.
  Advance(0.5);
  EXPECT_GT(label->transform()->localPosition().x, x0);
  EXPECT_LE(label->transform()->localPosition().x, x0 + 1);
}

}  // namespace
