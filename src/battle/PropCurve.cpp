/*
 * Rebuilds the looping curve only when the keys differ from the last ones used; an empty key list
 * evaluates to 0.
 */
#include "battle/PropCurve.h"

float PropCurve::Evaluate(const std::vector<engine::Vector2>& keys, float time) {
  if (keys.empty()) return 0;
  if (keys != built_) {
    engine::AnimationCurve curve;
    for (const engine::Vector2& k : keys) curve.AddKey(k.x, k.y);
    curve.preWrapMode = engine::WrapMode::Loop;
    curve.postWrapMode = engine::WrapMode::Loop;
    curve_ = std::move(curve);
    built_ = keys;
  }
  return curve_.Evaluate(time);
}
