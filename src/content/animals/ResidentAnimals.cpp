/*
 * Populates certain scenes with animals in two stages. PlaceResidentAnimals() looks the scene up
 * in a fixed table, clones each group's prefab between the player and the enemy area, and stores
 * the range and facing data on a ResidentAnimal component. That component's Start() later joins
 * the stored values with the species' data row and passes them to whichever controller the clone
 * carries, ground or bird. The fields therefore have to be filled in before Start() runs.
 */
#include "content/animals/ResidentAnimals.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "animals/BirdBase.h"
#include "animals/GroundAniBase.h"
#include "animals/GroundAniBase2.h"
#include "animals/GroundAniBirdBase.h"
#include "content/animals/Animals.h"
#include "data/MyData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

using engine::Vector3;

namespace content::animals {
namespace {

struct Group {
  const char* species;
  int count;
  float spread;   // metres round the group's centre
  float forward;  // share of the way from the player to the spawn centre (1: in the spawn area, on the walkable ground)
};

struct Residents {
  const char* scene;
  std::vector<Group> groups;
};

// Which scenes have residents: the meadow a grazing deer herd and a flock of ducks, the
// savanna antelope and circling vultures.
const std::vector<Residents>& Table() {
  static const std::vector<Residents> table = {
      {"场景1", {{"Deer", 4, 14.0f, 1.0f}, {"Duck", 5, 20.0f, 0.7f}}},
      {"场景5", {{"Antelope", 3, 12.0f, 1.0f}, {"Vulture", 3, 30.0f, 0.8f}}},
  };
  return table;
}

// An unknown species gives null, and the caller then skips that group and carries on with the
// next.
const Species* Find(const std::string& name) {
  for (const Species& s : AllSpecies()) {
    if (name == s.name) return &s;
  }
  return nullptr;
}

}  // namespace

void ResidentAnimal::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("rowId", rowId);
  r.Field("playerPos", playerPos);
  r.Field("playerYaw", playerYaw);
  r.Field("minLength", minLength);
  r.Field("maxLength", maxLength);
  r.Field("height", height);
}

void ResidentAnimal::Start() {
  // Without a row the controller is left without its data; the error names the object and the id.
  const MyEnemyData* row = MyData::GetEnemyDataByID(rowId);
  if (row == nullptr) {
    engine::Log::Error("Resident animal {}: no enemy row {}", gameObject()->name(), rowId);
    return;
  }
  if (auto* ground = GetComponent<GroundAniBase>()) {
    // The ground under it: the nearest hit that is not this animal or another one.
    Vector3 at = transform()->position();
    // Casts straight down from y 2000 and takes the first hit that does not belong to an enemy,
    // which relies on the hits being ordered nearest first. If none qualifies, the animal's own
    // position is used.
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(engine::Ray(Vector3(at.x, 2000, at.z), Vector3::down()), 10000)) {
      if (hit.collider->GetComponentInParent<IEnemyInfo>() != nullptr) continue;
      at = hit.point;
      break;
    }
    ground->SetEnemyData(row->money, row->fleeRatio, row->attackRatio, row->maxHp, row->id, false, 1.0f);
    ground->SetPosData(minLength, maxLength, playerPos, playerYaw, 30, 14, 6);
    ground->Init(at, {});
  } else if (auto* bird = GetComponent<BirdBase>()) {
    bird->SetBirdEnemyData(row->money, row->fleeRatio, row->attackRatio, row->maxHp, row->id);
    bird->SetBird(minLength, maxLength, playerPos, height, 40, 20, 50, playerYaw);
  }
}

void PlaceResidentAnimals(const std::string& sceneName, engine::GameObject* waveManager, engine::GameObject* player,
                          engine::GameObject* enemyBody) {
  if (waveManager == nullptr || player == nullptr || enemyBody == nullptr) return;
  const auto& table = Table();
  const auto it = std::find_if(table.begin(), table.end(), [&](const Residents& r) { return sceneName == r.scene; });
  if (it == table.end()) return;
  const Vector3 from = player->transform()->position();
  // Birds circle over the ground under the player, not over its flying height.
  Vector3 groundUnder = from;
  engine::RaycastHit hit;
  // If the ray misses, groundUnder keeps the player's own position.
  if (engine::Physics::Raycast(engine::Ray(Vector3(from.x, 2000, from.z), Vector3::down()), hit, 10000)) {
    groundUnder = hit.point;
  }
  const Vector3 to = enemyBody->transform()->position();
  // Height is dropped, so distance and yaw are measured on the level, and group centres start at
  // the player's height.
  const Vector3 way(to.x - from.x, 0, to.z - from.z);
  // Yaw is 0 along +z and grows towards +x: a way of (10, 0, 10) gives 45 degrees.
  const float yaw = std::atan2(way.x, way.z) * engine::Mathf::Rad2Deg;
  const float distance = way.magnitude();
  // The fixed seed makes a scene's layout repeat from one call to the next.
  uint32_t seed = 7;
  auto next = [&seed] {
    // Unsigned overflow wraps by definition. The top 24 bits fit a float exactly and map to -0.5
    // up to but not including 0.5; the first draw is about -0.261.
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
  };
  for (const Group& g : it->groups) {
    const Species* s = Find(g.species);
    engine::GameObject* tpl = s != nullptr ? engine::Resources::LoadPrefab(TemplatePath(*s)) : nullptr;
    if (tpl == nullptr) continue;
    const Vector3 centre = from + way * g.forward;
    for (int i = 0; i < g.count; ++i) {
      engine::GameObject* go = engine::Object::Instantiate(tpl);
      // Not spawned: the geometric controller stays, the spawner's goes.
      if (auto* c = go->GetComponent<GroundAniBase2>()) engine::Object::DestroyImmediate(c);
      if (auto* c = go->GetComponent<GroundAniBirdBase>()) engine::Object::DestroyImmediate(c);
      go->transform()->SetParent(waveManager->transform(), false);
      // Draws are at most half a unit either way, so a spread of 14 scatters animals up to 7 from
      // the centre on each axis.
      go->transform()->SetPosition(centre + Vector3(next() * g.spread, 0, next() * g.spread));
      // Turned back towards the player, give or take 60 degrees.
      go->transform()->SetRotation(engine::Quaternion::Euler(0, yaw + 180.0f + next() * 120.0f, 0));
      // Cancels the scale built into the template, which differs for birds and ground animals.
      const float life = 1.0f / (s->bird ? kBirdTemplateScale : kGroundTemplateScale);
      go->transform()->SetLocalScale(Vector3(life, life, life));
      auto* resident = go->AddComponent<ResidentAnimal>();
      resident->rowId = s->id;
      resident->playerPos = s->bird ? groundUnder : from;
      resident->playerYaw = yaw;
      const float here = distance * g.forward;
      // At 100 from the player, a ground animal gets the band 60 to 140 and a bird 40 to 140. The
      // floor of 20 keeps close groups off the player: at 30, a ground animal gets 20 to 70.
      resident->minLength = std::max(20.0f, here - (s->bird ? 60.0f : 40.0f));
      resident->maxLength = here + 40.0f;
      resident->height = 28.0f + next() * 10.0f;
    }
  }
}

}  // namespace content::animals
