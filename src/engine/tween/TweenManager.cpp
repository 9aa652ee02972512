/*
 * Keeps the root tweens alive and steps them once per frame, each by scaled or unscaled time.
 * Killed and newly nested tweens stay in the list, skipped, until Compact drops them. Compact
 * waits until the step is over, because Update walks the list by index while callbacks may add to
 * it.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine {

TweenManager& TweenManager::Current() { return Engine::Current().GetOrAddSubsystem<TweenManager>(); }

void TweenManager::OnTweens() { Update(Time::deltaTime(), Time::unscaledDeltaTime()); }

void TweenManager::Add(std::shared_ptr<TweenCore> tween) {
  if (tween) tweens_.push_back(std::move(tween));
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
  updating_ = true;
  // Tweens added by callbacks land beyond n and so wait for the next frame.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    // A copy: callbacks may kill anything, this tween included.
    std::shared_ptr<TweenCore> t = tweens_[i];
    if (t->killed() || t->sequenced()) continue;
    // Checked here because Advance returns early for a paused tween, which would then outlive its
    // target.
    if (t->TargetLost()) {
      t->KillSilently();
      continue;
    }
    try {
      t->Advance(t->unscaled ? unscaledDeltaTime : deltaTime);
    } catch (const std::exception& e) {
      // A getter or setter threw; the tween cannot go on, the frame must.
      Log::Error("Tween failed: {}", e.what());
      t->KillSilently();
    } catch (...) {
      Log::Error("Tween failed: {}", "unknown exception");
      t->KillSilently();
    }
  }
  updating_ = false;
  Compact();
}

void TweenManager::ForEach(const std::function<void(TweenCore&)>& f) {
  // f may add tweens or kill later ones, so the loop walks a copy and tests each tween just before
  // its call.
  const std::vector<std::shared_ptr<TweenCore>> snapshot = tweens_;
  for (const auto& t : snapshot) {
    if (!t->killed() && !t->sequenced()) f(*t);
  }
  if (!updating_) Compact();
}

size_t TweenManager::ActiveCount() const {
  return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(),
                                           [](const auto& t) { return !t->killed() && !t->sequenced(); }));
}

void TweenManager::Compact() {
  std::erase_if(tweens_, [](const auto& t) { return t->killed() || t->sequenced(); });
}

}  // namespace engine
