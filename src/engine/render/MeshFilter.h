#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/AssetOwner.h"
#include "engine/render/Mesh.h"

namespace engine {

// The mesh a MeshRenderer on the same object draws.
class MeshFilter final : public Component {
 public:
  void Reflect(Reflector& r) override;

  [[nodiscard]] Mesh* sharedMesh() const { return owner_.Sync(mesh_); }
  // Shared-owned meshes are kept alive while assigned.
  void SetSharedMesh(Mesh* mesh);
  void SetSharedMesh(const std::shared_ptr<Mesh>& mesh) { SetSharedMesh(mesh.get()); }
  // This filter's own copy of the mesh, made on first use (as the engine's filter.mesh does).
  Mesh* mesh();
  void SetMesh(Mesh* mesh) { SetSharedMesh(mesh); }

 private:
  Handle<Mesh> mesh_;
  AssetOwner<Mesh> owner_;
  std::shared_ptr<Mesh> instance_;
};

}  // namespace engine
