/*
 * Switches light, camera effects and animals together, on a call through INightVisionSwitch or on
 * the up and down arrow keys. Both directions take the same path: main light and state first, then
 * the gun and scope cameras found through the child WeaponScript, then each listed enemy that has
 * an INightVisionMode. The camera effects are added on first use and afterwards only enabled or
 * disabled.
 */
#include "weapons/CameraNightVisionManager.h"

#include "animals/INightVisionMode.h"
#include "battle/WaveManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/AnalogTV.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/WhiteBalance.h"
#include "weapons/WeaponScript.h"

using engine::GameObject;

void CameraNightVisionManager::Awake() {
  instance_ = this;
  INightVisionSwitch::Register(this);
}

void CameraNightVisionManager::OnDestroy() {
  // A newer manager may have taken the slot in its Awake; the older one must not clear it.
  if (instance_.Get() == this) instance_ = nullptr;
}

void CameraNightVisionManager::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::UpArrow)) TurnToNightMode();
  if (engine::Input::GetKeyDown(engine::KeyCode::DownArrow)) TurnToNarmal();
}

GameObject* CameraNightVisionManager::GunCameraObject() const {
  auto* weapon = gameObject()->GetComponentInChildren<WeaponScript>(true);
  if (!weapon) return nullptr;
  engine::Camera* cam = weapon->gunCamera.Get();
  return cam ? cam->gameObject() : nullptr;
}

GameObject* CameraNightVisionManager::ScopeCameraObject() const {
  auto* weapon = gameObject()->GetComponentInChildren<WeaponScript>(true);
  if (!weapon) return nullptr;
  engine::Camera* cam = weapon->SRCamera.Get();
  return cam ? cam->gameObject() : nullptr;
}

void CameraNightVisionManager::TurnToNightMode() {
  WaveManager* wave = WaveManager::instance();
  if (wave && wave->mainLight.Get()) wave->mainLight->intensity = kNightLight;
  state = State::night;
  // Without a weapon the switch ends here: the light and `state` have changed, but the animals
  // keep their look.
  if (!gameObject()->GetComponentInChildren<WeaponScript>(true)) return;
  if (GameObject* cam = GunCameraObject()) NightObj(cam);
  // The scope draws its own picture: without the effects there, night vision would end at its rim.
  if (GameObject* scope = ScopeCameraObject()) NightObj(scope);
  // Tested only now because the cameras can switch without a wave manager; the list of enemies
  // cannot be had without one.
  if (!wave) return;
  for (engine::Transform* t : wave->GetAllEnemy()) {
    // Null entries and enemies without the mode component are passed over.
    if (auto* mode = t ? t->gameObject()->GetComponent<INightVisionMode>() : nullptr) mode->TurnToNightVisionMode();
  }
}

void CameraNightVisionManager::TurnToNarmal() {
  WaveManager* wave = WaveManager::instance();
  if (wave && wave->mainLight.Get()) wave->mainLight->intensity = kNormalLight;
  state = State::normal;
  if (!gameObject()->GetComponentInChildren<WeaponScript>(true)) return;
  if (GameObject* cam = GunCameraObject()) UnnightObj(cam);
  if (GameObject* scope = ScopeCameraObject()) UnnightObj(scope);
  if (!wave) return;
  for (engine::Transform* t : wave->GetAllEnemy()) {
    if (auto* mode = t ? t->gameObject()->GetComponent<INightVisionMode>() : nullptr) mode->TurnToNormalMode();
  }
}

void CameraNightVisionManager::NightObj(GameObject* obj) {
  // An AnalogTV on the object means it was set up before, so a repeated call enables the pair
  // again and neither adds a second one nor resets its values.
  if (auto* tv = obj->GetComponent<engine::AnalogTV>()) {
    tv->SetEnabled(true);
    if (auto* wb = obj->GetComponent<engine::WhiteBalance>()) wb->SetEnabled(true);
    return;
  }
  auto* tv = obj->AddComponent<engine::AnalogTV>();
  tv->scanlinesCount = 2000;
  tv->scale = 1;
  tv->noiseIntensity = 0.32f;
  tv->scanlinesIntensity = 0.8f;
  tv->distortion = -0.8f;
  tv->cubicDistortion = 0.97f;
  auto* wb = obj->AddComponent<engine::WhiteBalance>();
  wb->mode = engine::WhiteBalance::BalanceMode::Simple;
  wb->white = engine::Color(0.98f, 0.47f, 0.88f, 1);
}

void CameraNightVisionManager::UnnightObj(GameObject* obj) {
  if (auto* tv = obj->GetComponent<engine::AnalogTV>()) {
    // Disabling rather than removing keeps the tuned values for the next switch to night. A camera
    // that never had the effect is left alone.
    tv->SetEnabled(false);
    if (auto* wb = obj->GetComponent<engine::WhiteBalance>()) wb->SetEnabled(false);
  }
}

void CameraNightVisionManager::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("state", state);
}
