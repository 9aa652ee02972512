#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Material;
}

// The animal templates of the enemy table, registered under the resource paths the spawner
// loads ("EnemyPrefab/My/GroundAnimal/" + name + "_fixed", "EnemyPrefab/My/Bird/" + name), their
// materials, and the contact sheet scene "AnimalSheet".
namespace content::animals {

inline constexpr const char* kMaterialPath = "EnemyPrefab/My/animalmat";
inline constexpr const char* kNightVisionMaterialPath = "EnemyPrefab/My/aninightvisionmat";
inline constexpr const char* kSheetScene = "AnimalSheet";
inline constexpr const char* kShowcaseScene = "AnimalsAtPlay";

// The spawner scales ground animals by 5 × their size (0.5 to 1.5) and birds by 1 to 4, so the
// templates are made at these fractions of life size: in a battle they come out about life size.
inline constexpr float kGroundTemplateScale = 0.2f;
inline constexpr float kBirdTemplateScale = 0.4f;

struct Species {
  const char* name;  // the table's `name`
  int id;            // its row id
  bool bird;
  int cry;           // clip "Audio/Cries/cry_NN"
};

// Every animal of the table, in table order.
[[nodiscard]] const std::vector<Species>& AllSpecies();
// The resource path of a species' template.
[[nodiscard]] std::string TemplatePath(const Species& species);

void RegisterAnimalPrefabs();
void RegisterAnimalSheetScene();
// "AnimalsAtPlay": a battle scene with animals walking, running and flying in view.
void RegisterAnimalShowcaseScene();

// The one material every animal model draws with (vertex colours).
[[nodiscard]] std::shared_ptr<engine::Material> AnimalMaterial();

}  // namespace content::animals
