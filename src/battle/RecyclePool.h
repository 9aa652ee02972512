#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {
class ParticleSystem;
}

// On a pooled particle effect: once every particle system of the effect has stopped, the
// effect hides itself, which gives it back to the pool.
class RecyclePool final : public engine::MonoBehaviour {
 public:
  void Start() override;
  void Update() override;

  std::vector<engine::Handle<engine::ParticleSystem>> particleSystems;
};
