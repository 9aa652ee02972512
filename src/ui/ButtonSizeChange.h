#pragma once
#include "engine/core/MonoBehaviour.h"

// Makes a button breathe: its scale moves between SmallSize and MaxSize and back, `speed` of the
// way per second.
class ButtonSizeChange final : public engine::MonoBehaviour {
 public:
  void Update() override;
  void Reflect(engine::Reflector& r) override;

  float index = 0;
  bool add = true;
  float speed = 0.5f;
  float MaxSize = 1;
  float SmallSize = 0.8f;
};
