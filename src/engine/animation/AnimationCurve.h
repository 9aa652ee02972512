#pragma once
#include <cstddef>
#include <limits>
#include <vector>

namespace engine {

// One key of a curve. Tangents are slopes (value per second); an infinite tangent makes the
// segment it bounds a step that holds the left key's value.
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;

  Keyframe() = default;
  Keyframe(float t, float v) : time(t), value(v) {}
  Keyframe(float t, float v, float in, float out) : time(t), value(v), inTangent(in), outTangent(out) {}
};

// What a curve does before its first key and after its last. Once, Clamp, ClampForever and
// Default all hold the end key's value.
enum class WrapMode { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

// A cubic Hermite curve through keyframes, evaluated the way the editor's curves are. Usable
// wherever a `float(float)` function is wanted (a tween's custom ease, for one).
class AnimationCurve final {
 public:
  static constexpr float kStepTangent = std::numeric_limits<float>::infinity();

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1), held outside.
  [[nodiscard]] static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd,
                                             float valueEnd);
  // Flat tangents at both ends: slow in, slow out.
  [[nodiscard]] static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd,
                                                float valueEnd);
  [[nodiscard]] static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  [[nodiscard]] float Evaluate(float time) const;
  [[nodiscard]] float operator()(float time) const { return Evaluate(time); }

  // Inserts a key with a smooth tangent (the slope between its neighbours; flat at an end).
  // Returns its index, or -1 when a key already sits at that time.
  int AddKey(float time, float value);
  // Inserts a key as given; -1 when a key already sits at that time.
  int AddKey(const Keyframe& key);
  // Replaces key `index` (re-sorting if its time moved); returns its new index, or -1 when the
  // index is out of range or another key already sits at the new time.
  int MoveKey(int index, const Keyframe& key);
  void RemoveKey(int index);
  // Sets key `index`'s tangents to the slope through its neighbours, blended by weight towards
  // flat (0 = the neighbours' slope, 1 = flat) — as the editor's "smooth" command does.
  void SmoothTangents(int index, float weight);

  [[nodiscard]] const std::vector<Keyframe>& keys() const { return keys_; }
  void SetKeys(std::vector<Keyframe> keys);
  [[nodiscard]] int length() const { return static_cast<int>(keys_.size()); }
  [[nodiscard]] const Keyframe& operator[](int index) const { return keys_[static_cast<size_t>(index)]; }

  WrapMode preWrapMode = WrapMode::ClampForever;
  WrapMode postWrapMode = WrapMode::ClampForever;

 private:
  [[nodiscard]] float WrapTime(float time) const;

  std::vector<Keyframe> keys_;  // sorted by time, no two at the same time
};

}  // namespace engine
