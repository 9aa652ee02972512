#pragma once
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/AssetOwner.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

// A model made of rigid parts (a body, a head, four legs ...) that animation or game code poses
// each frame. Each part is a mesh with a local position, rotation and scale relative to its
// parent part (or to this object for a root part), and the index of the material it uses.
class PosedMeshRenderer final : public Renderer {
 public:
  void OnEnable() override;
  void Reflect(Reflector& r) override;

  // Returns the new part's index. A parent index must name an earlier part (-1: none).
  int AddPart(Mesh* mesh, int parent = -1, const Vector3& position = Vector3::zero(),
              const Quaternion& rotation = Quaternion::identity(), const Vector3& scale = Vector3::one(),
              int materialIndex = 0);
  int AddPart(const std::shared_ptr<Mesh>& mesh, int parent = -1, const Vector3& position = Vector3::zero(),
              const Quaternion& rotation = Quaternion::identity(), const Vector3& scale = Vector3::one(),
              int materialIndex = 0) {
    return AddPart(mesh.get(), parent, position, rotation, scale, materialIndex);
  }
  void ClearParts();
  [[nodiscard]] int partCount() const { return static_cast<int>(meshes_.size()); }

  void SetPartPose(int part, const Vector3& position, const Quaternion& rotation);
  void SetPartPosition(int part, const Vector3& position);
  void SetPartRotation(int part, const Quaternion& rotation);
  void SetPartScale(int part, const Vector3& scale);
  void SetPartVisible(int part, bool visible);
  void SetPartMesh(int part, Mesh* mesh);
  [[nodiscard]] Vector3 partPosition(int part) const;
  [[nodiscard]] Quaternion partRotation(int part) const;
  [[nodiscard]] bool partVisible(int part) const;
  [[nodiscard]] Mesh* partMesh(int part) const;
  [[nodiscard]] int partMaterial(int part) const;
  // Relative to this object, parents applied.
  [[nodiscard]] Matrix4x4 PartLocalMatrix(int part) const;
  [[nodiscard]] Matrix4x4 PartWorldMatrix(int part) const;

  [[nodiscard]] Bounds bounds() const override;
  [[nodiscard]] int triangleCount() const;

 private:
  [[nodiscard]] bool Valid(int part) const { return part >= 0 && part < partCount(); }

  // Parallel lists, so the parts clone like any other reflected field.
  std::vector<Handle<Mesh>> meshes_;
  std::vector<int> parents_;
  std::vector<Vector3> positions_;
  std::vector<Quaternion> rotations_;
  std::vector<Vector3> scales_;
  std::vector<int> materials_;
  std::vector<int> visible_;
  mutable std::vector<AssetOwner<Mesh>> owners_;
};

}  // namespace engine
