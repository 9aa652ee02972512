#pragma once
#include "weapons/WeaponScript.h"

// The rocket launcher: the weapon's frame with a rocket made at the muzzle instead of a pooled
// bullet, and layer 13 (the aiming arc) hidden while the scope is up.
class WeaponScriptRPG final : public WeaponScript {
 public:
  static constexpr int kArcLayerMask = 8192;

  void Reflect(engine::Reflector& r) override;

  engine::Handle<engine::Transform> fireposition;

 protected:
  void FrameStep() override;
};
