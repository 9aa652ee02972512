#pragma once
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenEnums.h"

namespace engine {

class SequenceCore;

using TweenCallback = std::function<void()>;
// A custom easing curve: the eased fraction for t in [0, 1].
using EaseCurve = std::function<float(float)>;
using TweenId = std::variant<std::monostate, int, std::string>;

// The timeline shared by tweeners and sequences: delay, loops, the eased position, callbacks and
// the play/complete/kill state. The manager and the handles drive it; subclasses turn positions
// into values. Owned by the manager (a root tween) or by its sequence (a nested tween).
class TweenCore : public std::enable_shared_from_this<TweenCore> {
 public:
  // Why the position moves. Callbacks placed inside sequences fire on Update only, and on
  // Complete when asked to.
  enum class Mode { Update, Goto, Complete, CompleteWithCallbacks };

  TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;
  virtual ~TweenCore() = default;

  // Settings (set before the tween starts; the handles enforce that where it matters).
  float delay = 0;
  float duration = 0;
  int loops = 1;  // -1: forever
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  float overshoot = kDefaultOvershoot;
  EaseCurve customEase;
  bool autoKill = true;
  bool unscaled = false;
  bool relative = false;
  Handle<Object> target;
  bool hasTarget = false;
  TweenId id;
  TweenCallback onStart, onUpdate, onStepComplete, onComplete, onKill;

  // A root tween's frame step: the delay first, then the timeline.
  void Advance(float dt);
  // Moves to a position in seconds, loops included, delay excluded.
  void Goto(float fullPosition, Mode mode);
  // To the end (nothing for infinite loops); auto-kill applies.
  void Complete(bool withCallbacks);
  // Kill(true) completes first.
  void Kill(bool complete);
  // The target died: no callbacks, no more setter calls.
  void KillSilently();
  // Back to the start (values included) and playing. Only for a tween not yet killed.
  void Restart(bool includeDelay);
  void Pause() { playing_ = false; }
  // Runs a step that may call getters and setters; if one throws, the error is logged and the
  // tween is killed silently, so nothing throws into the frame.
  void RunGuarded(const std::function<void()>& step);
  void Play();

  [[nodiscard]] bool killed() const { return killed_; }
  [[nodiscard]] bool playing() const { return playing_ && !complete_ && !killed_; }
  [[nodiscard]] bool complete() const { return complete_; }
  [[nodiscard]] bool started() const { return startupDone_; }
  // Has run (a frame step or a jump) at least once: too late to nest it.
  [[nodiscard]] bool hasRun() const { return playedOnce_ || elapsedDelay_ > 0; }
  [[nodiscard]] int completedLoops() const { return completedLoops_; }
  [[nodiscard]] float elapsedDelay() const { return elapsedDelay_; }
  [[nodiscard]] bool TargetLost() const { return hasTarget && target == nullptr; }
  // Seconds of one loop times the loops (infinity for infinite loops).
  [[nodiscard]] float FullDuration() const;
  [[nodiscard]] float FullPosition() const {
    return static_cast<float>(completedLoops_) * duration + position_;
  }
  [[nodiscard]] float position() const { return position_; }
  // The eased fraction of this tween's curve.
  [[nodiscard]] float Eased(float t) const;

  // Nesting.
  [[nodiscard]] SequenceCore* parent() const { return parent_; }
  [[nodiscard]] bool sequenced() const { return parent_ != nullptr; }
  void SetParent(SequenceCore* parent) { parent_ = parent; }
  float sequencedStart = 0;
  float sequencedEnd = 0;

  // Tweeners: the current value becomes the end and the given end value becomes the start.
  virtual void MakeFrom(bool /*isRelative*/) {}

 protected:
  // Reads the start values (first move after the delay).
  virtual void Startup() = 0;
  // Shows the timeline state (completedLoops_, position_, complete_) coming from the previous one.
  virtual void Apply(int previousLoops, float previousPosition, bool wasComplete, Mode mode) = 0;
  // Shows position 0 of the first loop, without callbacks.
  virtual void RewindValues() = 0;
  // Sequences kill their nested tweens along with themselves.
  virtual void OnKilled(bool /*withCallbacks*/) {}

  void MarkStarted() { startupDone_ = true; }
  // Runs a user callback; an exception is logged, not passed on.
  static void Fire(const TweenCallback& callback);

 private:
  void Rewind(bool includeDelay);

  SequenceCore* parent_ = nullptr;
  float elapsedDelay_ = 0;
  float position_ = 0;
  int completedLoops_ = 0;
  bool delayComplete_ = false;
  bool startupDone_ = false;
  bool playedOnce_ = false;
  bool playing_ = true;
  bool complete_ = false;
  bool killed_ = false;

  friend class SequenceCore;
};

}  // namespace engine
