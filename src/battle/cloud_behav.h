#pragma once
#include "battle/CloudRandom.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {
class GameObject;
}

// A field of drifting clouds: a box from the origin of its own space to (clusterx, clustery,
// clusterz), filled at start and topped up with a new cloud at its x = 10 side every
// spawn_interval seconds while fewer than cloud_count_max are alive.
class cloud_behav final : public engine::MonoBehaviour {
 public:
  void Awake() override;
  void Start() override;
  void Update() override;
  void Reflect(engine::Reflector& r) override;

  // Adds one cloud unless the field is full: mode 1 anywhere along x, mode 0 at x = 10.
  void SpawnCloud(int mode);

  engine::Handle<engine::GameObject> cloud_1;
  engine::Handle<engine::GameObject> cloud_2;
  engine::Handle<engine::GameObject> cloud_3;
  float clusterx = 100;
  float clustery = 20;
  float clusterz = 100;
  int cloud_count_max = 10;
  int cloud_count_cur = 0;
  int spawn_interval = 3;
  bool spawn = true;
  engine::Handle<engine::GameObject> new_cloud;

 private:
  engine::Routine CoolDown();
  CloudRandom random_;
};
