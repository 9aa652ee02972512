#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

void Time::Reset() {
  deltaTime_ = unscaledDeltaTime_ = time_ = fixedTime_ = unscaledTime_ = 0;
  realtime_ = 0;
  timeScale_ = 1;
  fixedDeltaTime_ = 0.02f;
  maximumDeltaTime_ = 0.3333333f;
  frameCount_ = 0;
  inFixedStep_ = false;
}

void Time::BeginFrame(double realtime, float unscaledDelta) {
  realtime_ = realtime;
  // Unscaled time follows the real clock, stalls included, so unscaled tweens and real-time waits
  // that start together end together.
  unscaledDeltaTime_ = std::max(unscaledDelta, 0.0f);
  // A long stall (a breakpoint, a slow load) must not turn into one huge simulation step, and
  // fast-forward cannot ask for more fixed steps than a frame runs: the cap is on game time.
  deltaTime_ = std::min(unscaledDeltaTime_ * timeScale_, maximumDeltaTime_);
  unscaledTime_ += unscaledDeltaTime_;
  time_ += deltaTime_;
  ++frameCount_;
}

void Time::BeginFixedStep() {
  inFixedStep_ = true;
  fixedTime_ += fixedDeltaTime_;
}

void Time::EndFixedStep() { inFixedStep_ = false; }

}  // namespace engine
