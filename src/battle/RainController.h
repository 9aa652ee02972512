#pragma once
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {
class GameObject;
}

// Lightning of rainy weather, on the rain effect: every 10 to 19 s a short flash of RainLight,
// then the thunder.
class RainController final : public engine::MonoBehaviour {
 public:
  void Start() override;
  void Update() override;
  void Reflect(engine::Reflector& r) override;

  engine::Handle<engine::GameObject> RainLight;
  float LightningTime = 0;

 private:
  engine::Routine Flash();
};
