/*
 * Turns the current states of two animators into positions for a first-person gun and its moving
 * parts. In LateUpdate the rig animator's state name and progress pick a pose between hip and
 * sight, and the gun animator's "shoot" can add slide travel on top. The result goes to the gun's
 * transform and, by part index, to the posed renderer. Nothing accumulates between frames: each
 * pose starts from the rest values, so Apply may be called at any time.
 */
#include "content/weapons/WeaponPoseDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/PosedMeshRenderer.h"
#include "engine/time/Time.h"

namespace content::weapons {

using engine::Quaternion;
using engine::Vector3;

namespace {

// Smoothstep: at t = 0.25 it gives 0.0625 * 2.5 = 0.156. The clamp lets callers pass progress
// beyond 0..1 and simply hold the end value.
float EaseInOut(float t) {
  t = engine::Mathf::Clamp01(t);
  return t * t * (3.0f - 2.0f * t);
}

// 0 outside [a, d], 1 inside [b, c], smooth in between.
float Plateau(float t, float a, float b, float c, float d) {
  // Testing the outer ends first means a ramp of zero width (a == b or c == d) is never divided
  // by.
  if (t <= a || t >= d) return 0.0f;
  if (t < b) return EaseInOut((t - a) / (b - a));
  if (t <= c) return 1.0f;
  return 1.0f - EaseInOut((t - c) / (d - c));
}

}  // namespace

void WeaponPoseDriver::LateUpdate() { Apply(); }

void WeaponPoseDriver::Apply() {
  engine::Transform* g = gun.Get();
  engine::Animator* a = animator.Get();
  if (!g || !a) return;
  const engine::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
  // A looping state's progress keeps counting past 1, so its fraction is taken; a one-shot state
  // holds its last pose.
  const float t = info.loop ? info.normalizedTime - std::floor(info.normalizedTime)
                            : engine::Mathf::Clamp01(info.normalizedTime);
  Vector3 pos = hipPosition;
  Vector3 euler = hipEuler;
  float moverBack = 0.0f;
  Vector3 magOffset = Vector3::zero();
  bool magVisible = true;

  auto blend = [&](const Vector3& p0, const Vector3& e0, const Vector3& p1, const Vector3& e1, float k) {
    pos = Vector3::Lerp(p0, p1, k);
    euler = Vector3::Lerp(e0, e1, k);
  };
  const Vector3 aimEuler = Vector3::zero();
  if (info.IsName("Aim")) {
    blend(hipPosition, hipEuler, aimPosition, aimEuler, EaseInOut(t));
  } else if (info.IsName("Back")) {
    blend(aimPosition, aimEuler, hipPosition, hipEuler, EaseInOut(t));
  } else if (info.IsName("AimShoot")) {
    // A sharp kick, then a slower settle back onto the sight.
    const float k = t < 0.12f ? t / 0.12f : 1.0f - EaseInOut((t - 0.12f) / 0.88f);
    // k peaks at t = 0.12 and is 0 again at t = 1, so the shot ends exactly on the aim pose.
    pos = aimPosition + Vector3(0.0f, 0.01f * k, -kickBack * k);
    euler = Vector3(-kickPitch * k, 0.0f, 1.5f * k);
    if (kind == Kind::Launcher) magVisible = false;
  } else if (info.IsName("Reload 0")) {
    // Down off the sight with a roll, the bolt or pump worked through, back to the hip.
    blend(aimPosition, aimEuler, hipPosition + Vector3(0.0f, -0.02f, 0.0f), hipEuler + Vector3(4.0f, 0.0f, 12.0f),
          EaseInOut(t * 2.5f));
    // This overwrites the blend above. That one has stood at its end since t = 0.4, where this one
    // starts, so nothing jumps at 0.7.
    if (t > 0.7f) blend(hipPosition + Vector3(0.0f, -0.02f, 0.0f), hipEuler + Vector3(4.0f, 0.0f, 12.0f), hipPosition,
                        hipEuler, EaseInOut((t - 0.7f) / 0.3f));
    moverBack = Plateau(t, 0.25f, 0.4f, 0.5f, 0.65f);
  } else if (info.IsName("Reload")) {
    const float lower = Plateau(t, 0.0f, 0.15f, 0.85f, 1.0f);
    pos = hipPosition + Vector3(-0.04f, -0.07f, -0.03f) * lower;
    euler = hipEuler + Vector3(12.0f, 10.0f, 28.0f) * lower;
    const float out = Plateau(t, 0.2f, 0.38f, 0.55f, 0.75f);
    magOffset = Vector3(0.0f, -0.18f, -0.02f) * out;
    // Hidden just while `out` is at its full 18 cm, so the old magazine leaves and the new one
    // enters at the same spot.
    magVisible = !(t > 0.38f && t < 0.55f);
    // Starts after the magazine is home at t = 0.75.
    moverBack = Plateau(t, 0.78f, 0.84f, 0.86f, 0.93f);
  } else if (info.IsName("AimShoot2")) {
    const float lower = Plateau(t, 0.0f, 0.2f, 0.8f, 1.0f);
    pos = Vector3::Lerp(aimPosition, hipPosition + Vector3(0.02f, -0.08f, 0.0f), lower);
    euler = Vector3::Lerp(aimEuler, hipEuler + Vector3(15.0f, 0.0f, 10.0f), lower);
    // The next rocket goes in from the front.
    magVisible = t > 0.35f;
    // The clamp in EaseInOut keeps the rocket 25 cm ahead until t = 0.35 and seated from t = 0.7.
    magOffset = Vector3(0.0f, 0.0f, 0.25f) * (1.0f - EaseInOut((t - 0.35f) / 0.35f));
  } else {
    // Idle: a slow breath.
    const float breath = std::sin(engine::Time::time() * 2.1f);
    // Also the fallback for a state name not tested above. It runs on game time, one breath in
    // about 3 seconds.
    pos = hipPosition + Vector3(0.0f, 0.003f * breath, 0.0f);
    euler = hipEuler + Vector3(0.4f * breath, 0.0f, 0.0f);
  }
  if (engine::Animator* ga = gunAnimator.Get()) {
    const engine::AnimatorStateInfo gi = ga->GetCurrentAnimatorStateInfo(0);
    if (gi.IsName("shoot") && (kind == Kind::Pistol || kind == Kind::Smg)) {
      // The larger travel wins, so a shot cannot pull the mover forward in the middle of a reload
      // stroke.
      moverBack = std::max(moverBack, Plateau(engine::Mathf::Clamp01(gi.normalizedTime), 0.0f, 0.2f, 0.3f, 0.9f));
    }
  }
  g->SetLocalPosition(pos);
  g->SetLocalRotation(Quaternion::Euler(euler));
  if (engine::PosedMeshRenderer* m = model.Get()) {
    // Offsets are added to the rest position, not to the current one. A negative index means the
    // model lacks that part.
    if (mover >= 0) m->SetPartPosition(mover, moverRest + Vector3(0.0f, 0.0f, -moverTravel * moverBack));
    if (magazine >= 0) {
      m->SetPartPosition(magazine, magazineRest + magOffset);
      m->SetPartVisible(magazine, magVisible);
    }
    if (leftArm >= 0) {
      // The support hand goes with the magazine during a change, and works the pump.
      Vector3 arm = leftArmRest + magOffset * 0.9f;
      if (kind == Kind::Pump) arm += Vector3(0.0f, 0.0f, -moverTravel * moverBack);
      m->SetPartPosition(leftArm, arm);
    }
  }
}

void WeaponPoseDriver::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("animator", animator);
  r.Field("gunAnimator", gunAnimator);
  r.Field("gun", gun);
  r.Field("model", model);
  r.Field("kind", kind);
  r.Field("mover", mover);
  r.Field("magazine", magazine);
  r.Field("leftArm", leftArm);
  r.Field("moverRest", moverRest);
  r.Field("magazineRest", magazineRest);
  r.Field("leftArmRest", leftArmRest);
  r.Field("moverTravel", moverTravel);
  r.Field("hipPosition", hipPosition);
  r.Field("hipEuler", hipEuler);
  r.Field("aimPosition", aimPosition);
  r.Field("kickBack", kickBack);
  r.Field("kickPitch", kickPitch);
}

}  // namespace content::weapons
