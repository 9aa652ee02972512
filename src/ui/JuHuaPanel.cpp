/*
 * Each enabling turns the image upright and starts the timed hide, whose handle is kept so that
 * CloseMySelf can cancel it when hiding early.
 */
#include "ui/JuHuaPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/routine/Waits.h"

void JuHuaPanel::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("JuHua", JuHua);
  r.Field("vector", vector);
}

void JuHuaPanel::OnEnable() {
  if (engine::Image* img = JuHua.Get()) img->transform()->SetLocalRotation(engine::Quaternion::identity());
  hide_ = StartCoroutine(HideLater());
}

void JuHuaPanel::Update() {
  // Turns by `vector` once per frame, without delta time, so the speed follows the frame rate.
  if (engine::Image* img = JuHua.Get()) img->transform()->Rotate(vector);
}

engine::Routine JuHuaPanel::HideLater() {
  co_await engine::WaitForSeconds(kLongestWait);
  gameObject()->SetActive(false);
}

void JuHuaPanel::CloseMySelf() {
  StopCoroutine(hide_);
  hide_ = {};
  gameObject()->SetActive(false);
}
