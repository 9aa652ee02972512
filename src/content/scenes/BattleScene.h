#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class AudioClip;
}

namespace content {

// The named objects of a battle scene that the battle behaviours are wired to.
struct BattleSceneObjects {
  engine::GameObject* waveManager = nullptr;
  engine::GameObject* enemyBody = nullptr;
  engine::GameObject* jiChangCamera = nullptr;
  engine::GameObject* player = nullptr;
  engine::GameObject* plane = nullptr;
  engine::GameObject* planeCamera = nullptr;
  engine::GameObject* planeAudio = nullptr;
  engine::GameObject* sceneCamera = nullptr;
  engine::GameObject* mainLight = nullptr;
  engine::GameObject* fillLight = nullptr;
  engine::GameObject* rain = nullptr;
  engine::GameObject* snow = nullptr;
  engine::GameObject* sand = nullptr;
  engine::GameObject* rainLight = nullptr;
  engine::GameObject* cloudField = nullptr;
  std::array<engine::GameObject*, 3> cloudTemplates{};
  engine::Vector3 cloudBox;  // the field's size from its corner
  int cloudCount = 10;
  std::vector<engine::AudioClip*> cries;
  std::vector<engine::Color> lightColors;
  float showplanetime = 6.0f;
  bool groundLevel = false;
};

// Puts the battle behaviours (wave manager, lightning, cloud field ...) on the scene's objects
// and sets their references.
void AttachBattleBehaviours(const BattleSceneObjects& objects);

// The battle scene names, in level-table order.
[[nodiscard]] const std::vector<std::string>& BattleSceneNames();
// Registers the eight battle scenes (with their navigation meshes) and the props they spawn.
void RegisterBattleScenes();
// Starts building the navigation mesh of battle scene `name` on a worker thread, so a load of the
// scene that follows soon (at once, on the main thread) finds it built or waits only for the rest
// of the build instead of doing all of it. False for a name that is not a battle scene.
bool PrepareNavigationAhead(const std::string& name);

}  // namespace content
