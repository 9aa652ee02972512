/*
 * Works on a tween through a handle that does not keep it alive. Each call first asks core() for
 * the live tween; if it is gone or killed, setters and controls do nothing and queries return zero
 * or false. Several settings and controls are also ignored for a tween nested in a sequence,
 * because its parent drives it. Kill, Restart, Complete and Goto run inside RunGuarded, with a
 * local shared pointer holding the core meanwhile.
 */
#include "engine/tween/Tween.h"

#include <limits>

#include "engine/core/Object.h"

namespace engine {

bool TweenWait::isDone() const {
  const std::shared_ptr<TweenCore> c = core_.lock();
  // A tween that no longer exists counts as done, otherwise a wait on it would never end.
  if (!c || c->killed()) return true;
  return !untilKilled_ && c->complete();
}

std::shared_ptr<TweenCore> Tween::core() const {
  std::shared_ptr<TweenCore> c = core_.lock();
  return c && !c->killed() ? c : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
  if (auto c = core()) {
    c->ease = ease;
    // A built-in ease replaces any custom curve and resets the overshoot.
    c->customEase = nullptr;
    c->overshoot = kDefaultOvershoot;
  }
  return *this;
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
  // Must come first, since it resets the overshoot to the default.
  SetEase(ease);
  if (auto c = core()) c->overshoot = overshoot;
  return *this;
}

Tween& Tween::SetEase(EaseCurve curve) {
  if (auto c = core()) c->customEase = std::move(curve);
  return *this;
}

// Nesting has already folded the delay into the item's start time, so a later change could not
// move it.
Tween& Tween::SetDelay(float seconds) {
  if (auto c = core(); c && !c->started() && !c->sequenced() && !c->hasRun())
    c->delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
  if (auto c = core(); c && !c->sequenced()) c->unscaled = unscaledTime;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (auto c = core(); c && !c->sequenced()) c->autoKill = autoKill;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType loopType) {
  if (auto c = core(); c && !c->started() && !c->sequenced()) {
    // Any negative count means endless and is stored as -1, and 0 becomes 1; 3 stays 3. The count
    // is frozen on nesting because the item's end time was computed from it.
    c->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    c->loopType = loopType;
  }
  return *this;
}

Tween& Tween::SetTarget(const Object* target) {
  if (auto c = core()) {
    c->target = Handle<Object>(target);
    // Passing null clears the target again.
    c->hasTarget = target != nullptr;
  }
  return *this;
}

// Number and text ids share one field, so the latest call wins.
Tween& Tween::SetId(int id) {
  if (auto c = core()) c->id = id;
  return *this;
}

Tween& Tween::SetId(std::string id) {
  if (auto c = core()) c->id = std::move(id);
  return *this;
}

Tween& Tween::OnStart(TweenCallback callback) {
  if (auto c = core()) c->onStart = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(TweenCallback callback) {
  if (auto c = core()) c->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::OnStepComplete(TweenCallback callback) {
  if (auto c = core()) c->onStepComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
  if (auto c = core()) c->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnKill(TweenCallback callback) {
  if (auto c = core()) c->onKill = std::move(callback);
  return *this;
}

void Tween::Kill(bool complete) {
  if (auto c = core()) c->RunGuarded([&] { c->Kill(complete); });
}

void Tween::Restart(bool includeDelay) {
  if (auto c = core()) c->RunGuarded([&] { c->Restart(includeDelay); });
}

void Tween::Pause() {
  if (auto c = core(); c && !c->sequenced()) c->Pause();
}

void Tween::Play() {
  if (auto c = core(); c && !c->sequenced()) c->Play();
}

void Tween::TogglePause() {
  if (auto c = core(); c && !c->sequenced()) c->playing() ? c->Pause() : c->Play();
}

void Tween::Complete(bool withCallbacks) {
  if (auto c = core()) c->RunGuarded([&] { c->Complete(withCallbacks); });
}

void Tween::Goto(float seconds, bool andPlay) {
  auto c = core();
  if (!c || c->sequenced()) return;
  c->RunGuarded([&] { c->Goto(seconds, TweenCore::Mode::Goto); });
  // The seek may have run a callback that killed the tween, which must then be neither played nor
  // paused.
  if (c->killed()) return;
  if (andPlay) {
    c->Play();
  } else {
    c->Pause();
  }
}

bool Tween::IsActive() const { return core() != nullptr; }

bool Tween::IsPlaying() const {
  auto c = core();
  return c && c->playing();
}

bool Tween::IsComplete() const {
  auto c = core();
  return c && c->complete();
}

float Tween::Elapsed(bool includeLoops) const {
  auto c = core();
  if (!c) return 0;
  if (includeLoops) return c->FullPosition();
  return c->complete() ? c->duration : c->position();
}

float Tween::Duration(bool includeLoops) const {
  auto c = core();
  if (!c) return 0;
  return includeLoops ? c->FullDuration() : c->duration;
}

float Tween::ElapsedPercentage(bool includeLoops) const {
  const float d = Duration(includeLoops);
  // Zero or endless durations give no usable ratio, so only completion counts: 1 when complete,
  // otherwise 0. A dead handle has duration 0 and so reports 0.
  if (d <= 0 || d == std::numeric_limits<float>::infinity()) return IsComplete() ? 1.0f : 0.0f;
  return Elapsed(includeLoops) / d;
}

int Tween::CompletedLoops() const {
  auto c = core();
  return c ? c->completedLoops() : 0;
}

// Gives -1 for endless loops, and 0 only when the tween is gone, as SetLoops never stores 0.
int Tween::Loops() const {
  auto c = core();
  return c ? c->loops : 0;
}

float Tween::Delay() const {
  auto c = core();
  return c ? c->delay : 0;
}

}  // namespace engine
