/*
 * Registers one test scene per weapon prefab. Building such a scene lays out the meadow and adds a
 * starter object, whose Start puts the game manager into battle, turns the camera, sets out
 * animals and lastly brings up the weapon. The id goes from the loop index through the scene
 * callback into the starter's field, so it has to be set before Start runs.
 */
#include "content/weapons/WeaponRange.h"

#include <string>
#include <vector>

#include "battle/GameManager.h"
#include "content/scenes/Landscapes.h"
#include "content/scenes/SceneKit.h"
#include "data/MyData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

namespace content::weapons {

using engine::GameObject;
using engine::Vector3;

namespace {

// Brings up one weapon on the range as the battle would, and sets a few animals out in front
// of it, so a rig can be looked at and shot without flying in.
class WeaponRangeStarter final : public engine::MonoBehaviour {
 public:
  void Start() override {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    gm->BindScene();
    GameManager::SetLeveltype(LevelType::plain);
    gm->gameState = GameState::Battle;
    gm->cantMoveScreen = false;
    // The range is looked at without the menu over it.
    if (GameObject* hub = GameObject::Find("DontDestroy/UICanvas/bg/Hub")) hub->SetActive(false);
    GameObject* rig = GameObject::Find("SceneCamera");
    if (rig) {
      // A yaw of 90 degrees faces +x, which is why the animals below are spread along x and offset
      // sideways in z.
      rig->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
      Vector3 eye = rig->transform()->position();
      eye.y = GroundHeightBelow(eye) + 1.7f;
      rig->transform()->SetPosition(eye);
      const char* names[] = {"Deer", "Boar", "Wolf", "Moose"};
      for (int i = 0; i < 4; ++i) {
        const std::string path = std::string("EnemyPrefab/My/GroundAnimal/") + names[i] + "_fixed";
        GameObject* templ = engine::Resources::LoadPrefab(path);
        // A missing prefab leaves a gap; the others keep their places, which depend only on i.
        if (!templ) continue;
        const float along = 60.0f + 25.0f * static_cast<float>(i);
        // Farther animals stand wider, on alternating sides: 60 m ahead at -6, 85 at +10, 110 at
        // -14, 135 at +18.
        const float side = (i % 2 == 0 ? -1.0f : 1.0f) * (6.0f + 4.0f * static_cast<float>(i));
        Vector3 at = eye + Vector3(along, 0, side);
        at.y = GroundHeightBelow(at);
        GameObject* animal = engine::Object::Instantiate(templ, at, engine::Quaternion::Euler(0, 200.0f + 40.0f * i, 0));
        animal->SetActive(true);
      }
    }
    if (!gm->InitPlayerController(weapon)) engine::Log::Error("Weapon range: weapon {} could not be brought up", weapon);
  }
  void Reflect(engine::Reflector& r) override {
    MonoBehaviour::Reflect(r);
    r.Field("weapon", weapon);
  }
  int weapon = 1;

 private:
  // Casts down from 2000 above the point to 2000 below it and takes what the ray meets first as
  // ground. With no hit it returns the point's own height.
  static float GroundHeightBelow(const Vector3& at) {
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(engine::Ray(at + Vector3(0, 2000, 0), Vector3(0, -1, 0)), hit, 4000.0f)) return hit.point.y;
    return at.y;
  }
};

}  // namespace

void RegisterWeaponRangeScenes(const std::vector<std::string>& prefabs) {
  for (size_t i = 0; i < prefabs.size(); ++i) {
    const int id = static_cast<int>(i);
    // The id is captured by value, since the callback outlives this pass of the loop.
    engine::SceneManager::RegisterScene("WeaponRange:" + prefabs[i], [id](engine::Scene&) {
      BuildBattleScene(MeadowBiome());
      GameObject* starter = GameObject::Create("WeaponRange");
      starter->AddComponent<WeaponRangeStarter>()->weapon = id;
    });
  }
}

}  // namespace content::weapons
