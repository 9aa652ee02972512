/*
 * Evaluates a keyframed curve by cubic Hermite interpolation and edits its keys. Evaluate folds
 * the time into the keyed range through WrapTime, finds the segment around it by binary search,
 * then blends the end values and tangents. The search needs keys sorted by time with no two at the
 * same time, an order that SetKeys, AddKey and MoveKey each keep.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// Slope through the neighbours of key i; flat at either end.
float NeighbourSlope(const std::vector<Keyframe>& keys, size_t i) {
  if (i == 0 || i + 1 >= keys.size()) return 0;
  const Keyframe& prev = keys[i - 1];
  const Keyframe& next = keys[i + 1];
  // Key i's own value plays no part: neighbours at (0, 0) and (2, 6) give 6 / 2 = 3.
  const float dt = next.time - prev.time;
  return dt > 0 ? (next.value - prev.value) / dt : 0;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  // Equal times would divide by zero below, so the line shrinks to a single key, which evaluates
  // to valueStart everywhere.
  if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
  const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  return AnimationCurve({Keyframe(timeStart, valueStart, 0, slope), Keyframe(timeEnd, valueEnd, slope, 0)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
  return AnimationCurve({Keyframe(timeStart, valueStart, 0, 0), Keyframe(timeEnd, valueEnd, 0, 0)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, value)});
  return AnimationCurve({Keyframe(timeStart, value, 0, 0), Keyframe(timeEnd, value, 0, 0)});
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  // Stability keeps keys of equal time in the order given, which is what lets the erase below keep
  // the first.
  std::stable_sort(keys.begin(), keys.end(), ByTime);
  // Two keys at one time would make a zero-length segment; the first one given wins.
  keys.erase(std::unique(keys.begin(), keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
             keys.end());
  keys_ = std::move(keys);
}

int AnimationCurve::AddKey(const Keyframe& key) {
  // A NaN time compares false with everything and would break the order the binary search relies
  // on.
  if (!std::isfinite(key.time)) return -1;
  auto it = std::lower_bound(keys_.begin(), keys_.end(), key, ByTime);
  if (it != keys_.end() && it->time == key.time) return -1;
  it = keys_.insert(it, key);
  return static_cast<int>(it - keys_.begin());
}

int AnimationCurve::AddKey(float time, float value) {
  const int index = AddKey(Keyframe(time, value));
  if (index >= 0) {
    // The neighbours are known only once the key is in place. Their own tangents are left as they
    // were.
    const float slope = NeighbourSlope(keys_, static_cast<size_t>(index));
    keys_[static_cast<size_t>(index)].inTangent = slope;
    keys_[static_cast<size_t>(index)].outTangent = slope;
  }
  return index;
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
  if (index < 0 || index >= length() || !std::isfinite(key.time)) return -1;
  // Tested before the erase, so a refused move leaves the curve unchanged.
  for (int i = 0; i < length(); ++i) {
    if (i != index && keys_[static_cast<size_t>(i)].time == key.time) return -1;
  }
  keys_.erase(keys_.begin() + index);
  return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= length()) return;
  keys_.erase(keys_.begin() + index);
}

void AnimationCurve::SmoothTangents(int index, float weight) {
  if (index < 0 || index >= length()) return;
  // A neighbour slope of 4 with weight 0.25 becomes 4 * 0.75 = 3.
  const float slope = NeighbourSlope(keys_, static_cast<size_t>(index)) * (1 - Mathf::Clamp01(weight));
  keys_[static_cast<size_t>(index)].inTangent = slope;
  keys_[static_cast<size_t>(index)].outTangent = slope;
}

// Needs at least one key; Evaluate has dealt with empty and single-key curves before calling.
float AnimationCurve::WrapTime(float time) const {
  const float first = keys_.front().time;
  const float last = keys_.back().time;
  const float span = last - first;
  if (time >= first && time <= last) return time;
  const WrapMode mode = time < first ? preWrapMode : postWrapMode;
  if (span <= 0) return first;
  switch (mode) {
    case WrapMode::Loop:
      // With keys from 1 to 3, time 3.5 is 2.5 past the first key and wraps to 0.5, giving 1.5.
      return first + Mathf::Repeat(time - first, span);
    case WrapMode::PingPong:
      return first + Mathf::PingPong(time - first, span);
    default:
      return time < first ? first : last;
  }
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (keys_.size() == 1 || std::isnan(time)) return keys_.front().value;
  const float t = WrapTime(time);
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;

  // The segment [k0, k1] holding t.
  auto it =
      std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  const Keyframe& k1 = *it;
  const Keyframe& k0 = *(it - 1);
  const float dt = k1.time - k0.time;
  // Carrying an infinite tangent into the sum would give infinity times zero, a NaN, at the
  // segment's start.
  if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

  const float s = (t - k0.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // Tangents are slopes per second while s runs from 0 to 1, so they are scaled by the segment's
  // length.
  const float m0 = k0.outTangent * dt;
  const float m1 = k1.inTangent * dt;
  // At s = 0.5 the four weights are 0.5, 0.125, 0.5 and -0.125, so flat tangents give the mean of
  // the two values.
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  return h00 * k0.value + h10 * m0 + h01 * k1.value + h11 * m1;
}

}  // namespace engine
