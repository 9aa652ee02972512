#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Subsystem.h"

namespace engine {

class Animator;

// Advances every active, enabled animator once per frame, after tweens and before LateUpdate.
// Animators add themselves when enabled and leave when disabled.
class AnimatorSubsystem final : public Subsystem {
 public:
  void OnAnimators() override;

  void Add(Animator* animator);
  void Remove(Animator* animator);
  [[nodiscard]] size_t count() const;

 private:
  std::vector<Handle<Animator>> animators_;
};

}  // namespace engine
