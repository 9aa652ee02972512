/*
 * Turns a touch drag into a limited yaw of the rig and pitch of its arms. Update smooths the
 * finger's speed into currentXSpeed and currentYSpeed, turns by those speeds times the scale and
 * the saved sensitivity, and pulls an angle past a limit back inside. LookAtPoint sets the same
 * two rotations directly and clears the speeds, so the next Update goes on from there. Angles are
 * in degrees, and a positive pitch looks down.
 */
#include "weapons/CameraControl.h"

#include <cmath>

#include "battle/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/NumberFormat.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "profile/SaveData.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// Overwrites the limits and the scale, so values given through the setters last only if they
// arrive after this has run.
void CameraControl::Start() {
  minYValue = -45;
  maxYValue = 45;
  M_GunCamear = transform()->Find("Arms/GunCamera");
  rotSpeedScalar = 0.1f;
  minXValue = -20;
  maxXValue = 60;
  // Every level type but ground begins with the view tilted 30 degrees down, which lies inside the
  // pitch range of -20 to 60.
  if (GameManager::Leveltype() != LevelType::ground) {
    if (engine::GameObject* a = arms.Get()) a->transform()->SetLocalRotation(Quaternion::Euler(30, 0, 0));
  }
}

// Maps a 0 to 360 reading onto the signed range the limits use: 350 becomes -10, while 180 stays
// 180.
float CameraControl::ClampAngle(float angle) { return angle > 180 ? angle - 360 : angle; }

// On a screen 1000 pixels wide, x up to 200 is the left zone and x from 800 the right one; in
// between, `left` is not written. With no main camera every touch counts as left.
bool CameraControl::InMoveZone(float x, bool& left) const {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) {
    left = true;
    return true;
  }
  const float f = x / static_cast<float>(cam->pixelWidth());
  if (f <= 0.2f) {
    left = true;
    return true;
  }
  if (f >= 0.8f) {
    left = false;
    return true;
  }
  return false;
}

float CameraControl::SensitivityScale(float setting) {
  return 0.25f + 0.75f * engine::Mathf::Clamp01(setting);
}

// Reads the setting on each call, so a change takes effect in the next frame.
float CameraControl::Sensitivity() const { return SensitivityScale(SaveData::Instance().SensitivityVolume); }

void CameraControl::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::G)) GameExit(std::function<void()>());
  GameManager* gm = GameManager::Instance();
  if (gm && gm->cantMoveScreen) return;
  engine::GameObject* a = arms.Get();
  if (!a) return;
  const float dt = engine::Time::deltaTime();
  if (engine::Input::GetMouseButton(0) && engine::Input::touchCount() > 0 && dt > 0) {
    const engine::Touch touch = engine::Input::GetTouch(0);
    // Speeds are in pixels per second, which is why dt must be above zero here. Each frame closes
    // dt * recoverTime of the gap to the finger's speed: a tenth of it at 0.02 s and a recoverTime
    // of 5.
    currentXSpeed = engine::Mathf::Lerp(currentXSpeed, touch.deltaPosition.x / dt, dt * recoverTime);
    currentYSpeed = engine::Mathf::Lerp(currentYSpeed, touch.deltaPosition.y / dt, dt * recoverTime);
    bool left = false;
    if (InMoveZone(touch.position.x, left)) {
      // The drift works against the smoothing above, which pulls a resting finger's speed to 0.
      // With a recoverTime of 5 the two balance at 75 / 5 = 15 pixels per second, far below the
      // 150 cap.
      if (left && currentXSpeed > -kEdgeDriftSpeed) currentXSpeed += -kEdgeDriftStep * dt;
      if (!left && currentXSpeed < kEdgeDriftSpeed) currentXSpeed += kEdgeDriftStep * dt;
    }
  } else if (!engine::Input::GetMouseButton(0)) {
    // Releasing the button stops the turn at once, with no glide.
    currentXSpeed = 0;
    currentYSpeed = 0;
  }
  Transform* armsT = a->transform();
  const float rate = rotSpeedScalar * Sensitivity();
  const float p = ClampAngle(armsT->localEulerAngles().x);
  // Pitch is tested before it turns, so it can pass a limit by one frame's step; the next frame
  // then takes the else branch, which only corrects the pitch and skips the drag's yaw.
  if (p >= minXValue && p <= maxXValue) {
    armsT->Rotate(Vector3(-1, 0, 0), rate * dt * currentYSpeed);
    // Rebuilding each rotation from its one angle drops any turn about the other axes, so the arms
    // hold pure pitch and the rig pure yaw.
    armsT->SetLocalRotation(Quaternion::Euler(ClampAngle(armsT->localEulerAngles().x), 0, 0));
    transform()->SetLocalRotation(Quaternion::Euler(0, ClampAngle(transform()->localEulerAngles().y), 0));
    transform()->Rotate(Vector3::up(), rate * dt * currentXSpeed);
  } else {
    // The inset puts the angle just inside the limit, so that the range test can pass again next
    // frame: 61 goes back to 59.99999, not to 60.
    if (p > maxXValue) armsT->SetLocalRotation(Quaternion::Euler(maxXValue - kLimitInset, 0, 0));
    if (p < minXValue) armsT->SetLocalRotation(Quaternion::Euler(minXValue + kLimitInset, 0, 0));
  }
  // Yaw is corrected in the same frame as its turn. The signed angle matters: 350 taken as it is
  // would count as beyond 45 and throw the view to the right limit.
  const float y = ClampAngle(transform()->localEulerAngles().y);
  if (y > maxYValue) transform()->SetLocalRotation(Quaternion::Euler(0, maxYValue - kLimitInset, 0));
  if (y < minYValue) transform()->SetLocalRotation(Quaternion::Euler(0, minYValue + kLimitInset, 0));
}

// Tries the turn on the live transforms, because the eye's position depends on it, and puts both
// saved rotations back on failure. After a failed limit test, yaw and pitch still hold the angles
// that were refused.
bool CameraControl::LookAtPoint(const Vector3& point, float& yaw, float& pitch, std::string& why) {
  engine::GameObject* a = arms.Get();
  if (!a) {
    why = "the look control has no arms";
    return false;
  }
  Transform* armsT = a->transform();
  Transform* eye = M_GunCamear.Get() ? M_GunCamear.Get() : armsT;
  Transform* parent = transform()->parent();
  const Quaternion parentRot = parent ? parent->rotation() : Quaternion::identity();
  const Quaternion savedRig = transform()->localRotation();
  const Quaternion savedArms = armsT->localRotation();
  // The eye sits off the pivots, so its position moves with the turn: settle it in a few rounds.
  for (int round = 0; round < 4; ++round) {
    // Local rotations are relative to the rig's parent, so the direction is brought into that
    // space first.
    Vector3 d = Quaternion::Inverse(parentRot) * (point - eye->position());
    if (d.sqrMagnitude() < 1e-8f) {
      why = "the point is at the eye";
      transform()->SetLocalRotation(savedRig);
      armsT->SetLocalRotation(savedArms);
      return false;
    }
    d = d.normalized();
    yaw = std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
    // The clamp keeps rounding from pushing asin outside its domain. A point as far below the eye
    // as it is ahead gives a pitch of 45, a point straight ahead gives 0.
    pitch = -std::asin(engine::Mathf::Clamp(d.y, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
    transform()->SetLocalRotation(Quaternion::Euler(0, yaw, 0));
    armsT->SetLocalRotation(Quaternion::Euler(pitch, 0, 0));
  }
  if (yaw < minYValue || yaw > maxYValue || pitch < minXValue || pitch > maxXValue) {
    why = fmt::format("yaw {:.2f} and pitch {:.2f} are outside the limits (yaw {} to {}, pitch {} to {})", yaw, pitch,
                      minYValue, maxYValue, minXValue, maxXValue);
    transform()->SetLocalRotation(savedRig);
    armsT->SetLocalRotation(savedArms);
    return false;
  }
  // Leftover drag speed would carry the view off the point in the next Update.
  currentXSpeed = 0;
  currentYSpeed = 0;
  return true;
}

void CameraControl::GameExit(const std::vector<std::function<void()>>& done) {
  // Captures a copy of the list, since the tween calls back after this method has returned; empty
  // entries are skipped.
  GameExit(std::function<void()>([done] {
    for (const auto& f : done) {
      if (f) f();
    }
  }));
}

void CameraControl::GameExit(std::function<void()> callback) {
  engine::LocalRotateTo(transform(), Vector3(-28, 0, 0), 1).SetEase(engine::Ease::OutSine);
  Transform* cam = M_GunCamear.Get();
  if (!cam) {
    if (callback) callback();
    return;
  }
  // Both moves take one second, and the callback hangs on this one alone. Without a gun camera it
  // has already run at once, while the rig is still turning.
  engine::LocalMoveZTo(cam, 2, 1).SetEase(engine::Ease::OutSine).OnComplete([callback] {
    if (callback) callback();
  });
}

void CameraControl::ParseInto(const char* what, const std::string& str, float& into) {
  float value = 0;
  if (!engine::TryParseFloat(str, value)) {
    engine::Log::Error("{}: \"{}\" is not a number", what, str);
    return;
  }
  into = value;
}

void CameraControl::SetRecoverSpeed(const std::string& str) { ParseInto("SetRecoverSpeed", str, recoverTime); }
void CameraControl::SetMaxXValue(const std::string& str) { ParseInto("SetMaxXValue", str, maxXValue); }
void CameraControl::SetMinXValue(const std::string& str) { ParseInto("SetMinXValue", str, minXValue); }
void CameraControl::SetMaxYValue(const std::string& str) { ParseInto("SetMaxYValue", str, maxYValue); }
void CameraControl::SetMinYValue(const std::string& str) { ParseInto("SetMinYValue", str, minYValue); }
void CameraControl::SetMoveScale(const std::string& str) { ParseInto("SetMoveScale", str, rotSpeedScalar); }

void CameraControl::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("mouseLookSpeed", mouseLookSpeed);
  r.Field("Ydown", Ydown);
  r.Field("Yup", Yup);
  r.Field("minXValue", minXValue);
  r.Field("maxXValue", maxXValue);
  r.Field("minYValue", minYValue);
  r.Field("maxYValue", maxYValue);
  r.Field("rotation", rotation);
  r.Field("arms", arms);
  r.Field("rotSpeedScalar", rotSpeedScalar);
  r.Field("recoverTime", recoverTime);
  r.Field("currentXSpeed", currentXSpeed);
  r.Field("currentYSpeed", currentYSpeed);
  r.Field("M_GunCamear", M_GunCamear);
}
