#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Bounds.h"
#include "engine/render/AssetOwner.h"
#include "engine/render/Material.h"

namespace engine {

// Base of everything that draws geometry for an object: its materials, its world bounds (for
// culling) and a blob shadow on request. Drawn only while enabled on an active object, by
// cameras whose culling mask has the object's layer.
class Renderer : public Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

  [[nodiscard]] Material* sharedMaterial() const;
  // Shared-owned materials are kept alive while this renderer uses them.
  void SetSharedMaterial(Material* material);
  void SetSharedMaterial(const std::shared_ptr<Material>& material) { SetSharedMaterial(material.get()); }
  [[nodiscard]] std::vector<Material*> sharedMaterials() const;
  void SetSharedMaterials(const std::vector<Material*>& materials);
  [[nodiscard]] Material* GetSharedMaterial(int index) const;
  [[nodiscard]] int materialCount() const { return static_cast<int>(materials_.size()); }

  // This renderer's own copy of its first material, made on first use (as the engine's
  // renderer.material does), so changing it leaves other users of the shared one alone.
  Material* material();
  // Assigning replaces the first material (no copy).
  void SetMaterial(Material* material) { SetSharedMaterial(material); }
  void SetMaterial(const std::shared_ptr<Material>& material) { SetSharedMaterial(material.get()); }

  // World-space box of what this renderer draws.
  [[nodiscard]] virtual Bounds bounds() const = 0;
  // Drawn by some camera in the last rendered frame.
  [[nodiscard]] bool isVisible() const { return visible_; }

  // A soft dark disc on the ground under the object.
  bool castBlobShadow = false;
  // Radius of the blob; 0 takes it from the bounds.
  float blobShadowRadius = 0.0f;
  // Among transparent objects of one queue, higher orders draw later.
  int sortingOrder = 0;

  // Renderer side.
  void SetVisible(bool visible) { visible_ = visible; }

 protected:
  Renderer() = default;

 private:
  void SyncOwners() const;

  std::vector<Handle<Material>> materials_;
  mutable std::vector<AssetOwner<Material>> owners_;
  std::shared_ptr<Material> instance_;
  bool visible_ = false;
};

}  // namespace engine
