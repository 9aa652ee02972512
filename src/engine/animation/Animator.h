#pragma once
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {

// Normal and AnimatePhysics advance with the scaled frame time (there is no separate physics
// pass for animators); UnscaledTime ignores the time scale.
enum class AnimatorUpdateMode { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };

struct AnimatorStateInfo {
  std::string name;  // short name; empty when there is no such state
  int fullPathHash = 0;
  int shortNameHash = 0;
  int tagHash = 0;
  // Loops played in the integer part, the position in the clip in the fraction. Keeps counting
  // past 1 for a state that does not loop (its pose holds the last frame).
  float normalizedTime = 0;
  // Seconds one loop takes at the state's speed (its speed times its multiplier parameter).
  float length = 0;
  float speed = 1;
  float speedMultiplier = 1;
  bool loop = false;

  // "Base Layer.walk" or "walk".
  [[nodiscard]] bool IsName(std::string_view name) const;
  [[nodiscard]] bool IsTag(std::string_view tag) const;
};

struct AnimatorTransitionInfo {
  // "Base Layer.idel -> Base Layer.walk"; from any state "AnyState -> Base Layer.die".
  std::string name;
  int fullPathHash = 0;
  int nameHash = 0;          // of the short form "idel -> walk" ("AnyState -> die")
  int userNameHash = 0;      // of the transition's own name, if it has one
  float normalizedTime = 0;  // 0 at the start, 1 when done
  float duration = 0;        // seconds
  bool anyState = false;

  [[nodiscard]] bool IsName(std::string_view name) const;
  [[nodiscard]] bool IsUserName(std::string_view name) const;
};

// What a model is posed from: state A at timeA (the clip position, 0..1: the fraction of a
// looping state, clamped for one that does not loop), blended towards state B by weight during a
// transition. stateB is empty and weight 0 outside transitions.
struct AnimatorPose {
  std::string stateA;
  float timeA = 0;
  std::string stateB;
  float timeB = 0;
  float weight = 0;
};

// Plays an AnimatorController on one object: parameters, the current state and its time,
// transitions and animation events. Updated once per frame after tweens, before LateUpdate.
// Disabling it resets it: parameters to their defaults and the default state on the next update.
class Animator final : public Behaviour {
 public:
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  [[nodiscard]] static int StringToHash(std::string_view name) {
    return AnimatorController::StringToHash(name);
  }

  void Reflect(Reflector& r) override;
  void OnEnable() override;
  void OnDisable() override;

  // Parameters. A name the controller lacks, or one of another type, logs a warning once.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  [[nodiscard]] bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  [[nodiscard]] float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  [[nodiscard]] int GetInteger(std::string_view name) const;
  // Whether a trigger is set and not yet consumed.
  [[nodiscard]] bool IsTriggerSet(std::string_view name) const;
  [[nodiscard]] bool HasParameter(std::string_view name) const;

  // Goes to a state at the next update, cancelling any transition. kKeepTime starts the state
  // from 0, or leaves it running when it is already the current state. Layer 0 or -1.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
  // Blends from the current state to another over a fraction of the current state's length.
  void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                 float normalizedTimeOffset = kKeepTime);
  // Parameters to their defaults and the default state at the next update.
  void Rebind();

  // Advances by deltaTime seconds (times `speed`). The engine calls it once per frame.
  using Behaviour::Update;
  void Update(float deltaTime);

  [[nodiscard]] AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  [[nodiscard]] AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  [[nodiscard]] bool IsInTransition(int layer) const;
  [[nodiscard]] AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;
  [[nodiscard]] AnimatorPose GetPose() const;
  [[nodiscard]] int layerCount() const { return 1; }
  [[nodiscard]] AnimatorController* controller() const { return runtimeAnimatorController.Get(); }

  Handle<AnimatorController> runtimeAnimatorController;
  float speed = 1;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

 private:
  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct Playing {
    int state = -1;
    float time = 0;         // normalised
    bool entering = false;  // the next advance includes its start time (events and exit times at it)
  };
  struct Pending {
    int state = -1;
    float normalizedTime = kKeepTime;
    bool crossFade = false;
    float duration = 0;  // normalised, cross-fades only
  };
  struct Fired {
    std::string functionName;
    std::string parameter;
    std::string state;  // for the log line when nothing receives it
  };

  // The controller, with the parameter values matched to it (reset when it changed).
  AnimatorController* Bind();
  [[nodiscard]] const AnimatorController* BoundController() const;
  void ResetToDefaults(const AnimatorController& c);
  [[nodiscard]] int Parameter(std::string_view name, AnimatorControllerParameterType type) const;
  void Warn(std::string_view name, std::string_view what) const;

  [[nodiscard]] float EffectiveSpeed(const AnimatorState& s) const;
  [[nodiscard]] float StateDuration(const AnimatorState& s) const;
  // Advances one playing state by dt seconds, collecting the events it passes; returns the
  // normalised time it started from.
  float Advance(const AnimatorController& c, Playing& p, float dt, std::vector<Fired>& fired);
  [[nodiscard]] bool ConditionsHold(const AnimatorController& c, const AnimatorStateTransition& t) const;
  void ConsumeTriggers(const AnimatorController& c, const AnimatorStateTransition& t);
  void EvaluateTransitions(const AnimatorController& c, float fromTime, bool fromInclusive);
  void StartTransition(const AnimatorController& c, int destination, float offset, float seconds,
                       const std::string& userName, bool anyState);
  void ApplyPending(const AnimatorController& c);
  [[nodiscard]] AnimatorStateInfo InfoFor(const Playing& p) const;

  Handle<AnimatorController> bound_;
  std::vector<Value> values_;
  bool initialised_ = false;
  Playing current_;
  Playing next_;
  bool inTransition_ = false;
  float transitionElapsed_ = 0;
  float transitionDuration_ = 0;
  bool transitionAnyState_ = false;
  int transitionUserHash_ = 0;
  std::optional<Pending> pending_;
  mutable std::unordered_set<std::string> warned_;
};

}  // namespace engine
