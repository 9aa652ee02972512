#pragma once
#include "battle/CloudRandom.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {
class ParticleSystem;
}
class cloud_behav;

// One cloud of a field: drifts along its own x (a fixed step per frame) and z (per second) and
// goes when it leaves the field's box.
class cloud_self final : public engine::MonoBehaviour {
 public:
  void Awake() override;
  void Start() override;
  void Update() override;
  void Reflect(engine::Reflector& r) override;

  float speed = 0.1f;
  engine::Handle<cloud_behav> cld_behav;
  engine::Handle<engine::ParticleSystem> prt_sys;

 private:
  CloudRandom random_;
  bool gone_ = false;
};
