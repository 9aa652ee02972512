/*
 * Drives a BattlePanel through a battle and checks what it shows and which other panels it leads
 * to. Tests feed it through gm (bullets, score, stars, game state), through wave (kills, task
 * mode) and through broadcast events, then let virtual time run with Step and Advance. They read
 * the result from the panel's widgets and from Enters, whose count adds up over a test. Many waits
 * are chosen just before or just after a timed change, so altering a duration in the panel means
 * revisiting the numbers here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "animals/IEnemyInfo.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/AudioType.h"
#include "ui/BattlePanel.h"
#include "ui/UiFixture.h"

using engine::GameObject;
using engine::Transform;

namespace {

// A label that cannot be found yields "<missing>", so the comparison fails with readable text
// instead of a null dereference. Only the child lookup is guarded: the object found must carry a
// Text.
std::string MarkerLabel(BattlePanel* panel, int i) {
  Transform* text = panel->list_Goal[static_cast<size_t>(i)].Get()->Find("Image/Text");
  return text ? text->GetComponent<engine::Text>()->text() : std::string("<missing>");
}

// Records the switch calls in order, so a test can check both that they came and that none came
// twice. It registers itself in Awake, so it has to be created before the button is pressed, and
// clears the registration when destroyed so that no pointer to it stays behind.
class NightSwitch final : public engine::MonoBehaviour, public INightVisionSwitch {
 public:
  void Awake() override { INightVisionSwitch::Register(this); }
  void OnDestroy() override { INightVisionSwitch::Register(nullptr); }
  void TurnToNightMode() override { calls.push_back("night"); }
  void TurnToNarmal() override { calls.push_back("normal"); }
  std::vector<std::string> calls;
};

// An animal as the arrows see it: where it is and whether it lives.
class StandInAnimal final : public engine::MonoBehaviour, public IEnemyInfo {
 public:
  [[nodiscard]] int id() const override { return 1; }
  [[nodiscard]] std::string chineseName() const override { return "鹿"; }
  [[nodiscard]] std::string englishName() const override { return "Deer"; }
  [[nodiscard]] int currentHP() const override { return 1; }
  [[nodiscard]] int maxHP() const override { return 1; }
  [[nodiscard]] int fleeRatio() const override { return 0; }
  [[nodiscard]] int attackRatio() const override { return 0; }
  [[nodiscard]] int score() const override { return 0; }
  [[nodiscard]] int money() const override { return 0; }
  [[nodiscard]] std::string describe() const override { return ""; }
  [[nodiscard]] bool isbird() const override { return false; }
  [[nodiscard]] std::string prefabName() const override { return "Deer"; }
  // Clearing alive is enough to make the animal count as dead; its hit points stay at 1 and play
  // no part.
  [[nodiscard]] AnimalState state() const override { return alive ? AnimalState::wander : AnimalState::die; }
  bool alive = true;
};

}  // namespace

// One goal and the three marker texts expected for it, from the lowest marker to the highest.
struct GoalCase {
  int sumAttack;
  const char* labels[3];
};

class GoalLabelTest : public UiTest, public ::testing::WithParamInterface<GoalCase> {};

TEST_P(GoalLabelTest, MarkersShowTheMoneyOfTheirShareRoundedToEven) {
  const GoalCase& c = GetParam();
  BattlePanel* panel = OpenBattle(c.sumAttack);
  ASSERT_NE(panel, nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(MarkerLabel(panel, i), c.labels[i]) << "marker " << i;
}

// The labels are 40, 60 and 80 percent of the goal, rounded to whole numbers. For 57 that is 22.8,
// 34.2 and 45.6, shown as 23, 34 and 46; for 1 it is 0.4, 0.6 and 0.8, shown as 0, 1 and 1.
INSTANTIATE_TEST_SUITE_P(Goals, GoalLabelTest,
                         ::testing::Values(GoalCase{57, {"23", "34", "46"}}, GoalCase{115, {"46", "69", "92"}},
                                           GoalCase{0, {"0", "0", "0"}}, GoalCase{1, {"0", "1", "1"}}));

TEST_F(UiTest, StarsLightAsTheBarPassesEachThresholdAndOnlyTheThirdStartsTheSuccessOnce) {
  BattlePanel* panel = OpenBattle(100);
  gm->SetBulletNumber(10);
  // 35 of 100 settles at a fill of 0.35, just short of the first threshold of 0.4, so no star may
  // be lit yet.
  gm->SetNowScore(35);
  Advance(1.2);
  ASSERT_NEAR(panel->image_Score.Get()->fillAmount(), 0.35f, 1e-4);
  EXPECT_EQ(gm->nowStar, 0);
  // 85 of 100 lies above all three thresholds, so the moving bar crosses them one after another
  // within the 90 frames (1.5 s) that follow.
  gm->SetNowScore(85);
  const float thresholds[3] = {0.4f, 0.6f, 0.8f};
  int successBefore = 0;
  for (int frame = 0; frame < 90; ++frame) {
    // The check of a frame sees the fill the tweens left at the end of the one before.
    const float seen = panel->image_Score.Get()->fillAmount();
    Step();
    int expected = 0;
    // The comparison is strict: a fill of 0.65 expects two stars, and a fill of exactly 0.6 still
    // expects one.
    for (float t : thresholds) expected += seen > t ? 1 : 0;
    ASSERT_EQ(gm->nowStar, expected) << "frame " << frame << " fill " << seen;
    // Keeps the count from the last frame that expects fewer than three stars. A success started
    // by the first or second star would show up here as more than 0.
    if (expected < 3) successBefore = Enters(UIPanelType::SuccessPanel);
  }
  EXPECT_EQ(successBefore, 0) << "the first two stars start nothing";
  Advance(2.0);
  EXPECT_EQ(Enters(UIPanelType::SuccessPanel), 1);
  EXPECT_EQ(gm->gameState, GameState::Success);
  EXPECT_TRUE(panel->gameObject_FinishTween.Get()->activeSelf());
  // Another run of the routine in the same battle does nothing.
  panel->StartCoroutine(panel->waitsuccess());
  Advance(2.0);
  EXPECT_EQ(Enters(UIPanelType::SuccessPanel), 1);
}

// With a goal of 0 the score is divided by 1 instead. Score 0 gives a fill of 0, and score 3 gives
// 3, which is held at 1.0 and passes every threshold at once, hence three stars.
TEST_F(UiTest, GoalOfZeroFillsTheBarAsIfItWereOne) {
  BattlePanel* panel = OpenBattle(0);
  gm->SetBulletNumber(5);
  gm->SetNowScore(0);
  Advance(1.2);
  EXPECT_EQ(panel->image_Score.Get()->fillAmount(), 0.0f);
  EXPECT_FALSE(gm->cantMoveScreen) << "no score, no goal met";
  gm->SetNowScore(3);
  Advance(1.2);
  EXPECT_EQ(panel->image_Score.Get()->fillAmount(), 1.0f);
  EXPECT_EQ(gm->nowStar, 3);
  EXPECT_EQ(MarkerLabel(panel, 2), "0") << "the labels keep the real goal";
}

// One way of running dry. starsBefore is written to the star count before the last bullet goes,
// dieMeanwhile turns the state to Die while the failure is still pending, and the last two fields
// are the outcome expected.
struct EmptyCase {
  const char* name;
  int starsBefore;
  bool dieMeanwhile;
  int failPanels;
  GameState finalState;
};

class OutOfBulletsTest : public UiTest, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(OutOfBulletsTest, EmptyCounterOpensTheFailurePanelOnceUnlessWonOrStruck) {
  const EmptyCase& c = GetParam();
  OpenBattle(100);
  gm->SetBulletNumber(3);
  // The panel has to see a loaded counter before the empty one, because only the change from
  // loaded to empty starts a failure.
  Step(2);
  gm->nowStar = c.starsBefore;
  gm->SetBulletNumber(0);
  Step();
  if (c.dieMeanwhile) {
    // The failure must still be pending after these 1.6 s. If the panel opened sooner, the struck
    // case would count one panel instead of none. When the wait ends, the state Die has to stop
    // it.
    Advance(1.6);
    gm->gameState = GameState::Die;
  }
  Advance(4.0);
  EXPECT_EQ(Enters(UIPanelType::FailPanel), c.failPanels);
  EXPECT_EQ(gm->gameState, c.finalState);
}

// The last argument turns each case's name into the suffix of its test name, so names must be
// unique and made of letters and digits only.
INSTANTIATE_TEST_SUITE_P(Cases, OutOfBulletsTest,
                         ::testing::Values(EmptyCase{"plain", 0, false, 1, GameState::Fail},
                                           EmptyCase{"afterThreeStars", 3, false, 0, GameState::Battle},
                                           EmptyCase{"struckMeanwhile", 0, true, 0, GameState::Die}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, EmptyCounterReArmsOnlyWhenBulletsComeBack) {
  OpenBattle(100);
  gm->SetBulletNumber(2);
  Step(2);
  gm->SetBulletNumber(0);
  Advance(4.0);
  ASSERT_EQ(Enters(UIPanelType::FailPanel), 1);
  // A second full wait with the counter still at 0 shows that emptiness alone, frame after frame,
  // does not start another failure.
  Advance(4.0);
  EXPECT_EQ(Enters(UIPanelType::FailPanel), 1) << "still empty: not opened again";
  // A revive gives bullets back; running dry again fails again.
  UIManager::Instance()->PopPanel("FailPanel(Clone)");
  // The first failure left the state at Fail, so the battle has to be resumed by hand before the
  // refill can lead to a second one. The count of 2 at the end includes the first panel.
  gm->gameState = GameState::Battle;
  gm->SetBulletNumber(4);
  Step(2);
  gm->SetBulletNumber(0);
  Advance(4.0);
  EXPECT_EQ(Enters(UIPanelType::FailPanel), 2);
}

// The weapon in hand decides what an empty counter means. With this one equipped the battle simply
// goes on, while the same steps without it end in Fail.
TEST_F(UiTest, RocketLauncherRunningDrySwitchesBackInsteadOfFailing) {
  MyWeaponData rocket;
  rocket.name = "SR100";
  rocket.bulletCount = 1;
  GameObject* gun = GameObject::Create("Gun");
  auto* weapon = gun->AddComponent<StubWeapon>();
  weapon->row = &rocket;
  gm->nowWeapon = weapon;
  SaveData::Instance().nowSelectWeapon = 0;
  OpenBattle(100);
  gm->SetBulletNumber(1);
  Step(2);
  gm->SetBulletNumber(0);
  // An ordinary weapon has already failed within this wait in the tests above, so a count of zero
  // comes from the weapon and not from looking too early.
  Advance(4.0);
  EXPECT_EQ(Enters(UIPanelType::FailPanel), 0);
  EXPECT_EQ(gm->gameState, GameState::Battle);
}

struct VoiceCase {
  int score;
  AudioType sound;
};

// ScoreSound is called on the class itself and needs neither panel nor scene, so this fixture does
// without UiTest.
class VoiceLineTest : public ::testing::TestWithParam<VoiceCase> {};

TEST_P(VoiceLineTest, KillWorthPlaysItsLine) {
  EXPECT_EQ(BattlePanel::ScoreSound(GetParam().score), static_cast<int>(GetParam().sound));
}

// The pairs 10 and 11, 20 and 21, 50 and 51 sit on both sides of a change of line. The value 9999
// shows that large scores stay on the last line instead of running past it.
INSTANTIATE_TEST_SUITE_P(Scores, VoiceLineTest,
                         ::testing::Values(VoiceCase{1, AudioType::VO_1}, VoiceCase{7, AudioType::VO_7},
                                           VoiceCase{10, AudioType::VO_10}, VoiceCase{11, AudioType::VO_g1},
                                           VoiceCase{12, AudioType::VO_g1}, VoiceCase{20, AudioType::VO_g1},
                                           VoiceCase{21, AudioType::VO_g2}, VoiceCase{40, AudioType::VO_g3},
                                           VoiceCase{50, AudioType::VO_g4}, VoiceCase{51, AudioType::VO_g5},
                                           VoiceCase{9999, AudioType::VO_g5}));

TEST_F(UiTest, MoneyBadgeAddsTheScoreAndIgnoresNothing) {
  BattlePanel* panel = OpenBattle(100);
  // Neither a zero nor a negative amount may move the score: a sum that took the -5 would stand at
  // -5 here, and at 7 after the next broadcast.
  EventCenter::Broadcast(EventTypeEnum::AddScore, 0);
  EventCenter::Broadcast(EventTypeEnum::AddScore, -5);
  EXPECT_EQ(gm->NowScore(), 0);
  EventCenter::Broadcast(EventTypeEnum::AddScore, 12);
  EXPECT_EQ(gm->NowScore(), 12);
  EXPECT_EQ(panel->image_AddScore.Get()->GetComponentInChildren<engine::Text>()->text(), "+12");
  // By now the badge has faded out and left the screen. Its resting place is 960 + 150 = 1110,
  // measured from the centre.
  Advance(1.3);
  auto* rt = dynamic_cast<engine::RectTransform*>(panel->image_AddScore.Get()->transform());
  EXPECT_EQ(rt->anchoredPosition().x, static_cast<float>(1920 / 2 + 150)) << "parked right of the screen";
  EXPECT_NEAR(panel->image_AddScore.Get()->color.a, 0.0f, 1e-4);
}

// Both kills share one strip object, so the second has to cancel the first one's ending. The first
// strip starts at 0 s and the second at 1 s. An ending left over from the first would hide the
// strip about 2 s into the second.
TEST_F(UiTest, SecondKillReplacesTheStripAndTheViewUnlocksWhenItEnds) {
  BattlePanel* panel = OpenBattle(100);
  gm->SetBulletNumber(5);
  Step(2);
  ASSERT_TRUE(wave->OnDeathEvent);
  Transform* strip = panel->pointTxt.Get()->transform()->parent();
  wave->OnDeathEvent(7);
  Advance(1.0);
  EXPECT_EQ(panel->pointTxt.Get()->text(), "+7");
  // Locked by hand, so that the unlock at the end of the strip can be seen.
  gm->cantMoveScreen = true;
  wave->OnDeathEvent(25);
  EXPECT_EQ(panel->pointTxt.Get()->text(), "+25");
  EXPECT_EQ(strip->localPosition().x, 700.0f) << "the new strip starts over at once";
  // 2.9 s and then 0.2 s bracket the end of the second strip: still shown at 2.9 s after its kill,
  // gone at 3.1 s.
  Advance(2.9);
  EXPECT_TRUE(strip->gameObject()->activeSelf()) << "the first strip's end does not hide the second";
  EXPECT_TRUE(gm->cantMoveScreen);
  Advance(0.2);
  EXPECT_FALSE(strip->gameObject()->activeSelf());
  EXPECT_FALSE(gm->cantMoveScreen);
}

TEST_F(UiTest, BulletRowFollowsTheCounterAndAddBulletShowsTheBadge) {
  BattlePanel* panel = OpenBattle(100);
  gm->SetBulletNumber(6);
  EXPECT_EQ(panel->bulletContent.Get()->childCount(), 6);
  gm->SetBulletNumber(2);
  // Added icons are counted straight away, but removed ones stay children until the frame ends, so
  // only the shrinking case needs a step before the count.
  Step();
  EXPECT_EQ(panel->bulletContent.Get()->childCount(), 2) << "icons removed at the destroy flush";
  panel->AddBullet(5);
  Step();
  EXPECT_EQ(gm->BulletNumber(), 7);
  EXPECT_EQ(panel->bulletContent.Get()->childCount(), 7);
  EXPECT_EQ(panel->text_AddBullet.Get()->text(), "+5");
  // The badge is fully visible shortly after the bullets are added and has faded out again about
  // 1.5 s after them.
  Advance(0.35);
  EXPECT_NEAR(panel->image_AddBullet.Get()->color.a, 1.0f, 1e-3);
  Advance(1.2);
  EXPECT_NEAR(panel->image_AddBullet.Get()->color.a, 0.0f, 1e-3);
}

TEST_F(UiTest, NightVisionRunsEightSecondsOncePerBattle) {
  auto* night = GameObject::Create("NightCamera")->AddComponent<NightSwitch>();
  BattlePanel* panel = OpenBattle(100);
  engine::Button* button = panel->infraredbtn.Get();
  ASSERT_TRUE(button->interactable());
  button->onClick.Invoke();
  EXPECT_EQ(night->calls, std::vector<std::string>{"night"});
  EXPECT_FALSE(button->interactable());
  // Half of the eight seconds leaves half of the ring; the further 4.1 s end at 8.1 s, just past
  // the switch back to normal.
  Advance(4.0);
  EXPECT_NEAR(panel->infraredTime.Get()->fillAmount(), 0.5f, 0.01f);
  Advance(4.1);
  EXPECT_EQ(panel->infraredTime.Get()->fillAmount(), 0.0f);
  EXPECT_EQ((std::vector<std::string>{"night", "normal"}), night->calls);
  EXPECT_EQ(button->GetComponent<engine::Image>()->sprite(), panel->infraredinactivesprite.Get());
  EXPECT_FALSE(button->interactable()) << "one use per battle";
  // The button and panel pointers from the first opening are used again after the second. This
  // relies on the pop keeping the panel object and on OpenBattle bringing the same one back with
  // its night vision restored.
  UIManager::Instance()->PopPanel("BattlePanel(Clone)");
  OpenBattle(100);
  EXPECT_TRUE(button->interactable());
  EXPECT_EQ(panel->infraredTime.Get()->fillAmount(), 1.0f);
}

TEST_F(UiTest, NoArrowsWithoutAWeaponCamera) {
  // During the arrival there is no weapon yet.
  GameObject* go = GameObject::Create("FarRight", wave->transform());
  // The same spot earns an arrow in the next test, so the empty list here is due to the missing
  // weapon and not to the animal's position.
  go->transform()->SetPosition({200, 0, 20});
  go->AddComponent<StandInAnimal>();
  BattlePanel* panel = OpenBattle(100);
  Step(3);
  EXPECT_TRUE(panel->arrowlist.empty());
}

TEST_F(UiTest, ArrowsPointAtLivingAnimalsOutsideTheWeaponsView) {
  GameObject* camGo = GameObject::Create("GunCamera");
  auto* cam = camGo->AddComponent<engine::Camera>();
  // Half of 60 degrees at a depth of 20 reaches about 11.5 units from the centre line (20 * tan
  // 30), so an animal at x = 0 is in view and one at 200 or -200 is far outside.
  cam->fieldOfView = 60;
  auto* weapon = GameObject::Create("Gun")->AddComponent<StubWeapon>();
  weapon->camera = camGo->transform();
  gm->nowWeapon = weapon;
  auto animal = [this](const char* name, engine::Vector3 at) {
    GameObject* go = GameObject::Create(name, wave->transform());
    go->transform()->SetPosition(at);
    return go->AddComponent<StandInAnimal>();
  };
  animal("InView", {0, 0, 20});
  animal("FarRight", {200, 0, 20});
  animal("FarLeft", {-200, 0, 20});
  // Stands exactly where the living FarRight stands, so only its state can keep it from getting an
  // arrow.
  StandInAnimal* dead = animal("DeadRight", {200, 0, 20});
  dead->alive = false;
  BattlePanel* panel = OpenBattle(100);
  Step();
  std::vector<GameObject*> shown;
  for (auto& h : panel->arrowlist) {
    if (h.Get() && h.Get()->activeSelf()) shown.push_back(h.Get());
  }
  // The animal in view takes a hidden arrow and leaves it hidden, so the next one reuses it.
  ASSERT_EQ(panel->arrowlist.size(), 2u);
  ASSERT_EQ(shown.size(), 2u) << "none for the animal in view";
  // The edge is half the reference width less a margin, then scaled: (960 - minwidth) * widthsize.
  const float halfWidth = panel->widthsize * (1920.0f / 2 - panel->minwidth);
  int right = 0, left = 0;
  for (GameObject* a : shown) {
    const engine::Vector3 p = a->transform()->localPosition();
    // The turn sits on the first child while the arrow object itself carries the position, so the
    // two are read from different transforms.
    const float yaw = a->transform()->GetChild(0)->localEulerAngles().y;
    EXPECT_NEAR(std::fabs(p.x), halfWidth, 0.5f) << "held at the screen edge";
    EXPECT_NEAR(p.y, 0.0f, 0.5f);
    if (p.x > 0) {
      ++right;
      EXPECT_NEAR(yaw, 0.0f, 0.01f);
    } else {
      ++left;
      EXPECT_NEAR(yaw, 180.0f, 0.01f) << "turned to point left";
    }
  }
  EXPECT_EQ(right, 1);
  EXPECT_EQ(left, 1);
  // The back button leaves the battle: no arrows from then on.
  panel->isbool = false;
  Step();
  for (auto& h : panel->arrowlist) EXPECT_FALSE(h.Get()->activeSelf());
}

TEST_F(UiTest, BackButtonClosesTheDisplayAndLeavesTheBattle) {
  BattlePanel* panel = OpenBattle(100);
  // The back button is checked only after the start animation, which has to make it visible first.
  panel->WinDoScale();
  Step();
  ASSERT_TRUE(panel->btn_Back.Get()->gameObject()->activeSelf());
  panel->btn_Back.Get()->onClick.Invoke();
  EXPECT_TRUE(UIManager::Instance()->stack().empty());
  EXPECT_FALSE(panel->isbool);
}

TEST_F(UiTest, TaskModeSwapsTheMarkersForTaskStarsAndCallsTheHunt) {
  // The task settings must be in place before the panel opens, because it chooses between markers
  // and task stars while opening.
  wave->IsTask = true;
  wave->TaskMaxNumber = 3;
  BattlePanel* panel = OpenBattle(100);
  EXPECT_FLOAT_EQ(panel->xing3, 0.99f);
  EXPECT_TRUE(panel->TaskImg1.Get()->activeSelf());
  EXPECT_FALSE(panel->list_Goal[0].Get()->gameObject()->activeSelf());
  EXPECT_EQ(panel->jingimg2.Get()->sprite(), panel->jing.Get());
  gm->SetBulletNumber(5);
  // The count alone lights nothing here: SetGoalStar starts the star's flight, and the star is lit
  // once that flight has ended, within the 2 s.
  wave->TaskNumber = 1;
  panel->SetGoalStar();
  Advance(2.0);
  EXPECT_EQ(gm->nowStar, 1);
  EXPECT_EQ(panel->jingimg1.Get()->sprite(), panel->xing.Get()) << "the first task star lit after its flight";
  panel->WinDoScale();
  // The task text is present 2.05 s after the start animation begins and has to be gone 3.1 s
  // later.
  Advance(2.05);
  EXPECT_NE(panel->transform()->Find("TaskText(Clone)"), nullptr);
  Advance(3.1);
  EXPECT_EQ(panel->transform()->Find("TaskText(Clone)"), nullptr) << "gone after 3 s";
}

TEST_F(UiTest, StartAnimationShowsTheHeaderOfTheLevelType) {
  struct Case {
    LevelType type;
    bool head1, head2, lastTime;
  };
  // The first header belongs to every type here except target, which has the second, and the
  // remaining time is shown for special alone.
  for (const Case& c : {Case{LevelType::plain, true, false, false}, Case{LevelType::special, true, false, true},
                        Case{LevelType::target, false, true, false}, Case{LevelType::ground, true, false, false}}) {
    // The type is set before each opening. The panel is popped at the end of every round, so a
    // header left on by the previous type would fail the check that follows the opening.
    GameManager::SetLeveltype(c.type);
    BattlePanel* panel = OpenBattle(100);
    EXPECT_FALSE(panel->head1.Get()->activeSelf());
    panel->WinDoScale();
    EXPECT_EQ(panel->head1.Get()->activeSelf(), c.head1) << LevelTypeName(c.type);
    EXPECT_EQ(panel->head2.Get()->activeSelf(), c.head2) << LevelTypeName(c.type);
    EXPECT_EQ(panel->LastTime.Get()->gameObject()->activeSelf(), c.lastTime) << LevelTypeName(c.type);
    EXPECT_TRUE(panel->bulletContent.Get()->gameObject()->activeSelf());
    Advance(2.1);
    EXPECT_EQ(panel->go.Get()->localScale().x, 0.0f) << "ready and go shown one after the other, then gone";
    UIManager::Instance()->PopPanel("BattlePanel(Clone)");
  }
}
