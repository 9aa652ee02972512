#pragma once
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/math/Vector2.h"

// A prop's bobbing curve. Its keys (time, value) are a reflected field of the prop, so copies of
// a template keep them; this evaluates them as a smooth curve that repeats (the curve time of a
// prop grows for the whole battle).
class PropCurve final {
 public:
  [[nodiscard]] float Evaluate(const std::vector<engine::Vector2>& keys, float time);

 private:
  std::vector<engine::Vector2> built_;
  engine::AnimationCurve curve_;
};
