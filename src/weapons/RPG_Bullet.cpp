/*
 * Moves the rocket each frame until its time runs out or a collision or trigger callback arrives;
 * all three end in boom. That detaches the effects, deals the damage and destroys the rocket, with
 * exploded_ making it a one-time step.
 */
#include "weapons/RPG_Bullet.h"

#include <set>

#include "animals/AnmBase.h"
#include "battle/PropBase.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/CombatText.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "services/AudioManager.h"
#include "services/AudioType.h"

void RPG_Bullet::Start() {
  // Replaces any speed set before Start; at 300 units per second and the default 5 seconds the
  // rocket covers about 1500 units.
  speed = 300;
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->PlaySound(AudioType::RPG发射, 1);
    audio->PlaySound(AudioType::开炮, 1);
  }
}

void RPG_Bullet::Update() {
  if (exploded_) return;
  lasttime += engine::Time::deltaTime();
  if (alllasttime < lasttime) {
    boom();
    return;
  }
  transform()->Translate(engine::Vector3::forward() * speed * engine::Time::deltaTime(), engine::Space::Self);
}

void RPG_Bullet::OnCollisionEnter(const engine::Collision& /*collision*/) { boom(); }
void RPG_Bullet::OnTriggerEnter(engine::Collider* /*other*/) { boom(); }

void RPG_Bullet::boom() {
  // A contact and the time limit may both arrive in one frame: one explosion.
  if (exploded_) return;
  exploded_ = true;
  if (engine::ParticleSystem* b = bao.Get()) {
    b->gameObject()->SetActive(true);
    // Leaves the rocket's hierarchy, as the effect would otherwise be destroyed along with the
    // rocket below; its own object goes after 3 seconds.
    b->transform()->SetParent(nullptr, true);
    b->Play();
    engine::Object::Destroy(b->gameObject(), 3);
  }
  if (engine::ParticleSystem* y = yan.Get()) {
    // Emission ends now, and the detached object stays 2 more seconds so that particles already in
    // the air can fade.
    y->Stop();
    y->transform()->SetParent(nullptr, true);
    engine::Object::Destroy(y->gameObject(), 2);
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(AudioType::爆炸, 0.6f);
  // One animal can own several colliders in the sphere. The sets let only the first of them count,
  // so an animal with three colliders takes data.power once and shows one number.
  std::set<AnmBase*> animals;
  std::set<PropBase*> props;
  for (engine::Collider* c :
       engine::Physics::OverlapSphere(transform()->position(), kBlastRadius, engine::Physics::DefaultRaycastLayers)) {
    if (auto* anm = GetParentAnm<AnmBase>(c->transform()); anm && animals.insert(anm).second) {
      anm->Attacked(data.power);
      if (engine::CombatText* text = engine::CombatText::Instance()) {
        text->Show(static_cast<int>(data.power), anm->transform()->position(), true);
      }
    }
    // Tested apart from the animal lookup, so a collider whose parents hold both kinds triggers
    // both.
    if (auto* prop = GetParentAnm<PropBase>(c->transform()); prop && props.insert(prop).second) prop->Behit();
  }
  engine::Object::Destroy(gameObject());
}

void RPG_Bullet::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("speed", speed);
  r.Field("yan", yan);
  r.Field("bao", bao);
  r.Field("lasttime", lasttime);
  r.Field("alllasttime", alllasttime);
  r.Field("data.id", data.id);
  r.Field("data.name", data.name);
  r.Field("data.bulletCount", data.bulletCount);
  r.Field("data.power", data.power);
  r.Field("data.money", data.money);
  r.Field("data.Type", data.Type);
  r.Field("data.influenceLength", data.influenceLength);
  r.Field("data.prefab_name", data.prefab_name);
}
