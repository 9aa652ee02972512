#pragma once
#include <functional>
#include <string>
#include <vector>

#include "battle/ILookControl.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The player's look control on the root of the weapon rig: dragging turns the rig (yaw) and its
// child `arms` (pitch) within limits, with a smoothed drag speed and a drift near the screen
// edges; the end-of-battle move lowers the gun.
class CameraControl final : public engine::MonoBehaviour, public ILookControl {
 public:
  static constexpr float kLimitInset = 0.00001f;
  static constexpr float kEdgeDriftSpeed = 150.0f;
  static constexpr float kEdgeDriftStep = 75.0f;

  void Start() override;
  void Update() override;
  void Reflect(engine::Reflector& r) override;

  // The touch at `x` lies in the left or right fifth of the screen (`left` says which).
  [[nodiscard]] bool InMoveZone(float x, bool& left) const;
  [[nodiscard]] static float ClampAngle(float angle);

  // ---- ILookControl ----
  void GameExit(const std::vector<std::function<void()>>& done) override;
  void SetRecoverSpeed(const std::string& str) override;
  void SetMaxXValue(const std::string& str) override;
  void SetMinXValue(const std::string& str) override;
  void SetMaxYValue(const std::string& str) override;
  void SetMinYValue(const std::string& str) override;
  void SetMoveScale(const std::string& str) override;
  void GameExit(std::function<void()> callback);

  // Turns the view to face `point` (yaw of the rig, pitch of `arms`, in the rig's parent space).
  // False, with the reason, when the point lies outside the limits; nothing turns then.
  bool LookAtPoint(const engine::Vector3& point, float& yaw, float& pitch, std::string& why);
  // The look rate scale of the sensitivity setting s (0..1): 0.25 + 0.75 × s.
  [[nodiscard]] static float SensitivityScale(float setting);

  // ---- fields, in declared order ----
  float mouseLookSpeed = 1;
  float Ydown = 0;
  float Yup = 0;
  float minXValue = -20;
  float maxXValue = 60;
  float minYValue = -45;
  float maxYValue = 45;
  engine::Vector2 rotation;
  engine::Handle<engine::GameObject> arms;
  float rotSpeedScalar = 0.1f;
  float recoverTime = 5;
  float currentXSpeed = 0;
  float currentYSpeed = 0;
  engine::Handle<engine::Transform> M_GunCamear;

 private:
  // Parses `str` into `into`; a text that is not a number is logged and stores nothing.
  void ParseInto(const char* what, const std::string& str, float& into);
  [[nodiscard]] float Sensitivity() const;
};
