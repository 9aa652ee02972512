#pragma once
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/math/Vector2.h"

// Keys (time, value) of a prop's bobbing curve, reflected so copies of a template keep them;
// evaluated as a smooth curve.
class PropCurve final {
 public:
  [[nodiscard]] float Evaluate(const std::vector<engine::Vector2>& keys);

 private:
  std::vector<engine::Vector2> built_;
  engine::AnimationCurve curve_;
};
