/*
 * Gives a cloud a random size and rotation at start, then moves it until it leaves the box of the
 * cloud_behav on its parent. Leaving lowers that field's cloud_count_cur, which makes room for a
 * new cloud.
 */
#include "battle/cloud_self.h"

#include "battle/cloud_behav.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"

void cloud_self::Awake() { random_.SeedFromRealtime(); }

void cloud_self::Start() {
  engine::Transform* parent = transform()->parent();
  cld_behav = parent ? parent->GetComponent<cloud_behav>() : nullptr;
  prt_sys = GetComponent<engine::ParticleSystem>();
  if (engine::ParticleSystem* ps = prt_sys.Get()) {
    ps->startSize = engine::MinMaxCurve(static_cast<float>(random_.RangeInclusive(900, 2499)));
    ps->startRotation = engine::MinMaxCurve(static_cast<float>(random_.RangeInclusive(1, 269)));
  } else {
    engine::Log::Error("cloud_self on '{}' has no particle system", gameObject()->name());
  }
}

void cloud_self::Update() {
  // Guards against lowering the field's count twice if another Update comes before the object is
  // gone.
  if (gone_) return;
  engine::Transform* t = transform();
  t->Translate(engine::Vector3(speed, 0, speed * engine::Time::deltaTime()), engine::Space::Self);
  cloud_behav* field = cld_behav.Get();
  // Without a field there are no bounds, so the cloud drifts on.
  if (!field) return;
  const engine::Vector3 p = t->localPosition();
  // Negated as a whole so that a NaN position counts as outside.
  if (!(p.x > 0 && p.x < field->clusterx && p.z > 0 && p.z < field->clusterz)) {
    gone_ = true;
    engine::Object::Destroy(gameObject());
    field->cloud_count_cur -= 1;
  }
}

void cloud_self::Reflect(engine::Reflector& r) {
  engine::MonoBehaviour::Reflect(r);
  r.Field("speed", speed);
  r.Field("cld_behav", cld_behav);
  r.Field("prt_sys", prt_sys);
}
