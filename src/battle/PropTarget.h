#pragma once
#include <vector>

#include "battle/PropBase.h"
#include "battle/PropCurve.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
}

// A floating target of target levels: bobs around its own height, counts a hit.
class PropTarget final : public PropBase {
 public:
  void Awake() override;
  void Update() override;
  void Reflect(engine::Reflector& r) override;
  void Behit() override;
  void Use() override;
  void OnAdd(PropType propType) override;

  std::vector<engine::Vector2> Curve;
  int height = 50;
  engine::Handle<engine::GameObject> Particle;
  float up = 0;

 private:
  PropCurve curve_;
};
