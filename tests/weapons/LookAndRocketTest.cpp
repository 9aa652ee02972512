/*
 * Checks the look control (drag, limits, edge drift, sensitivity), the night-vision switch and the
 * rocket launcher with its aiming arc. The look tests set speeds or rotations directly, feed
 * pointer events to the input system, step frames and read the view back: yaw sits on the look
 * object, pitch on its arms. The pointer has to be down during the measured frame, since a release
 * stops the turning. Night vision reaches the animals through the wave manager's children and dims
 * its main light, while the rocket tests compare hit points before and after a blast.
 */
#include <cmath>
#include <string>

#include "WeaponFixture.h"
#include "animals/GroundAniBase2.h"
#include "animals/IEnemyInfo.h"
#include "animals/INightVisionMode.h"
#include "battle/PropBase.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/AnalogTV.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WhiteBalance.h"
#include "profile/SaveData.h"
#include "weapons/CameraNightVisionManager.h"
#include "weapons/Parabola.h"
#include "weapons/WeaponScriptRPG.h"

using engine::Vector3;

namespace {

// A listed animal's night-vision switch, counted.
class NightAnimal final : public engine::MonoBehaviour, public INightVisionMode, public IEnemyInfo {
 public:
  [[nodiscard]] int id() const override { return 0; }
  [[nodiscard]] std::string chineseName() const override { return {}; }
  [[nodiscard]] std::string englishName() const override { return {}; }
  [[nodiscard]] int currentHP() const override { return 1; }
  [[nodiscard]] int maxHP() const override { return 1; }
  [[nodiscard]] int fleeRatio() const override { return 0; }
  [[nodiscard]] int attackRatio() const override { return 0; }
  [[nodiscard]] int score() const override { return 0; }
  [[nodiscard]] int money() const override { return 0; }
  [[nodiscard]] std::string describe() const override { return {}; }
  [[nodiscard]] bool isbird() const override { return false; }
  [[nodiscard]] std::string prefabName() const override { return {}; }
  [[nodiscard]] AnimalState state() const override { return AnimalState::wander; }
  [[nodiscard]] engine::Material* normalmat() const override { return nullptr; }
  [[nodiscard]] engine::Material* nightvisionmat() const override { return nullptr; }
  [[nodiscard]] engine::GameObject* body() const override { return gameObject(); }
  // Counts calls and swaps no material, so the test sees how often the manager tells an animal.
  void TurnToNightVisionMode() override { ++night; }
  void TurnToNormalMode() override { ++normal; }
  int night = 0;
  int normal = 0;
};

class CountingProp final : public PropBase {
 public:
  void Behit() override { ++hits; }
  int hits = 0;
};

// Passed through ClampAngle so that a turn below zero reads as a smaller number instead of one
// near 360; the comparisons in the tests depend on that.
float Pitch(CameraControl* look) {
  return CameraControl::ClampAngle(look->arms->transform()->localEulerAngles().x);
}
float Yaw(CameraControl* look) { return CameraControl::ClampAngle(look->transform()->localEulerAngles().y); }

TEST_F(WeaponTest, TheLookStartsThirtyDegreesDownExceptOnGroundLevels) {
  BringUp(1);
  EXPECT_NEAR(Pitch(Look()), 30.0f, 1e-3f);
  // The level type is read when a weapon comes up, so the change shows after the ChangeWeapon that
  // follows.
  GameManager::SetLeveltype(LevelType::ground);
  ASSERT_TRUE(game->ChangeWeapon(2));
  Step();
  EXPECT_NEAR(Pitch(Look()), 0.0f, 1e-3f);
}

TEST_F(WeaponTest, WithRecoverTimeZeroADragNeverTurnsTheView) {
  BringUp(1);
  CameraControl* look = Look();
  // At zero the speed no longer follows the drag and keeps its value, here 0, although the finger
  // travels 200 by 100 pixels.
  look->recoverTime = 0;
  const float yaw = Yaw(look), pitch = Pitch(look);
  auto* in = engine::Input::System();
  in->PointerDown(Centre());
  for (int i = 1; i <= 20; ++i) {
    in->PointerMove(Centre() + engine::Vector2(10.0f * i, 5.0f * i));
    Step();
  }
  in->PointerUp(Centre());
  Step();
  EXPECT_FLOAT_EQ(look->currentXSpeed, 0.0f);
  EXPECT_NEAR(Yaw(look), yaw, 1e-3f);
  EXPECT_NEAR(Pitch(look), pitch, 1e-3f);
}

TEST_F(WeaponTest, APitchPastItsLimitIsPulledJustInsideAndYawHoldsThatFrame) {
  BringUp(1);
  CameraControl* look = Look();
  // Ten degrees beyond the limit of 60. The frame puts the pitch back a hair inside, so that the
  // next frame does not count as past the limit again.
  look->arms->transform()->SetLocalRotation(engine::Quaternion::Euler(70, 0, 0));
  look->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 10, 0));
  look->currentXSpeed = 500;
  auto* in = engine::Input::System();
  in->PointerDown(Centre());
  Step();
  EXPECT_NEAR(Pitch(look), 60.0f - 0.00001f, 1e-3f);
  // A speed of 500 would have turned the view by 0.1 × 500 / 60, about 0.83 degrees, far above the
  // tolerance, so the yaw was really held.
  EXPECT_NEAR(Yaw(look), 10.0f, 1e-3f);
  in->PointerUp(Centre());
}

TEST_F(WeaponTest, AFingerRestingInTheLeftFifthDriftsTheViewLeftUpToTheDriftSpeed) {
  BringUp(1);
  CameraControl* look = Look();
  look->recoverTime = 0.1f;  // the drag speed follows slowly, so the drift builds up
  const float yaw = Yaw(look);
  auto* in = engine::Input::System();
  in->PointerDown(engine::Vector2(50, 360));
  Advance(3.0);
  EXPECT_LT(look->currentXSpeed, -100.0f);
  // The drift grows by 75 per second towards 150 and may overshoot by a frame's growth: 75 / 60 is
  // 1.25, which makes the bound -151.25.
  EXPECT_GE(look->currentXSpeed, -150.0f - 75.0f / 60.0f);
  EXPECT_LT(Yaw(look), yaw - 5.0f);
  in->PointerUp(engine::Vector2(50, 360));
  Step();
  EXPECT_FLOAT_EQ(look->currentXSpeed, 0.0f);
}

TEST_F(WeaponTest, TheSensitivitySettingScalesTheLookRateAndOneKeepsIt) {
  EXPECT_FLOAT_EQ(CameraControl::SensitivityScale(1.0f), 1.0f);
  // The scale runs in a line from 0.25 at zero to 1 at one: 0.5 gives 0.25 + 0.75 × 0.5 = 0.625.
  // Settings above one are clamped, so 7 gives 1.
  EXPECT_FLOAT_EQ(CameraControl::SensitivityScale(0.0f), 0.25f);
  EXPECT_FLOAT_EQ(CameraControl::SensitivityScale(0.5f), 0.625f);
  EXPECT_FLOAT_EQ(CameraControl::SensitivityScale(7.0f), 1.0f);
  BringUp(1);
  CameraControl* look = Look();
  // A level pitch keeps the limit out of play, as a pitch past it would freeze the yaw.
  look->arms->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, 0));
  // Measures one frame of turning at the given setting. Rotation and speed are reset on entry,
  // because the previous call left the view turned and its release stopped the speed.
  auto turn = [&](float setting) {
    SaveData::Instance().SensitivityVolume = setting;
    look->transform()->SetLocalRotation(engine::Quaternion::identity());
    look->currentXSpeed = 600;
    look->recoverTime = 0;  // keep the speed steady
    engine::Input::System()->PointerDown(Centre());
    Step();
    engine::Input::System()->PointerUp(Centre());
    Step();
    return Yaw(look);
  };
  const float full = turn(1.0f);
  const float quarter = turn(0.0f);
  // Rate 0.1 times speed 600 is 60 degrees per second, so one degree in a frame of 1/60 s.
  EXPECT_NEAR(full, 0.1f * 600.0f / 60.0f, 0.02f);
  EXPECT_NEAR(quarter, full * 0.25f, 0.02f);
  // The profile is a shared instance; the value is put back so that later tests turn at the full
  // rate.
  SaveData::Instance().SensitivityVolume = 1.0f;
}

TEST_F(WeaponTest, TheSetOperationsParseNumbersAndKeepTheValueOnBadText) {
  BringUp(1);
  CameraControl* look = Look();
  look->SetMaxXValue("45.5");
  EXPECT_FLOAT_EQ(look->maxXValue, 45.5f);
  // A decimal comma makes the whole text invalid. Reading just the leading 0 would have set the
  // scale to zero and stopped the view from turning.
  look->SetMoveScale("0,2");
  EXPECT_FLOAT_EQ(look->rotSpeedScalar, 0.1f);
  EXPECT_TRUE(Logged("is not a number"));
}

TEST_F(WeaponTest, AimTurnsThroughTheLookControlAndRefusesPointsOutsideTheLimits) {
  WeaponScript* w = BringUp(1);
  float yaw = 0, pitch = 0;
  std::string why;
  const Vector3 target(10, 5, 0);
  ASSERT_TRUE(Look()->LookAtPoint(target, yaw, pitch, why)) << why;
  engine::Transform* eye = w->GunCamera();
  // Measured from the gun camera's own position, since that is the eye that must end up on the
  // target, not the pivot being turned.
  EXPECT_NEAR(Vector3::Angle(eye->forward(), target - eye->position()), 0.0f, 0.2f);
  const float before = Yaw(Look());
  // The refusal comes with a reason and must leave the view where the first call put it.
  EXPECT_FALSE(Look()->LookAtPoint(Vector3(0, 2, -200), yaw, pitch, why));  // behind
  EXPECT_NE(why.find("outside the limits"), std::string::npos);
  EXPECT_NEAR(Yaw(Look()), before, 1e-3f);
}

TEST_F(WeaponTest, NightVisionAddsTheEffectsOnceAndNormalModeRestoresLightAndMaterials) {
  WeaponScript* w = BringUp(1);
  engine::GameObject* animal = engine::GameObject::Create("animal", wave->transform());
  auto* mode = animal->AddComponent<NightAnimal>();
  engine::GameObject* lightObj = engine::GameObject::Create("sun");
  wave->mainLight = lightObj->AddComponent<engine::Light>();
  Step();
  auto* mgr = CameraNightVisionManager::Instance();
  ASSERT_NE(mgr, nullptr);
  // Called twice on purpose: the second call has to find the effects already on the camera instead
  // of adding another pair. The animals are told again, however, hence the count of 2 below.
  mgr->TurnToNightMode();
  mgr->TurnToNightMode();
  engine::GameObject* cam = w->gunCamera->gameObject();
  EXPECT_EQ(cam->GetComponents<engine::AnalogTV>().size(), 1u);
  EXPECT_EQ(cam->GetComponents<engine::WhiteBalance>().size(), 1u);
  EXPECT_TRUE(cam->GetComponent<engine::AnalogTV>()->enabled());
  EXPECT_FLOAT_EQ(wave->mainLight->intensity, 0.5f);
  EXPECT_EQ(mgr->state, CameraNightVisionManager::State::night);
  EXPECT_EQ(mode->night, 2);
  mgr->TurnToNarmal();
  // Switched off, not removed, so a later night mode can turn the same components on again.
  EXPECT_FALSE(cam->GetComponent<engine::AnalogTV>()->enabled());
  EXPECT_FALSE(cam->GetComponent<engine::WhiteBalance>()->enabled());
  EXPECT_FLOAT_EQ(wave->mainLight->intensity, 1.5f);
  EXPECT_EQ(mode->normal, 1);
}

TEST_F(WeaponTest, ARocketHitsEveryAnimalAndPropInItsBlastOnce) {
  WeaponScript* w = BringUp(10);
  ASSERT_NE(dynamic_cast<WeaponScriptRPG*>(w), nullptr);
  // Distances from the target: the bison 15, the crate about 10, the second moose 45. The blast
  // must take in the first two and leave out the last.
  auto* near = Spawn<GroundAniBase2>("Moose", Vector3(0, 0, 40));
  auto* side = Spawn<GroundAniBase2>("Bison", Vector3(15, 0, 40));
  auto* far = Spawn<GroundAniBase2>("Moose", Vector3(45, 0, 40));
  engine::GameObject* box = engine::GameObject::Create("crate");
  box->SetTag("Prop");
  box->transform()->SetPosition(Vector3(-10, 2, 40));
  box->AddComponent<engine::BoxCollider>()->size = Vector3(2, 2, 2);
  auto* prop = box->AddComponent<CountingProp>();
  Step();
  const float n0 = near->hp, s0 = side->hp, f0 = far->hp;
  Aim(Body(near)->bounds().center);
  Step();
  ShootAt(Body(near));
  // About 100 units at 300 per second.
  Advance(0.6);
  // Some 100 units at 300 per second take about 0.33 s, so the rocket has landed well within the
  // 0.6 s. The exact loss shows that the blast counted once per animal, even for the one hit
  // directly.
  EXPECT_FLOAT_EQ(n0 - near->hp, 180.0f);
  EXPECT_FLOAT_EQ(s0 - side->hp, 180.0f);
  EXPECT_FLOAT_EQ(f0, far->hp);
  EXPECT_EQ(prop->hits, 1);
  EXPECT_EQ(game->BulletNumber(), 9);
}

TEST_F(WeaponTest, ALauncherTypedSmgChargesTheCounterAndFiresNothing) {
  WeaponScript* w = BringUp(10);
  // Changes just the type and leaves the launcher script in place. The shot still costs a round,
  // but no bullet is made for it.
  w->weaponType = WeaponType::SMG;
  Aim(Sky());
  Shoot();
  EXPECT_EQ(game->BulletNumber(), 9);
  EXPECT_EQ(MadeBullets(), 0);
}

TEST_F(WeaponTest, TheLaunchersScopeHidesTheArcLayer) {
  WeaponScript* w = BringUp(10);
  Aim(Sky());
  // 8192 is 1 << 13, a single layer bit. It is set before the press, cleared while the scope is up
  // and must return after the release, or the arc would stay hidden.
  EXPECT_NE(w->gunCamera->cullingMask & 8192, 0);
  Press();
  Step(2);
  EXPECT_EQ(w->gunCamera->cullingMask & 8192, 0);
  Release();
  Step(2);
  EXPECT_NE(w->gunCamera->cullingMask & 8192, 0);
}

TEST_F(WeaponTest, TheAimingArcOfALevelLauncherHas85PointsEndingFarBelow) {
  engine::GameObject* go = engine::GameObject::Create("arc");
  auto* arc = go->AddComponent<Parabola>();
  // Called directly, with no frame stepped, on an unrotated object with its default values.
  arc->BuildPoints();
  ASSERT_EQ(arc->m_List.size(), 85u);
  const Vector3 end = arc->m_List.back();
  // 85 points are 84 steps, so 16.8 forward is 0.2 a step on average, while the drop of 46.4 is
  // almost three times the distance flown.
  EXPECT_NEAR(end.z, 16.8f, 0.1f);
  EXPECT_NEAR(end.y, -46.4f, 0.1f);
}

}  // namespace
