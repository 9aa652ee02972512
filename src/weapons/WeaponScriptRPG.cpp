/*
 * Replaces the weapon's frame step with one that launches a rocket from fireposition. FrameStep
 * keeps the base order of cast, reload check, scope and then the shot on release, and uses the
 * base class's helpers for aiming and ammunition. The ShotGun branch still fires through the
 * inherited ShotGunFire.
 */
#include "weapons/WeaponScriptRPG.h"

#include "battle/GameManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "weapons/RPG_Bullet.h"

void WeaponScriptRPG::FrameStep() {
  // AimShoot2 keeps the scope down but, unlike AimShoot, does not blank the target display.
  const bool shooting = InState("AimShoot") || InState("AimShoot2");
  CastAndTarget(InState("AimShoot"));
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->cantMoveScreen) return;
  AnimationCheck();
  const bool wanted = engine::Input::GetMouseButton(0) && !isReloading && !shooting && InBattle();
  SetScope(wanted, kArcLayerMask);
  if (!engine::Input::GetMouseButtonUp(0)) return;
  if (InState("Aim") && ReleaseCharge()) {
    switch (weaponType) {
      case WeaponType::Pistol:
      case WeaponType::SR: {
        if (engine::Animator* a = animator.Get()) a->Play("AimShoot", 0);
        if (engine::ParticleSystem* ps = fireParticle.Get()) ps->Play();
        engine::Transform* muzzle = fireposition.Get();
        engine::GameObject* templ = item_bullet.Get();
        if (muzzle && templ) {
          // The rocket takes its pose from the muzzle and is handed the weapon's row, not an aim
          // point as SpawnBullet does. Without a BulletPool it is still launched, just not
          // parented there.
          engine::GameObject* rocket = engine::Object::Instantiate(templ, muzzle->position(), muzzle->rotation());
          if (engine::Transform* pool = BulletPool()) rocket->transform()->SetParent(pool, true);
          rocket->SetActive(true);
          if (auto* r = rocket->GetComponent<RPG_Bullet>()) r->setdata(mData);
        }
        break;
      }
      case WeaponType::ShotGun:
        if (engine::Animator* a = animator.Get()) a->Play("AimShoot", 0);
        if (engine::ParticleSystem* ps = fireParticle.Get()) ps->Play();
        StartCoroutine(ShotGunFire());
        break;
      case WeaponType::SMG: break;  // the counter is already charged; this type fires nothing here
    }
  }
  BroadcastBulletText();
}

void WeaponScriptRPG::Reflect(engine::Reflector& r) {
  WeaponScript::Reflect(r);
  r.Field("fireposition", fireposition);
}
