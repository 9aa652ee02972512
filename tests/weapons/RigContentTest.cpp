#include <string>

#include "WeaponFixture.h"
#include "content/weapons/WeaponPoseDriver.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Resources.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "services/AudioType.h"
#include "weapons/EWeaponName.h"
#include "weapons/WeaponScriptRPG.h"

namespace {

// Every row of the weapon table has a rig whose animator has the states the weapon plays, whose
// sound events name clips that exist for that weapon, and whose pose really moves.
TEST_F(WeaponTest, EveryWeaponRowHasARigWithItsStatesSoundsAndPose) {
  for (const MyWeaponData& row : MyData::myweapondatas()) {
    SCOPED_TRACE(row.prefab_name);
    engine::GameObject* prefab = engine::Resources::LoadPrefab(std::string(GameManager::kWeaponFolder) + row.prefab_name);
    ASSERT_NE(prefab, nullptr);
    auto* weapon = prefab->GetComponentInChildren<WeaponScript>(true);
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(dynamic_cast<WeaponScriptRPG*>(weapon) != nullptr, row.prefab_name == "SR100");
    EXPECT_NE(prefab->GetComponent<CameraControl>(), nullptr);
    ASSERT_NE(weapon->gunCamera.Get(), nullptr);
    EXPECT_EQ(weapon->gunCamera->gameObject()->tag(), "MainCamera");
    EXPECT_EQ(prefab->transform()->Find("Arms/GunCamera"), weapon->gunCamera->transform());
    EXPECT_NE(weapon->SRCamera.Get(), nullptr);
    EXPECT_NE(weapon->_canvas.Get(), nullptr);
    EXPECT_NE(weapon->fireParticle.Get(), nullptr);
    EXPECT_NE(weapon->item_bullet.Get(), nullptr);
    if (row.Type == "ShotGun") {
      EXPECT_GE(weapon->shotGunBulletPosList.size(), 6u);
    }
    if (row.Type == "SMG") {
      EXPECT_GE(weapon->autoFireNum, 3);
    }

    // A template has not woken: its animator is the one on the weapon object.
    auto* animator = weapon->gameObject()->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    engine::AnimatorController* c = animator->controller();
    ASSERT_NE(c, nullptr);
    for (const char* state : {"Aim", "AimShoot", "Back", "Reload", "Reload 0"}) EXPECT_GE(c->FindState(state), 0) << state;
    int events = 0;
    for (const engine::AnimatorState& s : c->states()) {
      for (const engine::AnimationEvent& e : s.events) {
        ASSERT_EQ(e.functionName, "PlayWeaponAudioSource");
        const std::string clip = WeaponSoundName(row.id, std::stoi(e.parameter));
        EXPECT_TRUE(AudioTypeFromName(clip).has_value()) << clip;
        EXPECT_TRUE(engine::Resources::FindFile("Audio/" + clip, {".wav"}).has_value()) << clip;
        ++events;
      }
    }
    // The launcher has no weapon name: nothing may look its sounds up.
    if (row.prefab_name == "SR100") {
      EXPECT_EQ(events, 0);
      EXPECT_GE(c->FindState("AimShoot2"), 0);
    } else {
      EXPECT_GE(events, 2);
    }
  }
}

TEST_F(WeaponTest, TheRaiseCarriesTheGunFromTheHipOntoTheSight) {
  WeaponScript* w = BringUp(0);
  auto* pose = w->gameObject()->GetComponent<content::weapons::WeaponPoseDriver>();
  ASSERT_NE(pose, nullptr);
  engine::Transform* gun = pose->gun.Get();
  Aim(Sky());
  Step();
  const engine::Vector3 hip = gun->localPosition();
  EXPECT_NEAR((hip - pose->hipPosition).magnitude(), 0.0f, 0.01f);
  Press();
  Advance(0.5);
  EXPECT_NEAR((gun->localPosition() - pose->aimPosition).magnitude(), 0.0f, 1e-3f);
  // On the sight the red dot sits on the view axis.
  const engine::Vector3 dot = w->gunCamera->WorldToScreenPoint(w->redpoint->position());
  EXPECT_NEAR(dot.x, 640.0f, 2.0f);
  EXPECT_NEAR(dot.y, 360.0f, 2.0f);
  Release();
  Step(3);
  EXPECT_EQ(State(w), "AimShoot");
  EXPECT_LT(gun->localPosition().z, pose->aimPosition.z) << "the recoil pushes the gun back";
}

}  // namespace
