// The contact sheet: every animal of the table in three rows on a lawn (small animals in front,
// the big ones behind, birds gliding above), for looking at the models.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "animals/BirdBase.h"
#include "animals/GroundAniBase.h"
#include "animals/GroundAniBase2.h"
#include "animals/GroundAniBirdBase.h"
#include "animals/MyBloodUI.h"
#include "content/animals/AnimalPoseDriver.h"
#include "content/animals/Animals.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshKit.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PosedMeshRenderer.h"
#include "engine/render/RenderSettings.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace content::animals {
namespace {

// The models only: the sheet has no battle for the controllers to play.
void StripControllers(GameObject* go) {
  const std::vector<engine::Component*> controllers = {
      go->GetComponent<GroundAniBase2>(), go->GetComponent<GroundAniBirdBase>(), go->GetComponent<GroundAniBase>(),
      go->GetComponent<BirdBase>(), go->GetComponent<engine::NavMeshAgent>()};
  for (engine::Component* c : controllers) {
    if (c != nullptr) engine::Object::DestroyImmediate(c);
  }
}

void SetUpLawn(GameObject* root) {
  using engine::RenderSettings;
  RenderSettings::fog = true;
  RenderSettings::fogMode = engine::FogMode::Linear;
  RenderSettings::fogColor = {0.78f, 0.84f, 0.9f, 1.0f};
  RenderSettings::fogStartDistance = 60.0f;
  RenderSettings::fogEndDistance = 260.0f;
  RenderSettings::skyTopColor = {0.3f, 0.5f, 0.82f, 1.0f};
  RenderSettings::skyHorizonColor = {0.78f, 0.84f, 0.9f, 1.0f};
  RenderSettings::ambientSkyColor = {0.55f, 0.6f, 0.7f, 1.0f};
  RenderSettings::ambientEquatorColor = {0.46f, 0.47f, 0.44f, 1.0f};
  RenderSettings::ambientGroundColor = {0.28f, 0.26f, 0.2f, 1.0f};

  auto ground = engine::MeshKit::Plane(120, 80, 12, 8, {0.42f, 0.58f, 0.28f, 1.0f}).ToMesh("SheetGround");
  GameObject* lawn = GameObject::Create("Ground", root->transform());
  lawn->AddComponent<engine::MeshFilter>()->SetSharedMesh(ground);
  lawn->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(AnimalMaterial());

  GameObject* sunObj = GameObject::Create("Sun", root->transform());
  sunObj->transform()->SetRotation(Quaternion::Euler(48, -35, 0));
  auto* sun = sunObj->AddComponent<engine::Light>();
  sun->type = engine::LightType::Directional;
  sun->color = {1.0f, 0.95f, 0.85f, 1.0f};
  sun->intensity = 1.05f;

  GameObject* camObj = GameObject::Create("SceneCamera", root->transform());
  auto* cam = camObj->AddComponent<engine::Camera>();
  cam->fieldOfView = 50.0f;
  cam->farClipPlane = 400.0f;
}

// Shows the portrait's health bar, part emptied, once the bar has set itself up.
class ShowBar final : public engine::MonoBehaviour {
 public:
  void Start() override {
    if (auto* bar = GetComponentInChildren<MyBloodUI>(true)) bar->SetBlood(0.6f);
  }
};

// One animal alone, close up and walking, with its health bar, for looking at its details.
void BuildPortrait(const Species& species) {
  GameObject* root = GameObject::Create("AnimalPortrait");
  SetUpLawn(root);
  GameObject* tpl = engine::Resources::LoadPrefab(TemplatePath(species));
  if (tpl == nullptr) return;
  GameObject* animal = engine::Object::Instantiate(tpl);
  StripControllers(animal);
  animal->transform()->SetParent(root->transform(), false);
  const float life = 1.0f / (species.bird ? kBirdTemplateScale : kGroundTemplateScale);
  animal->transform()->SetLocalScale(Vector3(life, life, life));
  animal->transform()->SetRotation(Quaternion::Euler(0, 240, 0));
  if (auto* a = animal->GetComponent<engine::Animator>()) a->Play(species.bird ? "fly" : "walk", 0, 0.3f);
  animal->AddComponent<ShowBar>();
  // Frame it by its size: the bounds of the drawn parts.
  const engine::Bounds b = animal->GetComponentInChildren<engine::PosedMeshRenderer>()->bounds();
  const engine::Vector3 extent = b.size();
  const float size = std::max({extent.x, extent.y, extent.z, 0.3f});
  const float lift = species.bird ? size : 0.0f;
  animal->transform()->SetPosition(Vector3(0, lift, 0));
  GameObject* camObj = GameObject::Find("SceneCamera");
  camObj->transform()->SetPosition(Vector3(0, lift + b.extents.y + size * 0.3f, -size * 1.7f));
  camObj->transform()->LookAt(Vector3(0, lift + b.extents.y * 0.8f, 0));
}

// row < 0: every row, the whole sheet; else that row alone, seen from close by.
void BuildSheet(int only) {
  GameObject* root = GameObject::Create("AnimalSheet");
  SetUpLawn(root);
  GameObject* camObj = GameObject::Find("SceneCamera");
  const Vector3 camAt[] = {{0, 5.6f, -14.0f}, {0, 2.8f, -14.5f}, {0, 4.8f, -13.5f}, {0, 9.5f, -11.0f}};
  const float camPitch[] = {15, 8, 12, 24};
  camObj->transform()->SetPosition(camAt[only + 1]);
  camObj->transform()->SetRotation(Quaternion::Euler(camPitch[only + 1], 0, 0));
  camObj->GetComponent<engine::Camera>()->fieldOfView = only < 0 ? 56.0f : 50.0f;

  // Rows by size, each centred; x spacing follows the animals' lengths.
  const std::vector<std::vector<const char*>> rows = {
      {"Rabbit", "Fox", "Goat", "Wolf", "Antelope", "Deer", "Boar", "Leopard"},
      {"Bear", "Lion", "Tiger", "Bison", "Moose", "Rhino", "Elephant"},
      {"Duck", "Pheasant", "Goose", "Falcon", "Eagle", "Vulture"}};
  const float rowZ[] = {-4.5f, 3.0f, -2.0f};
  const float rowGap[] = {2.3f, 3.9f, 2.9f};
  int index = 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    if (only >= 0 && static_cast<size_t>(only) != r) continue;
    const float width = rowGap[r] * static_cast<float>(rows[r].size() - 1);
    for (size_t i = 0; i < rows[r].size(); ++i) {
      const Species* species = nullptr;
      for (const Species& s : AllSpecies()) {
        if (std::string(s.name) == rows[r][i]) species = &s;
      }
      if (species == nullptr) continue;
      GameObject* tpl = engine::Resources::LoadPrefab(TemplatePath(*species));
      if (tpl == nullptr) continue;
      GameObject* animal = engine::Object::Instantiate(tpl);
      StripControllers(animal);
      animal->transform()->SetParent(root->transform(), false);
      const float x = -width * 0.5f + rowGap[r] * static_cast<float>(i);
      const float y = species->bird ? 4.3f + 0.5f * static_cast<float>(i % 2) : 0.0f;
      animal->transform()->SetPosition(Vector3(x, y, rowZ[r]));
      // Life size, as a spawned animal of size 1.
      const float life = 1.0f / (species->bird ? kBirdTemplateScale : kGroundTemplateScale);
      animal->transform()->SetLocalScale(Vector3(life, life, life));
      // Three-quarter view, facing the camera's left.
      animal->transform()->SetRotation(Quaternion::Euler(0, species->bird ? 200.0f : 225.0f, 0));
      if (auto* a = animal->GetComponent<engine::Animator>()) {
        // A mix of poses, so walking legs and standing ones both show.
        a->Play(species->bird ? "glide" : (index % 3 == 1 ? "walk" : "idel"), 0, 0.1f * static_cast<float>(index % 5));
      }
      ++index;
    }
  }
}

}  // namespace

void RegisterAnimalSheetScene() {
  engine::SceneManager::RegisterScene(kSheetScene, [](engine::Scene&) { BuildSheet(-1); });
  RegisterAnimalShowcaseScene();
  // One row each, closer: small, large and flying animals.
  for (int row = 0; row < 3; ++row) {
    engine::SceneManager::RegisterScene(std::string(kSheetScene) + std::to_string(row + 1),
                                        [row](engine::Scene&) { BuildSheet(row); });
  }
  // "AnimalSheet:Deer" and so on: one animal close up.
  for (const Species& s : AllSpecies()) {
    const Species species = s;
    engine::SceneManager::RegisterScene(std::string(kSheetScene) + ":" + s.name,
                                        [species](engine::Scene&) { BuildPortrait(species); });
  }
}

}  // namespace content::animals
