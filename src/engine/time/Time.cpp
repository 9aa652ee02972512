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
  // A long stall (a breakpoint, a slow load) must not turn into one huge simulation step.
  unscaledDeltaTime_ = std::clamp(unscaledDelta, 0.0f, maximumDeltaTime_);
  // The cap holds for game time too, so fast-forward cannot ask for more fixed steps than a frame runs.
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
