/*
 * Holds the list of animal species and registers what is needed to make them: two materials, the
 * mission-target marker and one prefab per species. Each prefab's factory picks a body plan by the
 * species' name and passes it to the ground or bird template builder. The list drives the
 * registration, so a species added there gets its path and factory from the same loop.
 */
#include <string>
#include <vector>

#include "animals/BirdBase.h"
#include "animals/MyBloodUI.h"
#include "animals/TaskController.h"
#include "battle/WaveManager.h"
#include "content/animals/AnimalRig.h"
#include "content/animals/Animals.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshKit.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Material.h"

namespace content::animals {

// Built on the first call and kept for the whole run, so references into it stay valid. Each row
// gives the name, the enemy-table row, whether it is a bird, and the cry clip index. Cries may be
// shared: every bird uses 2, and Moose and Bison both use 6.
const std::vector<Species>& AllSpecies() {
  static const std::vector<Species> species = {
      {"Rabbit", 0, false, 0},   {"Duck", 1, true, 2},       {"Pheasant", 2, true, 2},   {"Fox", 3, false, 1},
      {"Goose", 4, true, 2},     {"Deer", 5, false, 3},      {"Falcon", 6, true, 2},     {"Goat", 7, false, 4},
      {"Antelope", 8, false, 5}, {"Eagle", 9, true, 2},      {"Vulture", 10, true, 2},   {"Boar", 11, false, 10},
      {"Wolf", 12, false, 9},    {"Moose", 13, false, 6},    {"Leopard", 14, false, 11}, {"Bear", 15, false, 8},
      {"Bison", 16, false, 6},   {"Lion", 17, false, 7},     {"Tiger", 18, false, 12},   {"Rhino", 19, false, 13},
      {"Elephant", 20, false, 14},
  };
  return species;
}

// The spawner loads templates by these paths, so the format must stay in step with it: Duck gives
// the bird folder plus "Duck", Fox the ground folder plus "Fox_fixed".
std::string TemplatePath(const Species& s) {
  return s.bird ? std::string(WaveManager::kBirdFolder) + s.name
                : std::string(WaveManager::kGroundFolder) + s.name + "_fixed";
}

// Relies on RegisterAnimalPrefabs having registered the material under this path.
std::shared_ptr<engine::Material> AnimalMaterial() {
  return engine::Resources::LoadShared<engine::Material>(kMaterialPath);
}

namespace {

// For ground animals only. Names must match exactly; one that matches no line gets the barrel
// body.
Quadruped PlanFor(const std::string& name) {
  if (name == "Deer" || name == "Moose") return DeerLike(name);
  if (name == "Leopard" || name == "Lion" || name == "Tiger") return CatLike(name);
  if (name == "Goat" || name == "Bison" || name == "Antelope") return Bovid(name);
  if (name == "Fox" || name == "Wolf") return Canid(name);
  if (name == "Rabbit") return Rabbit();
  if (name == "Elephant") return Elephant();
  if (name == "Bear") return Bear();
  return BarrelBody(name);  // boar, rhino
}

}  // namespace

void RegisterAnimalPrefabs() {
  engine::Resources::RegisterAsset<engine::Material>(kMaterialPath, [] {
    auto m = engine::Material::Create("Standard");
    m->SetName("Animal");
    return m;
  });
  // Night vision: the animals glow pale green against the darkened scene.
  engine::Resources::RegisterAsset<engine::Material>(kNightVisionMaterialPath, [] {
    auto m = engine::Material::Create("Standard");
    m->SetName("aninightvisionmat");
    m->SetColor("_Color", engine::Color(0.85f, 1.0f, 0.85f, 1.0f));
    m->SetColor("_EmissionColor", engine::Color(0.55f, 0.8f, 0.55f, 1.0f));
    return m;
  });
  // The mission-target marker: a gold diamond over the animal, its panel moved under the bar.
  engine::Resources::RegisterPrefab("Task", [] {
    auto root = engine::GameObject::CreateTemplate("Task");
    auto* task = root->AddComponent<TaskController>();
    engine::GameObject* panel = engine::GameObject::Create("panel", root->transform());
    panel->SetLayer(MyBloodUI::kLayer);
    // Static, so the mesh is made once, when the first marker is built, and shared by all later
    // ones.
    static const auto diamond = [] {
      engine::MeshData m = engine::MeshKit::Icosphere(0.12f, 0, engine::Color(1.0f, 0.78f, 0.15f, 1.0f));
      m.Transform(engine::Matrix4x4::Scale(engine::Vector3(0.7f, 1.4f, 0.7f)));
      m.Flatten();
      return m.ToMesh("TaskMarker");
    }();
    panel->AddComponent<engine::MeshFilter>()->SetSharedMesh(diamond);
    panel->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(AnimalMaterial());
    task->panel = panel;
    return root;
  });
  for (const Species& s : AllSpecies()) {
    // The factory keeps its own copy of the row. For Fox it builds Canid("Fox") with row 3 and cry
    // 1.
    const Species species = s;
    engine::Resources::RegisterPrefab(TemplatePath(s), [species] {
      return species.bird ? BuildBirdTemplate(BirdPlan(species.name), species.id, species.cry)
                          : BuildGroundTemplate(PlanFor(species.name), species.id, species.cry);
    });
  }
}

}  // namespace content::animals
