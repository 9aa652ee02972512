#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// The running tweens of one engine, stepped once per frame after the routines. Created on first
// use as a subsystem of the current engine. Holds root tweens only: nested ones belong to their
// sequence.
class TweenManager final : public Subsystem {
 public:
  void OnTweens() override;

  // One frame: scaled tweens move by deltaTime, unscaled ones by unscaledDeltaTime. Tweens made
  // during the step start moving next frame.
  void Update(float deltaTime, float unscaledDeltaTime);
  void Add(std::shared_ptr<TweenCore> tween);

  // Calls f for every root tween that is neither killed nor nested, on a snapshot.
  void ForEach(const std::function<void(TweenCore&)>& f);
  // Root tweens that are neither killed nor nested.
  [[nodiscard]] size_t ActiveCount() const;

  // The current engine's manager.
  [[nodiscard]] static TweenManager& Current();

 private:
  void Compact();

  std::vector<std::shared_ptr<TweenCore>> tweens_;
  bool updating_ = false;
};

}  // namespace engine
