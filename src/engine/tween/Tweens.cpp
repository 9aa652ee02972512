/*
 * Implements the bulk operations on tweens by walking the current TweenManager with ForEach,
 * testing each tween and acting on the matches. Kills share KillWhere and differ only in their
 * test; the other operations add conditions on the tween's state. The returned counts therefore
 * cover the tweens acted on, not every tween with the given target.
 */
#include "engine/tween/Tweens.h"

#include <string>
#include <variant>

#include "engine/tween/SequenceCore.h"

namespace engine {
namespace {

bool HasTarget(const TweenCore& t, const Object* target) {
  // A null target matches nothing, so passing null never reaches tweens that have no target.
  return target && t.hasTarget && t.target.Get() == target;
}

// The id is a variant, so a text id and a number id never match each other: "1" and 1 are
// different ids.
bool HasId(const TweenCore& t, std::string_view id) {
  const auto* s = std::get_if<std::string>(&t.id);
  return s && *s == id;
}

bool HasId(const TweenCore& t, int id) {
  const auto* i = std::get_if<int>(&t.id);
  return i && *i == id;
}

// Counts each tween that passes the test; complete is handed on to Kill unchanged.
template <class Match>
int KillWhere(Match match, bool complete) {
  int n = 0;
  TweenManager::Current().ForEach([&](TweenCore& t) {
    if (!match(t)) return;
    t.RunGuarded([&] { t.Kill(complete); });
    ++n;
  });
  return n;
}

}  // namespace

engine::Sequence Tweens::Sequence() {
  auto core = std::make_shared<SequenceCore>();
  TweenManager::Current().Add(core);
  // In this body the plain name Sequence means this member function, so the handle type needs its
  // namespace.
  return engine::Sequence(core);
}

int Tweens::Kill(const Object* target, bool complete) {
  return KillWhere([target](const TweenCore& t) { return HasTarget(t, target); }, complete);
}

int Tweens::Kill(std::string_view id, bool complete) {
  return KillWhere([id](const TweenCore& t) { return HasId(t, id); }, complete);
}

int Tweens::Kill(int id, bool complete) {
  return KillWhere([id](const TweenCore& t) { return HasId(t, id); }, complete);
}

int Tweens::KillAll(bool complete) {
  return KillWhere([](const TweenCore&) { return true; }, complete);
}

int Tweens::Complete(const Object* target, bool withCallbacks) {
  int n = 0;
  TweenManager::Current().ForEach([&](TweenCore& t) {
    // An endless tween (negative loops) has no end to jump to, so it is skipped and not counted.
    if (!HasTarget(t, target) || t.complete() || t.loops < 0) return;
    t.RunGuarded([&] { t.Complete(withCallbacks); });
    ++n;
  });
  return n;
}

int Tweens::Pause(const Object* target) {
  int n = 0;
  TweenManager::Current().ForEach([&](TweenCore& t) {
    if (!HasTarget(t, target) || !t.playing()) return;
    t.Pause();
    ++n;
  });
  return n;
}

int Tweens::Play(const Object* target) {
  int n = 0;
  TweenManager::Current().ForEach([&](TweenCore& t) {
    // Complete tweens are left out here; Restart below takes them too.
    if (!HasTarget(t, target) || t.playing() || t.complete()) return;
    t.Play();
    ++n;
  });
  return n;
}

int Tweens::Restart(const Object* target, bool includeDelay) {
  int n = 0;
  TweenManager::Current().ForEach([&](TweenCore& t) {
    if (!HasTarget(t, target)) return;
    t.RunGuarded([&] { t.Restart(includeDelay); });
    ++n;
  });
  return n;
}

bool Tweens::IsTweening(const Object* target, bool alsoCheckIfIsPlaying) {
  bool found = false;
  TweenManager::Current().ForEach([&](TweenCore& t) {
    if (HasTarget(t, target) && (!alsoCheckIfIsPlaying || t.playing())) found = true;
  });
  return found;
}

int Tweens::TotalActiveTweens() { return static_cast<int>(TweenManager::Current().ActiveCount()); }

int Tweens::TotalPlayingTweens() {
  int n = 0;
  TweenManager::Current().ForEach([&](TweenCore& t) { n += t.playing() ? 1 : 0; });
  return n;
}

}  // namespace engine
