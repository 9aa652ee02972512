/*
 * Holds the health, reward and mission-target behaviour that animal controllers inherit. SetData
 * copies the table row and derives health from it, setTask marks the animal as a mission target,
 * and Die settles the kill by counting it for the mission or by paying money. `size` scales both
 * health and money, so it has to be set before SetData.
 */
#include "animals/AnmBase.h"

#include <cmath>

#include "animals/MyBloodUI.h"
#include "animals/TaskController.h"
#include "battle/GameManager.h"
#include "battle/WaveManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

void AnmBase::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("size", size);
  r.Field("data.id", data.id);
  r.Field("data.name", data.name);
  r.Field("data.atk", data.atk);
  r.Field("data.fleeRatio", data.fleeRatio);
  r.Field("data.attackRatio", data.attackRatio);
  r.Field("data.maxHp", data.maxHp);
  r.Field("data.bird", data.bird);
  r.Field("data.describe", data.describe);
  r.Field("data.chineseName", data.chineseName);
  r.Field("data.englishName", data.englishName);
  r.Field("data.money", data.money);
  r.Field("data.big", data.big);
  r.Field("data.speed", data.speed);
  r.Field("data.Type", data.Type);
  r.Field("hp", hp);
  r.Field("maxhp", maxhp);
  r.Field("range", range);
  r.Field("IsTask", IsTask);
  r.Field("bloodUI", bloodUI);
}

bool AnmBase::Attacked(float /*power*/) { return false; }

void AnmBase::BeShock() {}

void AnmBase::SetData(const MyEnemyData& enemyData, Transform* Range) {
  data = enemyData;
  range = Range;
  // With size 1.5 and a table value of 100, both become 150.
  hp = maxhp = size * static_cast<float>(data.maxHp);
}

// The cast drops the fraction: size 1.25 and money 50 give 62.5, paid as 62.
int AnmBase::money() const { return static_cast<int>(size * static_cast<float>(data.money)); }

void AnmBase::setTask(bool istask) {
  // Set before the marker is loaded, so a missing resource costs only the marker and the kill
  // still counts for the mission.
  IsTask = istask;
  if (!istask) return;
  GameObject* marker = engine::Resources::LoadPrefab("Task");
  if (marker == nullptr) {
    engine::Log::Error("AnmBase: the resource \"Task\" is missing");
    return;
  }
  GameObject* copy = engine::Object::Instantiate(marker);
  copy->transform()->SetParent(transform(), false);
  copy->transform()->SetLocalPosition(Vector3::zero());
  copy->transform()->SetLocalScale(Vector3(0.5f, 0.5f, 0.5f));
  auto* task = copy->GetComponent<TaskController>();
  MyBloodUI* bar = bloodUI.Get();
  // bloodUI has to be set by now, otherwise the panel stays on the marker.
  if (task == nullptr || task->panel.Get() == nullptr || bar == nullptr) return;
  Transform* panel = task->panel->transform();
  // The panel leaves the marker for the health bar, so it moves with the bar from here on. The
  // local position and rotation are set after the new parent because they are relative to it.
  panel->SetParent(bar->transform(), false);
  panel->SetLocalPosition(Vector3(0, 0.5f, 0));
  panel->SetLocalRotation(engine::Quaternion::Euler(90, 0, 0));
}

void AnmBase::Die() {
  WaveManager* wave = WaveManager::instance();
  if (IsTask) {
    // A mission target counts instead of paying.
    if (wave != nullptr) wave->TaskNumber++;
    return;
  }
  // During a mission, animals that are not targets neither pay nor count.
  if (wave != nullptr && wave->IsTask) return;
  // Read once, so the score and the death event get the same amount.
  const int amount = money();
  if (GameManager* game = GameManager::Instance()) game->SetNowScore(game->NowScore() + amount);
  if (wave != nullptr && wave->OnDeathEvent) wave->OnDeathEvent(amount);
}
