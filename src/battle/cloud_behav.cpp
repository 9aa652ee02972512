/*
 * Keeps a field stocked with copies of three cloud templates. SpawnCloud parents each copy to this
 * object and raises cloud_count_cur; the clouds find the field through that parent and lower the
 * count when they leave.
 */
#include "battle/cloud_behav.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/routine/Waits.h"

void cloud_behav::Awake() { random_.SeedFromRealtime(); }

void cloud_behav::Start() {
  // The one extra call is turned away by the full check: a maximum of 10 makes eleven calls and
  // ten clouds.
  for (int i = 0; i < cloud_count_max + 1; ++i) SpawnCloud(1);
}

void cloud_behav::Update() {
  if (!spawn) return;
  // The cooldown also runs when the field is full, so a freed place may wait up to spawn_interval.
  StartCoroutine(CoolDown());
  spawn = false;
  SpawnCloud(0);
}

engine::Routine cloud_behav::CoolDown() {
  co_await engine::WaitForSeconds(static_cast<float>(spawn_interval));
  spawn = true;
}

void cloud_behav::SpawnCloud(int mode) {
  if (cloud_count_cur >= cloud_count_max) return;
  const int pick = random_.RangeInclusive(1, 3);
  engine::GameObject* original = (pick == 1 ? cloud_1 : pick == 2 ? cloud_2 : cloud_3).Get();
  // Returns before the count rises, so a missing template takes no place.
  if (!original) {
    engine::Log::Error("cloud_behav on '{}': cloud template {} is not set", gameObject()->name(), pick);
    return;
  }
  engine::GameObject* cloud = engine::Object::Instantiate(original, transform(), true);
  cloud->SetActive(true);
  new_cloud = cloud;
  const float x = mode == 1 ? random_.Range(1, clusterx) : 10.0f;
  const float y = random_.Range(1, clustery);
  const float z = random_.Range(1, clusterz);
  cloud->transform()->SetLocalPosition(engine::Vector3(x, y, z));
  cloud_count_cur += 1;
}

void cloud_behav::Reflect(engine::Reflector& r) {
  engine::MonoBehaviour::Reflect(r);
  r.Field("cloud_1", cloud_1);
  r.Field("cloud_2", cloud_2);
  r.Field("cloud_3", cloud_3);
  r.Field("clusterx", clusterx);
  r.Field("clustery", clustery);
  r.Field("clusterz", clusterz);
  r.Field("cloud_count_max", cloud_count_max);
  r.Field("cloud_count_cur", cloud_count_cur);
  r.Field("spawn_interval", spawn_interval);
  r.Field("spawn", spawn);
  r.Field("new_cloud", new_cloud);
}
