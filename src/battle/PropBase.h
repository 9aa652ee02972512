#pragma once
#include "battle/PropType.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {
class GameObject;
}

// Base of the props the player can shoot. Spawned by the wave manager, which calls OnAdd.
class PropBase : public engine::MonoBehaviour {
 public:
  // Height at which a prop is placed.
  static constexpr float kSpawnHeight = 50.0f;

  void Start() override {}
  void Update() override {}
  void Reflect(engine::Reflector& r) override;

  // Hit by a shot: the prop's effect.
  virtual void Behit();
  virtual void Use();
  // Placement after spawning: a random spawn-area point at height 50.
  virtual void OnAdd(PropType propType);
  // Drifts one frame along -z at MoveSpeed.
  virtual void OnMove1();
  virtual void OnMove2() {}
  virtual void Delete();

  float MoveSpeed = 0;
  PropType type = PropType::BulletBox;
};
