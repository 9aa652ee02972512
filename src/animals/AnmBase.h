#pragma once
#include "data/MyEnemyData.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {
class Transform;
}
class MyBloodUI;

// Base of the controllers the wave spawner installs on the animals it creates.
class AnmBase : public engine::MonoBehaviour {
 public:
  void Reflect(engine::Reflector& r) override;

  // Returns true exactly when this hit killed the animal. The base takes no damage.
  virtual bool Attacked(float power);
  // A shot landed near the animal.
  virtual void BeShock();
  virtual void SetData(const MyEnemyData& enemyData, engine::Transform* Range);
  // Pays the kill (or counts a mission target). Called once, when health reaches 0.
  virtual void Die();
  virtual void setTask(bool istask);
  // size × the table's money, truncated.
  [[nodiscard]] virtual int money() const;

  float size = 1.0f;
  MyEnemyData data;
  float hp = 0.0f;
  float maxhp = 0.0f;
  engine::Handle<engine::Transform> range;
  bool IsTask = false;
  engine::Handle<MyBloodUI> bloodUI;
};
