/*
 * Default life of a shootable prop: placed by OnAdd, then on a hit Behit calls Use, which calls
 * Delete. Each step is virtual, so a prop can replace its effect alone and still end through
 * Delete.
 */
#include "battle/PropBase.h"

#include "battle/WaveManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

const char* PropTypeName(PropType type) {
  switch (type) {
    case PropType::BulletBox: return "BulletBox";
    case PropType::target: return "target";
  }
  return "";
}

void PropBase::Behit() { Use(); }

void PropBase::Use() { Delete(); }

void PropBase::OnAdd(PropType propType) {
  engine::Vector3 p = engine::Vector3::zero();
  if (WaveManager* wm = WaveManager::instance()) p = wm->GetAScenePosition();
  // Only x and z come from the wave manager; y is fixed. With no manager the prop lands at (0, 50,
  // 0).
  transform()->SetPosition(engine::Vector3(p.x, kSpawnHeight, p.z));
  type = propType;
}

void PropBase::OnMove1() {
  engine::Transform* t = transform();
  engine::Vector3 p = t->position();
  p.z -= engine::Time::deltaTime() * MoveSpeed;
  t->SetPosition(p);
}

void PropBase::Delete() { engine::Object::Destroy(gameObject()); }

void PropBase::Reflect(engine::Reflector& r) {
  engine::MonoBehaviour::Reflect(r);
  r.Field("MoveSpeed", MoveSpeed);
  r.Field("type", type);
}
