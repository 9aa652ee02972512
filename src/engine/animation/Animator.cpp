/*
 * Runs a single-layer animation state machine: it advances the normalised time of the playing
 * state, starts and finishes transitions, and sends animation events to the game object. Bind ties
 * parameter values and playback to the assigned controller and resets both when that controller
 * changes; until then the const queries answer with defaults and the starting state. Play and
 * CrossFade only store a request. Update applies it before time advances, then either progresses
 * the running transition or looks for a new one, and calls event handlers last.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimatorSubsystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SafeCall.h"

namespace engine {
namespace {

using PT = AnimatorControllerParameterType;

const std::string& LayerPrefix() {
  static const std::string prefix = std::string(AnimatorController::kLayerName) + ".";
  return prefix;
}

// How many times the clip position `at` (0..1) is passed when the normalised time moves from
// `from` to `to`: once per loop for a repeating point, at most once otherwise.
int Crossings(float from, float to, float at, bool inclusiveFrom, bool repeating) {
  // Written as a negation so that a NaN time also counts nothing, as backward motion does.
  if (!(to >= from)) return 0;
  // The start point is left out unless the state was just entered, because the previous update
  // already counted it as its end.
  if (!repeating) return (inclusiveFrom ? from <= at : from < at) && at <= to ? 1 : 0;
  const double lo = static_cast<double>(from) - at;
  const double hi = static_cast<double>(to) - at;
  // Finds the whole loops k for which at + k lies in the interval. From 0.9 to 2.3 with at = 0.25,
  // lo is 0.65 and hi is 2.05, so k runs from 1 to 2 and the result is 2.
  const double first = std::max(0.0, inclusiveFrom ? std::ceil(lo) : std::floor(lo) + 1);
  const double last = std::floor(hi);
  // The cap keeps the cast within the range of int.
  return last >= first ? static_cast<int>(std::min(last - first + 1, 1e6)) : 0;
}

}  // namespace

// ---- state info ----

bool AnimatorStateInfo::IsName(std::string_view name) const {
  // An info that describes no state has both hashes at zero and must not match any name.
  if (fullPathHash == 0 && shortNameHash == 0) return false;
  const int h = Animator::StringToHash(name);
  return h == fullPathHash || h == shortNameHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const {
  return tagHash != 0 && Animator::StringToHash(tag) == tagHash;
}

bool AnimatorTransitionInfo::IsName(std::string_view n) const {
  if (name.empty()) return false;
  const int h = Animator::StringToHash(n);
  return h == fullPathHash || h == nameHash;
}

bool AnimatorTransitionInfo::IsUserName(std::string_view n) const {
  return userNameHash != 0 && Animator::StringToHash(n) == userNameHash;
}

// ---- lifecycle ----

void Animator::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("runtimeAnimatorController", runtimeAnimatorController);
  r.Field("speed", speed);
  r.Field("updateMode", updateMode);
}

void Animator::OnEnable() { Engine::Current().GetOrAddSubsystem<AnimatorSubsystem>().Add(this); }

void Animator::OnDisable() {
  // The engine or its subsystem may already be gone at this point, so neither is assumed or
  // created.
  if (Engine* e = Engine::CurrentOrNull()) {
    if (auto* s = e->GetSubsystem<AnimatorSubsystem>()) s->Remove(this);
  }
  // The engine resets an animator when it stops: its owner sets parameters again on enable.
  if (AnimatorController* c = Bind()) ResetToDefaults(*c);
}

// Returns the assigned controller ready for use, or null when there is none. A controller other
// than the bound one discards all parameter values and playback. The setters call this before
// writing, so that values_ has an entry for the index they found.
AnimatorController* Animator::Bind() {
  AnimatorController* c = runtimeAnimatorController.Get();
  if (!c) {
    // Forgetting the old controller means that assigning it again later counts as a change and
    // resets it.
    bound_ = nullptr;
    return nullptr;
  }
  if (bound_.Get() != c) {
    bound_ = c;
    ResetToDefaults(*c);
  } else if (values_.size() < c->parameters().size()) {
    // Parameters added to the controller after binding start at their defaults.
    for (size_t i = values_.size(); i < c->parameters().size(); ++i) {
      const auto& p = c->parameters()[i];
      values_.push_back(Value{p.defaultFloat, p.defaultInt, p.defaultBool});
    }
  }
  return c;
}

// The const counterpart of Bind: gives the controller only while values_ and the playing states
// belong to it, so a query does not apply one controller's indices to another's data.
const AnimatorController* Animator::BoundController() const {
  const AnimatorController* c = runtimeAnimatorController.Get();
  return c && bound_.Get() == c ? c : nullptr;
}

// Values are stored in the order of the controller's parameters, so one index addresses both
// lists. Clearing initialised_ makes the next Update begin in the default state, and a stored Play
// or CrossFade request is dropped.
void Animator::ResetToDefaults(const AnimatorController& c) {
  values_.clear();
  for (const auto& p : c.parameters()) values_.push_back(Value{p.defaultFloat, p.defaultInt, p.defaultBool});
  initialised_ = false;
  inTransition_ = false;
  pending_.reset();
  current_ = Playing{};
  next_ = Playing{};
}

void Animator::Rebind() {
  // Bind resets only on a change of controller; the explicit reset covers one that was already
  // bound.
  if (AnimatorController* c = Bind()) ResetToDefaults(*c);
}

void Animator::Warn(std::string_view name, std::string_view what) const {
  // The message and name together form the key, so a wrong name used every frame is logged once,
  // while a different problem with the same name is still reported.
  std::string key = std::string(what) + ":" + std::string(name);
  if (!warned_.insert(key).second) return;
  const std::string owner = gameObject() ? gameObject()->name() : std::string("?");
  Log::Warn("Animator on {}: {} '{}'", owner, what, name);
}

// ---- parameters ----

int Animator::Parameter(std::string_view name, AnimatorControllerParameterType type) const {
  // Looks in the assigned controller, which may not be bound yet. The index therefore says nothing
  // about the size of values_: setters call Bind first, and getters check the size.
  const AnimatorController* c = runtimeAnimatorController.Get();
  if (!c) {
    Warn(name, "no controller; ignoring parameter");
    return -1;
  }
  const int index = c->FindParameter(name);
  if (index < 0) {
    Warn(name, "parameter does not exist:");
    return -1;
  }
  if (c->parameters()[static_cast<size_t>(index)].type != type) {
    Warn(name, "parameter type mismatch:");
    return -1;
  }
  return index;
}

void Animator::SetTrigger(std::string_view name) {
  const int i = Parameter(name, PT::Trigger);
  // The trigger stays set until a transition with a condition on it starts, ResetTrigger clears it
  // or the animator is reset.
  if (i >= 0 && Bind()) values_[static_cast<size_t>(i)].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
  const int i = Parameter(name, PT::Trigger);
  if (i >= 0 && Bind()) values_[static_cast<size_t>(i)].b = false;
}

// Unlike GetBool, this logs nothing for an unknown name, and it reports an unbound controller's
// trigger as unset whatever its default.
bool Animator::IsTriggerSet(std::string_view name) const {
  const AnimatorController* c = runtimeAnimatorController.Get();
  const int i = c ? c->FindParameter(name) : -1;
  if (i < 0 || c->parameters()[static_cast<size_t>(i)].type != PT::Trigger) return false;
  return BoundController() && static_cast<size_t>(i) < values_.size() && values_[static_cast<size_t>(i)].b;
}

bool Animator::HasParameter(std::string_view name) const {
  const AnimatorController* c = runtimeAnimatorController.Get();
  return c && c->FindParameter(name) >= 0;
}

void Animator::SetBool(std::string_view name, bool value) {
  const int i = Parameter(name, PT::Bool);
  if (i >= 0 && Bind()) values_[static_cast<size_t>(i)].b = value;
}

bool Animator::GetBool(std::string_view name) const {
  const int i = Parameter(name, PT::Bool);
  if (i < 0) return false;
  // Without a stored value, because the controller is unbound or the parameter was added since,
  // the default is returned: the same value Bind would store.
  if (BoundController() && static_cast<size_t>(i) < values_.size()) return values_[static_cast<size_t>(i)].b;
  return controller()->parameters()[static_cast<size_t>(i)].defaultBool;
}

void Animator::SetFloat(std::string_view name, float value) {
  const int i = Parameter(name, PT::Float);
  if (i >= 0 && Bind()) values_[static_cast<size_t>(i)].f = value;
}

float Animator::GetFloat(std::string_view name) const {
  const int i = Parameter(name, PT::Float);
  if (i < 0) return 0;
  if (BoundController() && static_cast<size_t>(i) < values_.size()) return values_[static_cast<size_t>(i)].f;
  return controller()->parameters()[static_cast<size_t>(i)].defaultFloat;
}

void Animator::SetInteger(std::string_view name, int value) {
  const int i = Parameter(name, PT::Int);
  if (i >= 0 && Bind()) values_[static_cast<size_t>(i)].i = value;
}

int Animator::GetInteger(std::string_view name) const {
  const int i = Parameter(name, PT::Int);
  if (i < 0) return 0;
  if (BoundController() && static_cast<size_t>(i) < values_.size()) return values_[static_cast<size_t>(i)].i;
  return controller()->parameters()[static_cast<size_t>(i)].defaultInt;
}

// ---- playback control ----

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  if (layer != 0 && layer != -1) {
    Warn(stateName, "only the base layer exists; cannot play");
    return;
  }
  // Bind has to come before the request is stored, since binding a changed controller clears
  // pending_.
  AnimatorController* c = Bind();
  const int state = c ? c->FindState(stateName) : -1;
  if (state < 0) {
    Warn(stateName, "state could not be found:");
    return;
  }
  // A later request before the next Update replaces this one. A normalizedTime that is not finite
  // is kept as it is, because ApplyPending gives it a meaning of its own.
  pending_ = Pending{state, normalizedTime, false, 0};
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
  if (layer != 0 && layer != -1) {
    Warn(stateName, "only the base layer exists; cannot cross-fade");
    return;
  }
  AnimatorController* c = Bind();
  const int state = c ? c->FindState(stateName) : -1;
  if (state < 0) {
    Warn(stateName, "state could not be found:");
    return;
  }
  // The duration is a fraction of the current state's duration, so it becomes seconds only when
  // applied, once that state is known.
  pending_ = Pending{state, normalizedTimeOffset, true, std::max(0.0f, normalizedTransitionDuration)};
}

// ---- the update ----

float Animator::EffectiveSpeed(const AnimatorState& s) const {
  if (s.speedParameter.empty()) return s.speed;
  const AnimatorController* c = BoundController();
  const int i = c ? c->FindParameterCached(s.speedParameter, s.speedParameterIndex) : -1;
  // A multiplier parameter that is missing, not a float or not yet stored leaves the state's plain
  // speed in force.
  if (i < 0 || c->parameters()[static_cast<size_t>(i)].type != PT::Float ||
      static_cast<size_t>(i) >= values_.size()) {
    return s.speed;
  }
  return s.speed * values_[static_cast<size_t>(i)].f;
}

float Animator::StateDuration(const AnimatorState& s) const {
  const float v = std::fabs(EffectiveSpeed(s));
  // A 2 second state at speed -0.5 lasts 4 seconds. At speed zero the plain length stands in,
  // which avoids dividing by zero. The animator's own speed is not included.
  return v > 0 ? s.length / v : s.length;
}

// Moves p by dt and queues the events it passes. Returns the time before the move, so that
// EvaluateTransitions can test exit times over the same interval.
float Animator::Advance(const AnimatorController& c, Playing& p, float dt, std::vector<Fired>& fired) {
  const AnimatorState& s = c.state(p.state);
  const float from = p.time;
  // Time is counted in clip lengths and is neither wrapped nor held at 1: half a second at speed 1
  // in a 2 second clip adds 0.25, and 2.25 means a quarter into the third loop. A state without
  // length stays where it is.
  if (s.length > 0) p.time += dt * EffectiveSpeed(s) / s.length;
  for (const AnimationEvent& e : s.events) {
    // A few calls at most per event and update, whatever a tiny clip at a long frame would ask for.
    const int n = std::min(Crossings(from, p.time, e.time, p.entering, s.loop), 4);
    for (int k = 0; k < n; ++k) fired.push_back(Fired{e.functionName, e.parameter, s.name});
  }
  return from;
}

// Every condition must hold, and one on an unknown parameter fails. An empty list holds, which
// leaves the exit time, if there is one, as the only gate.
bool Animator::ConditionsHold(const AnimatorController& c, const AnimatorStateTransition& t) const {
  for (const AnimatorCondition& cond : t.conditions) {
    const int i = c.FindParameterCached(cond.parameter, cond.parameterIndex);
    if (i < 0 || static_cast<size_t>(i) >= values_.size()) return false;
    const Value& v = values_[static_cast<size_t>(i)];
    const PT type = c.parameters()[static_cast<size_t>(i)].type;
    const float number = type == PT::Int ? static_cast<float>(v.i) : v.f;
    // Stays false when the mode does not suit the parameter's type, such as Greater on a bool.
    bool ok = false;
    switch (cond.mode) {
      case AnimatorConditionMode::If:
        ok = (type == PT::Bool || type == PT::Trigger) && v.b;
        break;
      case AnimatorConditionMode::IfNot:
        ok = (type == PT::Bool || type == PT::Trigger) && !v.b;
        break;
      case AnimatorConditionMode::Greater:
        ok = (type == PT::Float || type == PT::Int) && number > cond.threshold;
        break;
      case AnimatorConditionMode::Less:
        ok = (type == PT::Float || type == PT::Int) && number < cond.threshold;
        break;
      case AnimatorConditionMode::Equals:
        // The threshold is a float, so for an int it is rounded to the nearest whole number first:
        // 2.9999 compares as 3.
        ok = type == PT::Int ? v.i == static_cast<int>(std::lround(cond.threshold))
                             : (type == PT::Float && v.f == cond.threshold);
        break;
      case AnimatorConditionMode::NotEqual:
        ok = type == PT::Int ? v.i != static_cast<int>(std::lround(cond.threshold))
                             : (type == PT::Float && v.f != cond.threshold);
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// Called only once a transition is certain to start, so a trigger is not used up by one still
// waiting for its exit time. Bools keep their value.
void Animator::ConsumeTriggers(const AnimatorController& c, const AnimatorStateTransition& t) {
  for (const AnimatorCondition& cond : t.conditions) {
    const int i = c.FindParameter(cond.parameter);
    if (i >= 0 && c.parameters()[static_cast<size_t>(i)].type == PT::Trigger &&
        static_cast<size_t>(i) < values_.size()) {
      values_[static_cast<size_t>(i)].b = false;
    }
  }
}

void Animator::StartTransition(const AnimatorController& c, int destination, float offset, float seconds,
                               const std::string& userName, bool anyState) {
  (void)c;
  // The source stays in current_ and goes on playing beside next_ until Update completes the
  // transition. The entering flag lets an event exactly at the offset fire.
  next_ = Playing{destination, offset, true};
  inTransition_ = true;
  transitionElapsed_ = 0;
  transitionDuration_ = std::max(0.0f, seconds);
  transitionAnyState_ = anyState;
  transitionUserHash_ = userName.empty() ? 0 : StringToHash(userName);
}

// Starts at most one transition, the first that passes every test. The interval from fromTime to
// current_.time is what this update just played. Update calls this only while no transition is
// running, so conditions cannot interrupt one.
void Animator::EvaluateTransitions(const AnimatorController& c, float fromTime, bool fromInclusive) {
  const AnimatorState& source = c.state(current_.state);
  auto fire = [&](const AnimatorStateTransition& t, bool anyState) {
    const int destination = c.FindStateCached(t.destinationState, t.destinationIndex);
    if (destination < 0) {
      Warn(t.destinationState, "transition to a state that does not exist:");
      return false;
    }
    // Without this test, an any-state transition whose conditions stay true would keep restarting
    // the state it leads to.
    if (anyState && !t.canTransitionToSelf && destination == current_.state) return false;
    if (!ConditionsHold(c, t)) return false;
    // An exit time below 1 is met again in each loop, one of 1 or more only once. Moving from 1.7
    // to 1.8 passes an exit time of 0.75, but not one of 1.5.
    if (t.hasExitTime && !Crossings(fromTime, current_.time, t.exitTime, fromInclusive, t.exitTime < 1))
      return false;
    ConsumeTriggers(c, t);
    // Without a fixed duration the value is a fraction of the source: 0.25 of a state lasting 2
    // seconds gives 0.5 seconds.
    const float seconds = t.hasFixedDuration ? t.duration : t.duration * StateDuration(source);
    StartTransition(c, destination, t.offset, seconds, t.name, anyState);
    return true;
  };
  // The engine's order: transitions from any state first, then the current state's, each in order.
  for (const AnimatorStateTransition& t : c.anyStateTransitions()) {
    if (fire(t, true)) return;
  }
  for (const AnimatorStateTransition& t : source.transitions) {
    if (fire(t, false)) return;
  }
}

void Animator::ApplyPending(const AnimatorController& c) {
  const Pending p = *pending_;
  pending_.reset();
  // The index was looked up when the request was made, and the controller's state list may have
  // changed since.
  if (p.state < 0 || static_cast<size_t>(p.state) >= c.states().size()) return;
  const bool same = p.state == current_.state;
  if (p.crossFade) {
    // Update has already put current_ on a valid state, so its duration can be read even for a
    // request made before the first update.
    const float seconds = p.duration * StateDuration(c.state(current_.state));
    StartTransition(c, p.state, std::isfinite(p.normalizedTime) ? p.normalizedTime : 0, seconds, {}, false);
    return;
  }
  // Play cuts off a running transition, even when it names the state already playing.
  inTransition_ = false;
  // A time that is not finite means none was asked for: the current state carries on undisturbed,
  // and any other state starts at 0.
  if (std::isfinite(p.normalizedTime)) {
    current_ = Playing{p.state, p.normalizedTime, true};
  } else if (!same) {
    current_ = Playing{p.state, 0, true};
  }
}

void Animator::Update(float deltaTime) {
  AnimatorController* c = Bind();
  if (!c || c->states().empty()) return;
  // Besides the first update, this catches a current state whose index the controller no longer
  // has. A negative default state falls back to the first one.
  if (!initialised_ || current_.state < 0 || static_cast<size_t>(current_.state) >= c->states().size()) {
    const int start = c->defaultState() >= 0 ? c->defaultState() : 0;
    current_ = Playing{start, 0, true};
    inTransition_ = false;
    initialised_ = true;
  }
  // Has to follow the block above, which would otherwise overwrite a Play made before the first
  // update.
  if (pending_) ApplyPending(*c);

  const float dt = deltaTime * speed;
  std::vector<Fired> fired;
  // Saved before the flag is cleared, so that an exit time exactly at the entry position still
  // counts below.
  const bool entering = current_.entering;
  const float from = Advance(*c, current_, dt, fired);
  current_.entering = false;
  if (inTransition_) {
    // Both states advance and queue their events while they blend.
    Advance(*c, next_, dt, fired);
    next_.entering = false;
    // The absolute value lets a transition finish even when the animator's speed is negative.
    transitionElapsed_ += std::fabs(dt);
    // A transition is seen for at least one update, even one of no duration.
    if (transitionElapsed_ >= transitionDuration_) {
      // next_ keeps the time it has reached, so the motion does not jump. Its own transitions are
      // first examined in the next update.
      current_ = next_;
      inTransition_ = false;
    }
  } else {
    EvaluateTransitions(*c, from, entering);
  }

  // Handlers run last: they may set parameters, play states or destroy the object.
  GameObject* go = gameObject();
  for (const Fired& f : fired) {
    // Tested before each event, so the rest of the queue is dropped once a handler has destroyed
    // the animator or its object.
    if (!go || IsMarkedForDestroy() || go->IsMarkedForDestroy()) break;
    SafeCall("AnimationEvent", [&] {
      if (!go->SendMessage(f.functionName, f.parameter, SendMessageOptions::DontRequireReceiver)) {
        Log::Error("AnimationEvent '{}' on '{}' in state '{}' has no receiver!", f.functionName, go->name(),
                   f.state);
      }
    });
  }
}

// ---- queries ----

AnimatorStateInfo Animator::InfoFor(const Playing& p) const {
  AnimatorStateInfo info;
  const AnimatorController* c = runtimeAnimatorController.Get();
  // A state that is missing or out of range yields an info left at its defaults.
  if (!c || p.state < 0 || static_cast<size_t>(p.state) >= c->states().size()) return info;
  const AnimatorState& s = c->state(p.state);
  info.name = s.name;
  info.fullPathHash = s.fullPathHash;
  info.shortNameHash = s.shortNameHash;
  info.tagHash = s.tag.empty() ? 0 : StringToHash(s.tag);
  info.normalizedTime = p.time;
  info.speed = s.speed;
  // Recovers the parameter's factor by division: a speed of 2 with an effective speed of 3 gives
  // 1.5. A speed of zero cannot be divided by and reports 1.
  info.speedMultiplier = s.speed != 0 ? EffectiveSpeed(s) / s.speed : 1;
  info.length = StateDuration(s);
  info.loop = s.loop;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer != 0) return {};
  if (!initialised_ || !BoundController()) {
    // Not updated yet: the default state at its start.
    const AnimatorController* c = runtimeAnimatorController.Get();
    if (!c || c->states().empty()) return {};
    return InfoFor(Playing{c->defaultState() >= 0 ? c->defaultState() : 0, 0, true});
  }
  return InfoFor(current_);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (layer != 0 || !IsInTransition(0)) return {};
  return InfoFor(next_);
}

bool Animator::IsInTransition(int layer) const {
  // After a change of controller the flag still describes the old one until the next Bind, hence
  // the last test.
  return layer == 0 && initialised_ && inTransition_ && BoundController();
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
  AnimatorTransitionInfo info;
  if (!IsInTransition(layer)) return info;
  const AnimatorController* c = BoundController();
  const std::string& to = c->state(next_.state).name;
  const std::string& from = c->state(current_.state).name;
  std::string shortName;
  if (transitionAnyState_) {
    // The full name carries the layer prefix and the short one does not; both are hashed, so
    // AnimatorTransitionInfo::IsName accepts either form.
    info.name = "AnyState -> " + LayerPrefix() + to;
    shortName = "AnyState -> " + to;
  } else {
    info.name = LayerPrefix() + from + " -> " + LayerPrefix() + to;
    shortName = from + " -> " + to;
  }
  info.fullPathHash = StringToHash(info.name);
  info.nameHash = StringToHash(shortName);
  info.userNameHash = transitionUserHash_;
  info.duration = transitionDuration_;
  info.normalizedTime =
      transitionDuration_ > 0 ? std::min(1.0f, transitionElapsed_ / transitionDuration_) : 0;
  info.anyState = transitionAnyState_;
  return info;
}

AnimatorPose Animator::GetPose() const {
  AnimatorPose pose;
  const AnimatorController* c = runtimeAnimatorController.Get();
  if (!c || c->states().empty()) return pose;
  // A looping state keeps only the fraction of its time, so 2.25 becomes 0.25 and -0.25 becomes
  // 0.75. Any other state holds at its first or last position.
  auto phase = [&](const Playing& p) {
    const AnimatorState& s = c->state(p.state);
    if (s.loop) return p.time - std::floor(p.time);
    return std::clamp(p.time, 0.0f, 1.0f);
  };
  Playing a = current_;
  if (!initialised_ || !BoundController())
    a = Playing{c->defaultState() >= 0 ? c->defaultState() : 0, 0, true};
  pose.stateA = c->state(a.state).name;
  pose.timeA = phase(a);
  if (IsInTransition(0)) {
    pose.stateB = c->state(next_.state).name;
    pose.timeB = phase(next_);
    // Rises from 0 to 1 as the transition runs: 0.1 seconds into 0.4 gives 0.25.
    pose.weight = transitionDuration_ > 0 ? std::min(1.0f, transitionElapsed_ / transitionDuration_) : 0;
  }
  return pose;
}

}  // namespace engine
