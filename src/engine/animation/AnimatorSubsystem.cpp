#include "engine/animation/AnimatorSubsystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/SafeCall.h"
#include "engine/time/Time.h"

namespace engine {

void AnimatorSubsystem::Add(Animator* animator) {
  for (const auto& h : animators_) {
    if (h.Get() == animator) return;
  }
  animators_.emplace_back(animator);
}

void AnimatorSubsystem::Remove(Animator* animator) {
  // Cleared in place: the frame's loop may be running; the hole is dropped after it.
  for (auto& h : animators_) {
    if (h.Get() == animator) h = nullptr;
  }
}

size_t AnimatorSubsystem::count() const {
  return static_cast<size_t>(
      std::count_if(animators_.begin(), animators_.end(), [](const auto& h) { return h.Get(); }));
}

void AnimatorSubsystem::OnAnimators() {
  // Animators enabled by an event handler during the loop start next frame.
  const size_t n = animators_.size();
  for (size_t i = 0; i < n; ++i) {
    Animator* a = animators_[i].Get();
    if (!a || !a->isActiveAndEnabled() || a->IsMarkedForDestroy()) continue;
    const float dt =
        a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    SafeCall("Animator", [&] { a->Update(dt); });
  }
  animators_.erase(
      std::remove_if(animators_.begin(), animators_.end(), [](const auto& h) { return !h.Get(); }),
      animators_.end());
}

}  // namespace engine
