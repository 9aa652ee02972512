#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/routine/Routine.h"

// The coin flight of a money gain: each time its object is shown, `itemCount` coins burst out
// around it, fly one after another to the hub's money icon, and the effect hides itself (which
// gives it back to the object pool).
class AddMoneyTween final : public engine::MonoBehaviour {
 public:
  static constexpr float kSpawnInterval = 0.04f;
  static constexpr float kFlyInterval = 0.06f;

  void OnEnable() override;
  void Reflect(engine::Reflector& r) override;

  engine::Handle<engine::GameObject> item_Money;
  int itemCount = 0;
  std::vector<engine::Handle<engine::GameObject>> list_Item;

 private:
  engine::Routine Run();
  void SpawnCoin();
  void FlyCoin(engine::GameObject* coin);
};
