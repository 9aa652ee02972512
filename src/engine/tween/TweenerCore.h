/*
 * Moves a single value from a start to an end by reading it once through a getter and writing
 * eased results through a setter. Startup, or MakeFrom for a reversed tween, derives start_ and
 * end_ from endValue_, which keeps the value as given. Apply works from those two alone and never
 * reads the current value back, so a change made elsewhere is overwritten at its next call.
 */
#pragma once
#include <algorithm>
#include <functional>
#include <utility>

#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenValue.h"

namespace engine {

// A tween of one value reached through a getter and a setter.
template <Tweenable T>
class TweenerCore final : public TweenCore {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;
  // Shapes the path once start and end are known (rotation modes, look-at targets).
  using EndAdjust = std::function<void(const T& start, T& end, bool relative)>;

  TweenerCore(Getter getter, Setter setter, T endValue, float seconds)
      : getter_(std::move(getter)), setter_(std::move(setter)), endValue_(endValue) {
    duration = std::max(0.0f, seconds);
  }

  void SetEndAdjust(EndAdjust adjust) { adjust_ = std::move(adjust); }
  [[nodiscard]] const T& startValue() const { return start_; }
  [[nodiscard]] const T& endValue() const { return end_; }

  // With a current value of 10 and a given value of 3, the tween runs from 3 to 10, or from 13 to
  // 10 when relative. The adjust hook gets false because start_ is already absolute here. The
  // setter runs at once so the value shows its new start without waiting for an update.
  void MakeFrom(bool isRelative) override {
    if (started() || sequenced() || TargetLost()) return;
    const T current = getter_();
    start_ = isRelative ? TweenValue<T>::Add(current, endValue_) : endValue_;
    end_ = current;
    if (adjust_) adjust_(start_, end_, false);
    MarkStarted();
    setter_(start_);
  }

 protected:
  void Startup() override {
    start_ = getter_();
    end_ = relative ? TweenValue<T>::Add(start_, endValue_) : endValue_;
    if (adjust_) adjust_(start_, end_, relative);
  }

  void Apply(int /*previousLoops*/, float /*previousPosition*/, bool /*wasComplete*/,
             Mode /*mode*/) override {
    // A complete tween is placed at the end of its last loop: loops = 3 gives index 2, and zero or
    // negative loops give 0.
    const int loopIndex = complete() ? std::max(loops, 1) - 1 : completedLoops();
    const float p = complete() ? duration : position();
    // A zero duration would divide by zero, so it counts as fully played.
    float t = duration > 0 ? p / duration : 1.0f;
    // Odd loops run backwards, so a completed Yoyo tween with two loops ends on its start value.
    if (loopType == LoopType::Yoyo && loopIndex % 2 == 1) t = 1 - t;
    if (loopType == LoopType::Incremental && loopIndex > 0) {
      // Each loop continues where the one before ended: from 0 to 10, loop 2 runs from 20 to 30.
      const T from = TweenValue<T>::Step(start_, end_, loopIndex);
      const T to = TweenValue<T>::Step(start_, end_, loopIndex + 1);
      setter_(TweenValue<T>::Interpolate(from, to, Eased(t)));
    } else {
      setter_(TweenValue<T>::Interpolate(start_, end_, Eased(t)));
    }
  }

  void RewindValues() override { setter_(start_); }

 private:
  Getter getter_;
  Setter setter_;
  T endValue_;
  T start_{};
  T end_{};
  EndAdjust adjust_;
};

}  // namespace engine
