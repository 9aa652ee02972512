/*
 * Runs a tween's timeline: it waits out the delay, splits a position in seconds into finished
 * loops and a place in the current loop, and fires the callbacks along the way. Advance and
 * Complete both lead to Goto, which runs Startup before the first move, passes the new state to
 * Apply and may finish in Kill. Killing is final: killed_ is set before OnKilled or onKill runs,
 * so calls made from there return at once. Since callbacks may kill the tween, Goto checks killed_
 * again before going on.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/Log.h"

namespace engine {

float TweenCore::FullDuration() const {
  if (loops < 0) return std::numeric_limits<float>::infinity();
  return duration * static_cast<float>(std::max(loops, 1));
}

// A custom curve wins over the named ease, and either one gets t already held to 0..1.
float TweenCore::Eased(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  return customEase ? customEase(t) : EvaluateEase(ease, t, overshoot);
}

void TweenCore::Fire(const TweenCallback& callback) {
  if (!callback) return;
  // A copy: the callback may replace itself on its own tween.
  TweenCallback call = callback;
  try {
    call();
  } catch (const std::exception& e) {
    Log::Error("Tween callback failed: {}", e.what());
  } catch (...) {
    Log::Error("Tween callback failed: {}", "unknown exception");
  }
}

void TweenCore::RunGuarded(const std::function<void()>& step) {
  const std::shared_ptr<TweenCore> keepAlive = shared_from_this();
  try {
    step();
  } catch (const std::exception& e) {
    Log::Error("Tween failed: {}", e.what());
    KillSilently();
  } catch (...) {
    Log::Error("Tween failed: {}", "unknown exception");
    KillSilently();
  }
}

void TweenCore::Advance(float dt) {
  if (killed_ || !playing_ || complete_) return;
  // With a delay of 0.5 and steps of 0.2, the third step brings the wait to 0.6 and passes the
  // spare 0.1 on to the timeline.
  if (!delayComplete_) {
    elapsedDelay_ += dt;
    if (elapsedDelay_ < delay) return;
    dt = elapsedDelay_ - delay;
    elapsedDelay_ = delay;
    delayComplete_ = true;
  }
  Goto(FullPosition() + dt, Mode::Update);
}

void TweenCore::Goto(float to, Mode mode) {
  if (killed_) return;
  if (TargetLost()) {
    // A nested tween only skips the move; it is not killed apart from its sequence.
    if (!sequenced()) KillSilently();
    return;
  }
  // Callbacks may drop every other owner of this tween.
  const std::shared_ptr<TweenCore> keepAlive = shared_from_this();
  // A jump made during the delay drops what is left of it.
  delayComplete_ = true;
  if (!startupDone_) {
    startupDone_ = true;
    Startup();
    if (killed_) return;
  }
  if (!playedOnce_) {
    playedOnce_ = true;
    Fire(onStart);
    if (killed_) return;
  }

  const int previousLoops = completedLoops_;
  const float previousPosition = position_;
  const bool wasComplete = complete_;
  to = std::max(0.0f, to);
  const int loopCount = std::max(loops, 1);
  if (duration <= 0) {
    // Nothing to wait for, even with infinite loops.
    completedLoops_ = loopCount;
    position_ = 0;
    complete_ = true;
  } else if (loops >= 0 && to >= duration * static_cast<float>(loopCount)) {
    completedLoops_ = loopCount;
    position_ = 0;
    complete_ = true;
  } else {
    // With a duration of 2 and 3 loops, 5 seconds gives k = 2 and p = 1; 6 or more was taken above
    // as complete.
    int k = static_cast<int>(std::floor(to / duration));
    float p = to - static_cast<float>(k) * duration;
    // Rounding can leave p a whole duration long, which is the start of the next loop.
    if (p >= duration) ++k, p = 0;
    completedLoops_ = k;
    position_ = std::max(0.0f, p);
    complete_ = false;
  }

  Apply(previousLoops, previousPosition, wasComplete, mode);
  if (killed_) return;
  if (completedLoops_ != previousLoops) {
    Fire(onStepComplete);
    if (killed_) return;
  }
  Fire(onUpdate);
  if (killed_) return;
  // Only the change to complete counts, so moving a finished tween to its end again does not
  // repeat onComplete.
  if (complete_ && !wasComplete) {
    if (!sequenced()) playing_ = false;
    Fire(onComplete);
    if (killed_) return;
    if (autoKill && !sequenced()) Kill(false);
  }
}

void TweenCore::Complete(bool withCallbacks) {
  if (killed_ || sequenced() || loops < 0 || complete_) return;
  const std::shared_ptr<TweenCore> keepAlive = shared_from_this();
  Goto(FullDuration(), withCallbacks ? Mode::CompleteWithCallbacks : Mode::Complete);
}

void TweenCore::Kill(bool complete) {
  if (killed_ || sequenced()) return;
  const std::shared_ptr<TweenCore> keepAlive = shared_from_this();
  if (complete) {
    Complete(false);
    if (killed_) return;  // auto-kill already did it
  }
  killed_ = true;
  playing_ = false;
  OnKilled(true);
  Fire(onKill);
}

void TweenCore::KillSilently() {
  if (killed_) return;
  killed_ = true;
  playing_ = false;
  OnKilled(false);
}

void TweenCore::Restart(bool includeDelay) {
  if (killed_ || sequenced()) return;
  const std::shared_ptr<TweenCore> keepAlive = shared_from_this();
  Rewind(includeDelay);
  if (!killed_) playing_ = true;
}

void TweenCore::Play() {
  if (!killed_ && !complete_) playing_ = true;
}

void TweenCore::Rewind(bool includeDelay) {
  if (TargetLost()) {
    if (!sequenced()) KillSilently();
    return;
  }
  // Before Startup there are no start values to return to. startupDone_ stays set, so a restart
  // reuses the values read the first time.
  if (startupDone_) RewindValues();
  completedLoops_ = 0;
  position_ = 0;
  complete_ = false;
  // A restarted tween starts over, OnStart included.
  playedOnce_ = false;
  if (includeDelay) {
    elapsedDelay_ = 0;
    delayComplete_ = false;
  }
}

}  // namespace engine
