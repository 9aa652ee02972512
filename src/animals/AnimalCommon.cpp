/*
 * Steps shared by the animal controllers: building the aim text, switching off colliders, closing
 * a health bar and swapping the body's material. The two lookups fill a handle owned by the caller
 * on first success and return it afterwards. For night vision, the caller passes NightVisionCopy's
 * result to SetBodyMaterial, which accepts null.
 */
#include "animals/AnimalCommon.h"

#include <cctype>

#include "animals/MyBloodUI.h"
#include "data/MyData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/PosedMeshRenderer.h"
#include "engine/render/Renderer.h"

namespace animals {

std::string UpperCase(std::string text) {
  // toupper is undefined for negative values, which a plain char can hold for non-ASCII bytes,
  // hence the cast through unsigned char.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string InfoText(int rowId, const std::string& suffix, int value) {
  const MyEnemyData* row = MyData::GetEnemyDataByID(rowId);
  // An unknown id leaves the name empty, so the text is just the suffix and the number.
  const std::string name = row != nullptr ? UpperCase(row->englishName) : std::string();
  return name + suffix + std::to_string(value);
}

void DisableBodyColliders(engine::Component* self) {
  // The head collider is a child: a stopped animal takes no head shots either.
  for (auto* capsule : self->gameObject()->GetComponentsInChildren<engine::CapsuleCollider>(true)) {
    capsule->SetEnabled(false);
  }
  for (auto* sphere : self->gameObject()->GetComponentsInChildren<engine::SphereCollider>(true)) {
    sphere->SetEnabled(false);
  }
}

void CloseBar(MyBloodUI* bar) {
  if (bar != nullptr && !bar->IsMarkedForDestroy()) bar->Close();
}

engine::GameObject* FindBody(const engine::Component& self, engine::Handle<engine::GameObject>& cache) {
  // A failed search leaves the cache empty, so the next call searches again.
  if (!cache) {
    if (auto* r = self.GetComponentInChildren<engine::PosedMeshRenderer>(true)) cache = r->gameObject();
  }
  return cache.Get();
}

engine::Material* NightVisionCopy(engine::Handle<engine::Material>& cache,
                                  std::shared_ptr<engine::Material>& owned, engine::Material* normal) {
  if (!cache) {
    engine::Material* source = engine::Resources::Load<engine::Material>("EnemyPrefab/My/aninightvisionmat");
    if (source == nullptr) return nullptr;
    // The texture is set on a copy, because writing to the loaded material would change it for its
    // other users. The cache receives only the raw pointer; `owned` keeps the copy alive.
    owned = engine::Material::Create(*source);
    owned->SetTexture("_Albedo", normal != nullptr ? normal->GetTexture("_MainTex") : nullptr);
    cache = owned.get();
  }
  return cache.Get();
}

void SetBodyMaterial(engine::GameObject* body, engine::Material* material) {
  if (body == nullptr || material == nullptr) return;
  if (auto* r = body->GetComponent<engine::Renderer>()) r->SetSharedMaterial(material);
}

}  // namespace animals
