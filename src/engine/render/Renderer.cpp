/*
 * Holds a renderer's material slots in two parallel vectors, handles that name the materials and
 * owners that are synced from them. Reflect passes the handle vector out directly, without
 * touching the owners, so the getters sync before they read as well as the setters after they
 * write. A renderer is listed in RenderWorld from OnEnable to OnDisable.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void Renderer::OnEnable() {
  // A clone holds its assets from here on, so they outlive the object it was copied from.
  SyncOwners();
  if (const auto* filter = GetComponent<MeshFilter>()) (void)filter->sharedMesh();
  if (RenderWorld* w = RenderWorld::Current()) w->Add(this);
}

void Renderer::OnDisable() {
  // Cleared here, or a disabled renderer would go on reporting the visibility of its last drawn
  // frame.
  visible_ = false;
  if (RenderWorld* w = RenderWorld::Existing()) w->Remove(this);
}

void Renderer::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("materials", materials_);
  r.Field("castBlobShadow", castBlobShadow);
  r.Field("blobShadowRadius", blobShadowRadius);
  r.Field("sortingOrder", sortingOrder);
}

// Const because the getters call it, which is why owners_ is mutable. The resize comes first so
// that index i is valid in both vectors; shrinking also drops the owners of removed slots.
void Renderer::SyncOwners() const {
  if (owners_.size() != materials_.size()) owners_.resize(materials_.size());
  for (size_t i = 0; i < materials_.size(); ++i) owners_[i].Sync(materials_[i]);
}

Material* Renderer::sharedMaterial() const { return GetSharedMaterial(0); }

Material* Renderer::GetSharedMaterial(int index) const {
  if (index < 0 || index >= materialCount()) return nullptr;
  SyncOwners();
  return materials_[static_cast<size_t>(index)].Get();
}

void Renderer::SetSharedMaterial(Material* material) {
  if (materials_.empty()) materials_.resize(1);
  materials_[0] = material;
  SyncOwners();
}

std::vector<Material*> Renderer::sharedMaterials() const {
  SyncOwners();
  std::vector<Material*> out;
  out.reserve(materials_.size());
  for (const auto& m : materials_) out.push_back(m.Get());
  return out;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
  materials_.assign(materials.begin(), materials.end());
  SyncOwners();
}

Material* Renderer::material() {
  Material* current = sharedMaterial();
  // Slot 0 already holds the private copy. After SetSharedMaterial puts another material there,
  // this test fails and the next call copies that one, replacing the old instance.
  if (current && current == instance_.get()) return current;
  instance_ = current ? Material::Create(*current) : Material::Create(Shader::Find("Standard"));
  instance_->SetName((current ? current->name() : std::string("Default-Material")) + " (Instance)");
  SetSharedMaterial(instance_.get());
  return instance_.get();
}

}  // namespace engine
