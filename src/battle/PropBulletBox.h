#pragma once
#include <vector>

#include "battle/PropBase.h"
#include "battle/PropCurve.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
}

// An ammunition box: bobs along its curve, drifts toward the player, gives 5 bullets when shot.
class PropBulletBox final : public PropBase {
 public:
  static constexpr int kBullets = 5;

  void Awake() override;
  void Update() override;
  void Reflect(engine::Reflector& r) override;
  void Use() override;

  engine::Handle<engine::GameObject> Particle;
  std::vector<engine::Vector2> Curve;
  float up = 0;

 private:
  PropCurve curve_;
};
