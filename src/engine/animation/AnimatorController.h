#pragma once
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// Values as the editor numbers them, so reflected data reads the same.
enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

// If/IfNot test a trigger or bool; Greater/Less a float or int (strictly); Equals/NotEqual an int.
struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0;
  // Where `parameter` was last found (checked by name before use; see FindParameterCached).
  mutable int parameterIndex = -1;
};

// A call into the object's behaviours when the state's clip passes `time` (normalised, 0..1).
// The handler is the message handler registered under `functionName`; it receives `parameter`.
struct AnimationEvent {
  float time = 0;
  std::string functionName;
  std::string parameter;
};

struct AnimatorStateTransition {
  std::string destinationState;
  // All must hold. Triggers among them are consumed when the transition starts.
  std::vector<AnimatorCondition> conditions;
  // With an exit time the transition can only start in the update in which the source state's
  // normalised time passes exitTime: once per loop when exitTime < 1, once at all otherwise.
  bool hasExitTime = false;
  float exitTime = 0.75f;
  // Seconds when hasFixedDuration, else a fraction of the source state's length.
  bool hasFixedDuration = true;
  float duration = 0.25f;
  // Normalised time at which the destination starts.
  float offset = 0;
  // Any-state transitions only: whether one may restart the state that is already playing.
  bool canTransitionToSelf = true;
  // Optional name for AnimatorTransitionInfo::IsUserName.
  std::string name;
  // Where destinationState was last found (checked by name before use; see FindStateCached).
  mutable int destinationIndex = -1;

  AnimatorStateTransition& AddCondition(AnimatorConditionMode mode, float threshold, std::string parameter);
  // Shorthands for the common cases.
  AnimatorStateTransition& OnTrigger(std::string trigger) {
    return AddCondition(AnimatorConditionMode::If, 0, std::move(trigger));
  }
  AnimatorStateTransition& WithDuration(float seconds) {
    hasFixedDuration = true;
    duration = seconds;
    return *this;
  }
  AnimatorStateTransition& WithExitTime(float normalizedTime) {
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
  }
};

// One state of the base layer: a clip of `length` seconds played at `speed` (times the float
// parameter named by speedParameter, when set), looping or holding its last frame.
struct AnimatorState {
  std::string name;
  float length = 1;
  bool loop = false;
  float speed = 1;
  std::string speedParameter;
  mutable int speedParameterIndex = -1;  // see FindParameterCached
  std::string tag;
  std::vector<AnimationEvent> events;
  // Evaluated in order; deque so references handed out stay valid.
  std::deque<AnimatorStateTransition> transitions;
  int shortNameHash = 0;
  int fullPathHash = 0;

  AnimatorStateTransition& AddTransition(std::string destination);
  AnimatorState& AddEvent(float normalizedTime, std::string functionName, std::string parameter = {});
};

// The state machine data that many animators share: parameters with defaults, states and the
// transitions between them. Built by code; one layer, the "Base Layer".
class AnimatorController final : public Object {
  // Lets the name maps be searched with a string_view without making a string.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  using NameMap = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;

 public:
  static constexpr std::string_view kLayerName = "Base Layer";

  explicit AnimatorController(std::string name = "AnimatorController");

  // The controller registered under `name` for the whole run, built by `build` on first use.
  static AnimatorController& Shared(const std::string& name,
                                    const std::function<void(AnimatorController&)>& build);
  [[nodiscard]] static AnimatorController* FindShared(const std::string& name);

  // CRC-32 of the text as a signed int, the engine's name hash.
  [[nodiscard]] static int StringToHash(std::string_view text);

  // Adding a parameter again with the same name returns the existing one.
  AnimatorControllerParameter& AddParameter(std::string name, AnimatorControllerParameterType type);
  void AddTrigger(std::string name) {
    AddParameter(std::move(name), AnimatorControllerParameterType::Trigger);
  }
  void AddBool(std::string name, bool value = false);
  void AddFloat(std::string name, float value = 0);
  void AddInteger(std::string name, int value = 0);

  // The first state added is the default state. Adding a state again returns the existing one.
  AnimatorState& AddState(std::string name, float length, bool loop);
  // A transition out of `from` (which must exist) to `to` (which may be added later).
  AnimatorStateTransition& AddTransition(const std::string& from, std::string to);
  AnimatorStateTransition& AddAnyStateTransition(std::string to);
  bool SetDefaultState(const std::string& name);

  [[nodiscard]] const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
  [[nodiscard]] int FindParameter(std::string_view name) const;
  [[nodiscard]] const std::deque<AnimatorState>& states() const { return states_; }
  [[nodiscard]] const AnimatorState& state(int index) const { return states_[static_cast<size_t>(index)]; }
  [[nodiscard]] AnimatorState* FindStateByName(std::string_view name);
  [[nodiscard]] int FindState(std::string_view name) const;
  // As FindParameter and FindState, remembering the answer in `cache`. Names are unique, so a
  // cached index whose entry has the name is the answer; anything else is looked up again.
  // Animators resolve their transitions every update: this spares a hash per condition.
  [[nodiscard]] int FindParameterCached(std::string_view name, int& cache) const;
  [[nodiscard]] int FindStateCached(std::string_view name, int& cache) const;
  [[nodiscard]] int defaultState() const { return defaultState_; }
  [[nodiscard]] const std::deque<AnimatorStateTransition>& anyStateTransitions() const { return anyState_; }

  // Problems a content builder should fix: unknown states or parameters, conditions that do not
  // fit their parameter's type, transitions that could fire every frame, bad lengths or times.
  [[nodiscard]] std::vector<std::string> Validate() const;

 private:
  std::vector<AnimatorControllerParameter> parameters_;
  NameMap parameterIndex_;
  std::deque<AnimatorState> states_;
  NameMap stateIndex_;
  std::deque<AnimatorStateTransition> anyState_;
  // Transitions asked for out of a state that does not exist: kept so the caller's reference
  // stays valid, never evaluated, reported by Validate.
  std::deque<AnimatorStateTransition> orphans_;
  std::vector<std::string> orphanSources_;
  int defaultState_ = -1;
};

}  // namespace engine
