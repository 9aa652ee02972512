/*
 * Holds the data of a state machine and answers lookups on it by name. Building code adds
 * parameters and states, each stored in a container with its position recorded in a name map, so a
 * lookup turns a name into an index. Entries are only ever appended, so an index keeps its meaning
 * once given. Transitions and conditions keep the names they refer to as text, which lets a graph
 * be built in any order; Validate then resolves those names and lists what does not fit.
 */
#include "engine/animation/AnimatorController.h"

#include <array>
#include <cmath>
#include <map>
#include <memory>

#include "engine/core/Log.h"

namespace engine {
namespace {

// One entry per byte value, each the result of eight shift-and-xor steps of the reflected CRC-32
// polynomial. Entry 128, for example, is shifted seven times down to 1, and the eighth step turns
// that into 0xEDB88320.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}
// Computed at compile time, so names can be hashed even while other statics are still being
// initialised.
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// Controllers shared for the whole run. The object registry is touched first so that it is
// destroyed after this map at exit (statics die in reverse order of construction).
std::map<std::string, std::unique_ptr<AnimatorController>>& SharedControllers() {
  static std::map<std::string, std::unique_ptr<AnimatorController>> shared =
      ((void)Object::LiveObjectCount(), std::map<std::string, std::unique_ptr<AnimatorController>>{});
  return shared;
}

const char* TypeName(AnimatorControllerParameterType type) {
  switch (type) {
    case AnimatorControllerParameterType::Float:
      return "float";
    case AnimatorControllerParameterType::Int:
      return "int";
    case AnimatorControllerParameterType::Bool:
      return "bool";
    case AnimatorControllerParameterType::Trigger:
      return "trigger";
  }
  return "?";
}

// Only Validate asks this; AddCondition stores any pairing unchecked. Equals on a Float parameter,
// for instance, is accepted while building and reported later.
bool ModeFits(AnimatorConditionMode mode, AnimatorControllerParameterType type) {
  using M = AnimatorConditionMode;
  using T = AnimatorControllerParameterType;
  switch (mode) {
    case M::If:
    case M::IfNot:
      return type == T::Bool || type == T::Trigger;
    case M::Greater:
    case M::Less:
      return type == T::Float || type == T::Int;
    case M::Equals:
    case M::NotEqual:
      return type == T::Int;
  }
  // Reached only by a value outside the enumerators, such as a cast integer; it fits no type.
  return false;
}

}  // namespace

AnimatorStateTransition& AnimatorStateTransition::AddCondition(AnimatorConditionMode mode, float threshold,
                                                               std::string parameter) {
  conditions.push_back(AnimatorCondition{mode, std::move(parameter), threshold});
  return *this;
}

// The destination is not looked up here. The other fields keep their struct defaults, so without a
// later condition or exit time Validate reports the transition.
AnimatorStateTransition& AnimatorState::AddTransition(std::string destination) {
  AnimatorStateTransition& t = transitions.emplace_back();
  t.destinationState = std::move(destination);
  return t;
}

// Events stay in the order they were added, not sorted by time, and the time is not range-checked
// until Validate.
AnimatorState& AnimatorState::AddEvent(float normalizedTime, std::string functionName,
                                       std::string parameter) {
  events.push_back(AnimationEvent{normalizedTime, std::move(functionName), std::move(parameter)});
  return *this;
}

AnimatorController::AnimatorController(std::string name) : Object(std::move(name)) {}

// `build` runs only on the call that creates the controller; later calls with the same name ignore
// theirs. The map owns the controller through a pointer, so the returned reference survives
// further insertions.
AnimatorController& AnimatorController::Shared(const std::string& name,
                                               const std::function<void(AnimatorController&)>& build) {
  auto& shared = SharedControllers();
  auto it = shared.find(name);
  if (it != shared.end()) return *it->second;
  auto controller = std::make_unique<AnimatorController>(name);
  AnimatorController& ref = *controller;
  // Registered before `build` runs, so a builder that asks for the same name gets this controller,
  // still partly filled, instead of recursing without end.
  shared.emplace(name, std::move(controller));
  if (build) build(ref);
  return ref;
}

AnimatorController* AnimatorController::FindShared(const std::string& name) {
  auto& shared = SharedControllers();
  auto it = shared.find(name);
  return it == shared.end() ? nullptr : it->second.get();
}

// The result is often negative: "123456789" gives 0xCBF43926, which is -873187034 as an int. Empty
// text gives 0, the same value as an unset hash field.
int AnimatorController::StringToHash(std::string_view text) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char ch : text) c = kCrcTable[(c ^ ch) & 0xFF] ^ (c >> 8);
  return static_cast<int>(c ^ 0xFFFFFFFFu);
}

// The parameters live in a vector, unlike the states and transitions, so the returned reference
// holds only until another parameter is added. On a type clash the existing parameter keeps its
// type and is still returned.
AnimatorControllerParameter& AnimatorController::AddParameter(std::string name,
                                                              AnimatorControllerParameterType type) {
  auto it = parameterIndex_.find(name);
  if (it != parameterIndex_.end()) {
    AnimatorControllerParameter& existing = parameters_[static_cast<size_t>(it->second)];
    if (existing.type != type) {
      Log::Error("AnimatorController {}: parameter '{}' already exists as a {}", this->name(), existing.name,
                 TypeName(existing.type));
    }
    return existing;
  }
  // The map copies the name and takes the current size as the index, so this has to come before
  // the append and before the name is moved away.
  parameterIndex_.emplace(name, static_cast<int>(parameters_.size()));
  AnimatorControllerParameter& p = parameters_.emplace_back();
  p.name = std::move(name);
  p.type = type;
  return p;
}

// Adding an existing name again overwrites its default; leaving out the value sets it back to
// false. AddFloat and AddInteger behave alike, with 0.
void AnimatorController::AddBool(std::string name, bool value) {
  AddParameter(std::move(name), AnimatorControllerParameterType::Bool).defaultBool = value;
}

void AnimatorController::AddFloat(std::string name, float value) {
  AddParameter(std::move(name), AnimatorControllerParameterType::Float).defaultFloat = value;
}

void AnimatorController::AddInteger(std::string name, int value) {
  AddParameter(std::move(name), AnimatorControllerParameterType::Int).defaultInt = value;
}

int AnimatorController::FindParameter(std::string_view name) const {
  auto it = parameterIndex_.find(name);
  return it == parameterIndex_.end() ? -1 : it->second;
}

int AnimatorController::FindParameterCached(std::string_view name, int& cache) const {
  if (cache >= 0 && static_cast<size_t>(cache) < parameters_.size() &&
      parameters_[static_cast<size_t>(cache)].name == name) {
    return cache;
  }
  // A miss stores -1, which fails the check above, so an absent name is searched for on each call
  // and is found once it has been added.
  cache = FindParameter(name);
  return cache;
}

int AnimatorController::FindStateCached(std::string_view name, int& cache) const {
  if (cache >= 0 && static_cast<size_t>(cache) < states_.size() &&
      states_[static_cast<size_t>(cache)].name == name)
    return cache;
  cache = FindState(name);
  return cache;
}

// For an existing name the new length and loop flag are ignored.
AnimatorState& AnimatorController::AddState(std::string name, float length, bool loop) {
  if (AnimatorState* existing = FindStateByName(name)) return *existing;
  const int index = static_cast<int>(states_.size());
  stateIndex_.emplace(name, index);
  AnimatorState& s = states_.emplace_back();
  // Both hashes need the name, so they are taken before it is moved into the state. "walk" is
  // hashed as "walk" and as "Base Layer.walk".
  s.shortNameHash = StringToHash(name);
  s.fullPathHash = StringToHash(std::string(kLayerName) + "." + name);
  s.name = std::move(name);
  s.length = length;
  s.loop = loop;
  if (defaultState_ < 0) defaultState_ = index;
  return s;
}

AnimatorStateTransition& AnimatorController::AddTransition(const std::string& from, std::string to) {
  if (AnimatorState* source = FindStateByName(from)) return source->AddTransition(std::move(to));
  Log::Error("AnimatorController {}: transition from unknown state '{}'", name(), from);
  // One entry per failed call, so two transitions from the same unknown state are reported twice.
  orphanSources_.push_back(from);
  AnimatorStateTransition& t = orphans_.emplace_back();
  t.destinationState = std::move(to);
  return t;
}

AnimatorStateTransition& AnimatorController::AddAnyStateTransition(std::string to) {
  AnimatorStateTransition& t = anyState_.emplace_back();
  t.destinationState = std::move(to);
  return t;
}

// The state must already have been added; an unknown name leaves the current default in place.
bool AnimatorController::SetDefaultState(const std::string& name) {
  const int index = FindState(name);
  if (index < 0) return false;
  defaultState_ = index;
  return true;
}

AnimatorState* AnimatorController::FindStateByName(std::string_view name) {
  const int index = FindState(name);
  return index < 0 ? nullptr : &states_[static_cast<size_t>(index)];
}

int AnimatorController::FindState(std::string_view name) const {
  auto it = stateIndex_.find(name);
  return it == stateIndex_.end() ? -1 : it->second;
}

std::vector<std::string> AnimatorController::Validate() const {
  std::vector<std::string> problems;
  if (states_.empty()) problems.push_back("no states");
  for (const std::string& from : orphanSources_)
    problems.push_back("transition from unknown state '" + from + "'");

  auto checkTransition = [&](const std::string& from, const AnimatorStateTransition& t, bool anyState) {
    const std::string where = from + " -> " + t.destinationState;
    if (FindState(t.destinationState) < 0) problems.push_back(where + ": unknown destination state");
    // An exit time does not excuse an any-state transition, so one that has an exit time but no
    // condition is still reported.
    if (t.conditions.empty() && (anyState || !t.hasExitTime)) {
      problems.push_back(where + ": no condition and no exit time, it fires every update");
    }
    // Written as a negated comparison so that NaN is caught too, since `duration < 0` would be
    // false for it. Zero is allowed.
    if (!(t.duration >= 0) || !std::isfinite(t.duration)) problems.push_back(where + ": bad duration");
    if (t.hasExitTime && !(t.exitTime >= 0)) problems.push_back(where + ": bad exit time");
    for (const AnimatorCondition& c : t.conditions) {
      const int p = FindParameter(c.parameter);
      if (p < 0) {
        problems.push_back(where + ": unknown parameter '" + c.parameter + "'");
      } else if (!ModeFits(c.mode, parameters_[static_cast<size_t>(p)].type)) {
        problems.push_back(where + ": condition does not fit the " +
                           TypeName(parameters_[static_cast<size_t>(p)].type) + " parameter '" + c.parameter +
                           "'");
      }
    }
  };

  for (const AnimatorState& s : states_) {
    if (!(s.length > 0) || !std::isfinite(s.length)) problems.push_back(s.name + ": length must be positive");
    if (!s.speedParameter.empty()) {
      const int p = FindParameter(s.speedParameter);
      // The index test comes first because -1 must not reach the array access.
      if (p < 0 || parameters_[static_cast<size_t>(p)].type != AnimatorControllerParameterType::Float) {
        problems.push_back(s.name + ": speed parameter '" + s.speedParameter + "' is not a float parameter");
      }
    }
    for (const AnimationEvent& e : s.events) {
      if (!(e.time >= 0 && e.time <= 1))
        problems.push_back(s.name + ": event '" + e.functionName + "' outside 0..1");
      if (e.functionName.empty()) problems.push_back(s.name + ": event without a function name");
    }
    for (const AnimatorStateTransition& t : s.transitions) checkTransition(s.name, t, false);
  }
  for (const AnimatorStateTransition& t : anyState_) checkTransition("AnyState", t, true);
  return problems;
}

}  // namespace engine
