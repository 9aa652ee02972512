/*
 * Counts LightningTime down each frame and starts one Flash routine when it drops below zero. A
 * Flash waits 0.4 s in all and the next one is at least 10 s of countdown away, so two flashes
 * don't overlap.
 */
#include "battle/RainController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/random/Random.h"
#include "engine/routine/Waits.h"
#include "engine/time/Time.h"
#include "services/AudioManager.h"

void RainController::Start() { LightningTime = static_cast<float>(engine::Random::Range(10, 20)); }

void RainController::Update() {
  LightningTime -= engine::Time::deltaTime();
  if (LightningTime < 0) {
    LightningTime = static_cast<float>(engine::Random::Range(10, 20));
    StartCoroutine(Flash());
  }
}

engine::Routine RainController::Flash() {
  if (engine::GameObject* light = RainLight.Get()) light->SetActive(true);
  co_await engine::WaitForSeconds(0.1f);
  // The handle is read again because RainLight may have been destroyed during the wait.
  if (engine::GameObject* light = RainLight.Get()) light->SetActive(false);
  co_await engine::WaitForSeconds(0.3f);
  AudioManager::Instance()->PlaySound(AudioType::打雷, 1);
}

void RainController::Reflect(engine::Reflector& r) {
  engine::MonoBehaviour::Reflect(r);
  r.Field("RainLight", RainLight);
  r.Field("LightningTime", LightningTime);
}
