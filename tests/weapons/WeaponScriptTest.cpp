/*
 * Drives one weapon at a time through press, hold and release on the fixture's battle ground and
 * checks the animator state, the bullets made, the bullets paid for, the crosshair's target and
 * the sound names. Most tests bring a weapon up by id, turn the view and then step frames, because
 * firing and animation play out over frames. The battle's bullet number and the pool's children
 * are checked separately, since one shot can make several bullets and cost one.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "WeaponFixture.h"
#include "animals/GroundAniBase2.h"
#include "animals/IShowBloodUI.h"
#include "engine/physics/Collider.h"
#include "weapons/EWeaponName.h"

using engine::Vector3;

namespace {

TEST_F(WeaponTest, ReleaseBeforeTheRaiseHasEndedReversesItAndFiresNothing) {
  WeaponScript* w = BringUp(1);
  Aim(Sky());
  Press();
  Step(6);  // 0.1 s of a 0.3 s raise
  ASSERT_EQ(State(w), "Aim");
  // Read before the release, because the expected start of Back depends on it: a third of the way
  // up gives t = 0.33, so Back should begin near 0.67.
  const float t = w->animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
  ASSERT_LT(t, 1.0f);
  Release();
  Step();
  EXPECT_EQ(State(w), "Back");
  // Played from the mirrored point (then one frame of it).
  EXPECT_NEAR(w->animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f - t, 0.1f);
  EXPECT_EQ(game->BulletNumber(), 10);
  // Inactive children count too, so a bullet made and switched off again would still show here.
  EXPECT_EQ(MadeBullets(), 0);
}

// One shot is fired from a counter of 10, and expected is what is left. The name becomes part of
// the test's name, so it must be unique and hold no spaces.
struct CostCase {
  const char* name;
  int bulletuse;
  bool infinite;
  int expected;
};

class ShotCostTest : public WeaponTest, public ::testing::WithParamInterface<CostCase> {};

TEST_P(ShotCostTest, OneReleaseCostsTheLevelsBulletUse) {
  const CostCase& c = GetParam();
  WeaponScript* w = BringUp(1);
  // This is static and outlives the test; SetUp puts it back to 1 for the next one.
  GameManager::bulletuse = c.bulletuse;
  game->InfinitiAmmo = c.infinite;
  std::vector<std::pair<int, int>> texts;
  auto key = CallBack<int, int>(std::function<void(int, int)>([&](int now, int sum) { texts.emplace_back(now, sum); }),
                                static_cast<const void*>(this));
  EventCenter::AddListener(EventTypeEnum::Text_BulletNumByString, key);
  Aim(Sky());
  Shoot();
  EXPECT_EQ(game->BulletNumber(), c.expected);
  // The shot that costs nothing still makes its bullet.
  EXPECT_EQ(MadeBullets(), 1);
  ASSERT_FALSE(texts.empty());
  // Only the last text is compared, so earlier refreshes do not matter.
  EXPECT_EQ(texts.back(), std::make_pair(c.expected, w->mData.bulletCount));
  EventCenter::RemoveListener(EventTypeEnum::Text_BulletNumByString, key);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShotCostTest,
                         ::testing::Values(CostCase{"plain", 1, false, 9}, CostCase{"target", 0, false, 10},
                                           CostCase{"infinite", 1, true, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponTest, AnEmptyCounterLowersTheWeaponAndStillRefreshesTheBulletText) {
  WeaponScript* w = BringUp(1, 0);
  int texts = 0;
  auto key = CallBack<int, int>(std::function<void(int, int)>([&](int, int) { ++texts; }), static_cast<const void*>(this));
  // Listening starts after BringUp has set the counter, so the single text expected below belongs
  // to the empty shot.
  EventCenter::AddListener(EventTypeEnum::Text_BulletNumByString, key);
  Aim(Sky());
  Shoot();
  Step(2);
  EXPECT_EQ(MadeBullets(), 0);
  EXPECT_FALSE(w->animator->GetBool("Aim"));
  EXPECT_EQ(State(w), "Back");
  EXPECT_EQ(texts, 1);
  EXPECT_EQ(w->BulletNum, w->mData.bulletCount);
  // The callback refers to the local counter, so it comes off before that goes out of scope.
  EventCenter::RemoveListener(EventTypeEnum::Text_BulletNumByString, key);
}

TEST_F(WeaponTest, AnSmgBurstOfAutoFireNumBulletsCostsOneBulletUse) {
  WeaponScript* w = BringUp(7);  // typed SMG
  ASSERT_EQ(w->weaponType, WeaponType::SMG);
  ASSERT_EQ(w->autoFireNum, 3);
  Aim(Sky());
  Shoot();
  EXPECT_TRUE(w->isAutoFireing);
  Advance(0.3);
  EXPECT_FALSE(w->isAutoFireing);
  // Three bullets leave for one release, yet the counter only drops from 10 to 9.
  EXPECT_EQ(MadeBullets(), 3);
  EXPECT_EQ(game->BulletNumber(), 9);
  EXPECT_TRUE(Logged("Shoot"));
}

TEST_F(WeaponTest, AShotgunMakesOnePelletPerSpawnPointOnePerFrame) {
  WeaponScript* w = BringUp(5);
  ASSERT_EQ(w->weaponType, WeaponType::ShotGun);
  const int n = static_cast<int>(w->shotGunBulletPosList.size());
  ASSERT_EQ(n, 6);
  Aim(Sky());
  // Written out instead of calling Shoot, which steps a frame after the release and would hide the
  // first pellet's frame from the count.
  Press();
  Advance(0.5);
  Release();
  std::vector<int> perFrame;
  for (int i = 0; i < n + 2; ++i) {
    Step();
    perFrame.push_back(LiveBullets());
  }
  std::vector<int> expected;
  // With six spawn points the eight frames should read 1, 2, 3, 4, 5, 6, 6, 6; the two extra
  // frames show that no seventh pellet follows.
  for (int i = 0; i < n + 2; ++i) expected.push_back(std::min(i + 1, n));
  EXPECT_EQ(perFrame, expected);
  EXPECT_EQ(game->BulletNumber(), 9);
  // The first pellet keeps its rotation; the others are tilted within the bounds.
  for (int i = 1; i < n; ++i) {
    const Vector3 e = w->shotGunBulletPosList[static_cast<size_t>(i)]->localEulerAngles();
    for (float a : {e.x, e.y}) EXPECT_LE(std::abs(CameraControl::ClampAngle(a)), 2.0f + 1e-3f);
  }
}

TEST_F(WeaponTest, AimingAtNothingGivesAFarPointAlongTheRayAndNoCollider) {
  WeaponScript* w = BringUp(1);
  Aim(Sky());
  Step();
  EXPECT_EQ(w->HitCollider(), nullptr);
  const Vector3 p = w->AimPoint();
  // The expected point is the direction times 10000, without the ray's origin added.
  EXPECT_NEAR((p - w->ray.direction * 10000.0f).magnitude(), 0.0f, 1e-2f);
}

TEST_F(WeaponTest, TheCrossHairOpensTheHealthBarAndLeavesAChargersOpenWhenItMovesAway) {
  WeaponScript* w = BringUp(1);
  auto* moose = Spawn<GroundAniBase2>("Moose", Vector3(0, 0, 0));
  Step();
  auto* bar = moose->bloodUI.Get();
  ASSERT_NE(bar, nullptr);
  Aim(moose->gameObject()->GetComponent<engine::Collider>()->bounds().center);
  Step(2);
  ASSERT_NE(w->HitCollider(), nullptr);
  // The collider hit may be a child such as the head, so its root is compared.
  EXPECT_EQ(w->HitCollider()->transform()->root(), moose->transform()) << w->HitCollider()->gameObject()->name();
  EXPECT_EQ(w->lasthitc.Get(), dynamic_cast<engine::Component*>(moose->gameObject()->GetComponent<IShowBloodUI>()));
  EXPECT_NE(game->TargetEnemyInfo(), nullptr);
  // Changed while the crosshair is still on the moose, so that looking away meets an animal
  // already charging.
  ASSERT_TRUE(moose->ChangeState(AnimalState::runtoattack));
  Aim(Sky());
  Step(2);
  EXPECT_EQ(w->lasthitc.Get(), nullptr);
  EXPECT_EQ(game->TargetEnemyInfo(), nullptr);
  EXPECT_TRUE(bar->gameObject()->activeSelf()) << "a charging animal keeps its health bar";
}

TEST_F(WeaponTest, SoundsAreChosenByWeaponNameAndSuffix) {
  EXPECT_EQ(WeaponSoundName(0, 0), "SR01");
  EXPECT_EQ(WeaponSoundName(3, 1), "SR04_换弹");
  EXPECT_EQ(WeaponSoundName(8, 2), "ShotGun04_上膛");
  EXPECT_EQ(WeaponSoundName(1, 3), "SR02_瞄准");
  EXPECT_EQ(WeaponSoundName(10, 0), "");  // the rocket launcher has no weapon name
  WeaponScript* w = BringUp(10);
  // Drops the error lines gathered while the weapon was brought up.
  errorLines.clear();
  w->PlayWeaponFireAudio(1);
  EXPECT_TRUE(Logged("has no sound")) << "a weapon without a name is a data error, reported";
}

}  // namespace
