#pragma once
#include <memory>
#include <string>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenEnums.h"

namespace engine {

class Object;

// What a routine awaits for a tween (any object with isDone() can be awaited):
//   co_await MoveTo(tr, target, 1).WaitForCompletion();
// It holds the tween weakly, so a tween that is killed or auto-killed and gone ends the wait
// instead of hanging it.
class TweenWait final {
 public:
  TweenWait(std::weak_ptr<TweenCore> core, bool untilKilled) : core_(std::move(core)), untilKilled_(untilKilled) {}
  // Killed or gone; or, unless waiting for the kill, complete.
  [[nodiscard]] bool isDone() const;

 private:
  std::weak_ptr<TweenCore> core_;
  bool untilKilled_;
};

// A handle to a tween or a sequence. Safe to keep across frames: once the tween is gone (killed,
// or completed with auto-kill) every call is a no-op and IsActive() is false. Setters return
// the handle, so calls chain:
//   Tween t = MoveXTo(tr, 5, 1).SetEase(Ease::InQuad).OnComplete([] { ... });
class Tween {
 public:
  Tween() = default;
  explicit Tween(const std::shared_ptr<TweenCore>& core) : core_(core) {}

  // Settings. Delay and loops are fixed once the tween has started or is nested.
  Tween& SetEase(Ease ease);
  // Back eases: the overshoot (1.70158 by default).
  Tween& SetEase(Ease ease, float overshoot);
  Tween& SetEase(EaseCurve curve);
  Tween& SetDelay(float seconds);
  // True: unscaled time, so the tween runs while the game is paused or slowed.
  Tween& SetUpdate(bool unscaledTime);
  Tween& SetAutoKill(bool autoKill = true);
  Tween& SetLoops(int loops, LoopType loopType = LoopType::Restart);
  // The tween dies, without further calls, when the target is destroyed.
  Tween& SetTarget(const Object* target);
  Tween& SetId(int id);
  Tween& SetId(std::string id);
  Tween& OnStart(TweenCallback callback);
  Tween& OnUpdate(TweenCallback callback);
  Tween& OnStepComplete(TweenCallback callback);
  Tween& OnComplete(TweenCallback callback);
  Tween& OnKill(TweenCallback callback);

  // Control. A nested tween is controlled by its sequence, so these do nothing on it.
  // Kill() fires OnKill but not OnComplete; Kill(true) completes first.
  void Kill(bool complete = false);
  // Back to the start and playing; only while the tween has not been killed.
  void Restart(bool includeDelay = true);
  void Pause();
  void Play();
  void TogglePause();
  // To the end, firing OnComplete; nothing for infinite loops. Sequence callbacks fire only when
  // asked.
  void Complete(bool withCallbacks = false);
  // To a position in seconds (loops included, delay excluded); pauses unless andPlay.
  void Goto(float seconds, bool andPlay = false);

  [[nodiscard]] bool IsActive() const;
  [[nodiscard]] bool IsPlaying() const;
  [[nodiscard]] bool IsComplete() const;
  // Seconds played (loops included unless asked otherwise), delay excluded.
  [[nodiscard]] float Elapsed(bool includeLoops = true) const;
  // Seconds of one loop, or of all loops (infinity for infinite loops).
  [[nodiscard]] float Duration(bool includeLoops = true) const;
  [[nodiscard]] float ElapsedPercentage(bool includeLoops = true) const;
  [[nodiscard]] int CompletedLoops() const;
  [[nodiscard]] int Loops() const;
  [[nodiscard]] float Delay() const;

  // For routines: over once the tween has completed or is killed (auto-kill included). An empty
  // handle's wait is over at once (at the next frame, like every wait).
  [[nodiscard]] TweenWait WaitForCompletion() const { return TweenWait(core_, false); }
  // For routines: over once the tween is killed, by Kill, auto-kill or the loss of its target.
  [[nodiscard]] TweenWait WaitForKill() const { return TweenWait(core_, true); }

  explicit operator bool() const { return IsActive(); }
  friend bool operator==(const Tween& a, const Tween& b) {
    return !a.core_.owner_before(b.core_) && !b.core_.owner_before(a.core_);
  }

  // The live tween, or null once it is gone.
  [[nodiscard]] std::shared_ptr<TweenCore> core() const;

 protected:
  std::weak_ptr<TweenCore> core_;
};

// The setters again, returning the derived handle type, so chains keep it.
template <class Self>
class BasicTween : public Tween {
 public:
  using Tween::Tween;

  Self& SetEase(Ease ease) { return Chain(Tween::SetEase(ease)); }
  Self& SetEase(Ease ease, float overshoot) { return Chain(Tween::SetEase(ease, overshoot)); }
  Self& SetEase(EaseCurve curve) { return Chain(Tween::SetEase(std::move(curve))); }
  Self& SetDelay(float seconds) { return Chain(Tween::SetDelay(seconds)); }
  Self& SetUpdate(bool unscaledTime) { return Chain(Tween::SetUpdate(unscaledTime)); }
  Self& SetAutoKill(bool autoKill = true) { return Chain(Tween::SetAutoKill(autoKill)); }
  Self& SetLoops(int loops, LoopType loopType = LoopType::Restart) {
    return Chain(Tween::SetLoops(loops, loopType));
  }
  Self& SetTarget(const Object* target) { return Chain(Tween::SetTarget(target)); }
  Self& SetId(int id) { return Chain(Tween::SetId(id)); }
  Self& SetId(std::string id) { return Chain(Tween::SetId(std::move(id))); }
  Self& OnStart(TweenCallback callback) { return Chain(Tween::OnStart(std::move(callback))); }
  Self& OnUpdate(TweenCallback callback) { return Chain(Tween::OnUpdate(std::move(callback))); }
  Self& OnStepComplete(TweenCallback callback) { return Chain(Tween::OnStepComplete(std::move(callback))); }
  Self& OnComplete(TweenCallback callback) { return Chain(Tween::OnComplete(std::move(callback))); }
  Self& OnKill(TweenCallback callback) { return Chain(Tween::OnKill(std::move(callback))); }

 private:
  Self& Chain(Tween&) { return static_cast<Self&>(*this); }
};

}  // namespace engine
