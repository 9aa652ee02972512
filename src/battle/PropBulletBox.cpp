/*
 * Moves the ammunition box each frame and pays out when it is shot. The inherited Behit leads to
 * Use, which plays the pickup animation, adds the bullets, plays two sounds, spawns the effect and
 * deletes the box.
 */
#include "battle/PropBulletBox.h"

#include "battle/GameManager.h"
#include "battle/IBattleDisplay.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "services/AudioManager.h"

void PropBulletBox::Awake() { MoveSpeed = 0.5f; }

void PropBulletBox::Update() {
  const float dt = engine::Time::deltaTime();
  up += dt * 0.3f;
  engine::Transform* t = transform();
  engine::Vector3 p = t->position();
  p.z -= dt * MoveSpeed;
  // The height is set from the curve, not accumulated: a curve value of 2 gives y = 52. Curve time
  // grows by 0.3 a second.
  p.y = curve_.Evaluate(Curve, up) + kSpawnHeight;
  t->SetPosition(p);
}

void PropBulletBox::Use() {
  if (IBattleDisplay* display = IBattleDisplay::Current()) display->getbullet();
  GameManager* gm = GameManager::Instance();
  gm->SetBulletNumber(gm->BulletNumber() + kBullets);
  AudioManager* audio = AudioManager::Instance();
  audio->PlaySound(AudioType::打中子弹箱子, 1);
  audio->PlaySound(AudioType::奖杯获得, 1);
  if (engine::GameObject* effect = Particle.Get()) {
    engine::GameObject* copy =
        engine::Object::Instantiate(effect, transform()->position(), transform()->rotation());
    copy->SetActive(true);
    // The effect is a separate object, so it outlives the box and removes itself after 3 seconds.
    engine::Object::Destroy(copy, 3.0f);
  }
  Delete();
}

void PropBulletBox::Reflect(engine::Reflector& r) {
  PropBase::Reflect(r);
  r.Field("Particle", Particle);
  r.Field("Curve", Curve);
  r.Field("up", up);
}
