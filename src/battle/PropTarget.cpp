/*
 * Moves a floating target each frame and scores it when shot. Behit plays the sound and the
 * effect, then hands over to Use, which raises the wave manager's target count, notifies the menu
 * and deletes the target. Either receiver may be absent and is then skipped.
 */
#include "battle/PropTarget.h"

#include "battle/IMenuShell.h"
#include "battle/WaveManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "services/AudioManager.h"

void PropTarget::Awake() {
  MoveSpeed = engine::Random::Range(0.4f, 0.6f);
  // Random speed, curve phase and base height keep targets spawned together from bobbing in step.
  up = engine::Random::Range(0.0f, 1.0f);
  height = engine::Random::Range(50, 70);
}

void PropTarget::Update() {
  const float dt = engine::Time::deltaTime();
  // Curve time also scales with MoveSpeed, so faster targets bob faster: at 0.5 it grows by 0.15 a
  // second.
  up += dt * 0.3f * MoveSpeed;
  engine::Transform* t = transform();
  engine::Vector3 p = t->position();
  p.z -= dt * MoveSpeed;
  // A curve value of 0.5 with height 60 gives y = 65. This replaces the y set by OnAdd.
  p.y = curve_.Evaluate(Curve, up) * 10 + static_cast<float>(height);
  t->SetPosition(p);
}

void PropTarget::Behit() {
  AudioManager::Instance()->PlaySound(AudioType::打中子弹箱子, 1);
  if (engine::GameObject* effect = Particle.Get()) {
    engine::GameObject* copy =
        engine::Object::Instantiate(effect, transform()->position(), transform()->rotation());
    copy->SetActive(true);
    engine::Object::Destroy(copy, 3.0f);
  }
  Use();
}

void PropTarget::Use() {
  if (WaveManager* wm = WaveManager::instance()) wm->SetTargetNumber(wm->TargetNumber() + 1);
  if (IMenuShell* shell = IMenuShell::Current()) shell->AddMoney(0, 3);
  Delete();
}

void PropTarget::OnAdd(PropType propType) { PropBase::OnAdd(propType); }

void PropTarget::Reflect(engine::Reflector& r) {
  PropBase::Reflect(r);
  r.Field("Curve", Curve);
  r.Field("height", height);
  r.Field("Particle", Particle);
  r.Field("up", up);
}
