#pragma once
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace content::animals {

// Sets up a geometric controller placed in a scene once the scene is live (its navigation mesh
// current, its ground hit by rays): the table row, the band and sector round the player.
class ResidentAnimal final : public engine::MonoBehaviour {
 public:
  void Start() override;
  void Reflect(engine::Reflector& r) override;

  int rowId = 0;
  engine::Vector3 playerPos;
  float playerYaw = 0.0f;
  float minLength = 20.0f;
  float maxLength = 80.0f;
  float height = 30.0f;  // birds: above the player's ground
};

// Animals that live in a battle scene rather than being spawned: a grazing herd and a flock in
// the scenes that have them, as direct children of the wave manager's object (so the battle
// lists them, night vision and alarms reach them). Scenes without residents get nothing.
void PlaceResidentAnimals(const std::string& sceneName, engine::GameObject* waveManager, engine::GameObject* player,
                          engine::GameObject* enemyBody);

}  // namespace content::animals
