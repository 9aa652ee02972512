#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class AnimatorController;
class AudioClip;
}  // namespace engine

namespace content {

// State names of the plane's animator and the triggers that start them.
struct PlaneStates {
  static constexpr const char* kIdle = "idle";        // parked, or cruising with a slow bob
  static constexpr const char* kArrive = "arrive";    // "start": dives in from behind and above
  static constexpr const char* kArrive2 = "arrive2";  // "start2": sweeps in from the left in a bank
  static constexpr const char* kLand = "land";        // "start3": glide, touch down, roll out
  static constexpr const char* kDepart = "depart";    // "end": climbs away
};

// Poses the plane's body from its animator every frame: the body is offset from the plane's
// object along the state's flight curve, heading along its direction of travel and banking in
// turns, so a trigger visibly moves the aircraft. The object itself stays where the game puts it.
class PlanePose final : public engine::MonoBehaviour {
 public:
  void LateUpdate() override;
  void Reflect(engine::Reflector& r) override;

  // Offset and turn of the body at normalised time t of a state (t clamped to [0, 1]).
  struct Pose {
    engine::Vector3 offset;
    engine::Quaternion rotation;
  };
  [[nodiscard]] Pose Evaluate(const std::string& state, float t) const;

  engine::Handle<engine::Transform> body;
  engine::Handle<engine::Transform> propeller;
  // Speed (units/s along +z) at which the game moves the plane's object during the flight
  // arrivals; the heading takes it into account.
  float carrySpeed = 10.0f;
  // A parked plane does not bob and its propeller stands still until the first trigger.
  bool parked = false;

 private:
  float propellerAngle_ = 0.0f;
  float clock_ = 0.0f;
};

// The shared controller: triggers "start", "start2", "start3", "end".
[[nodiscard]] engine::AnimatorController& PlaneController(float arrivalSeconds, float landingSeconds);
// The engine drone the plane's sound source loops (made once).
[[nodiscard]] engine::AudioClip* PlaneEngineClip();

// The plane object's origin is where the game puts the rider (the plane sits 3 units to its
// left); the wheels touch the ground this far below it.
inline constexpr float kPlaneWheelDepth = 0.1f;

// Builds "PlaneModule" (animator, pose, body with its camera anchor "PlaneModuleCamer",
// and the sound source "planeaudio") under `parent` (null: scene root).
engine::GameObject* BuildPlane(engine::Transform* parent, float arrivalSeconds, bool parked);

}  // namespace content
