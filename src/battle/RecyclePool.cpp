/*
 * Collects the effect's particle systems at start, then polls them each frame; a destroyed one
 * counts as stopped.
 */
#include "battle/RecyclePool.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

void RecyclePool::Start() {
  // Clearing first avoids duplicate entries.
  particleSystems.clear();
  for (auto* ps : gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true)) {
    particleSystems.emplace_back(ps);
  }
}

void RecyclePool::Update() {
  for (auto& h : particleSystems) {
    if (auto* ps = h.Get(); ps && !ps->isStopped()) return;
  }
  gameObject()->SetActive(false);
}
