#pragma once
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// A static triangle mesh in the object's local space. Rays hit front faces only (clockwise seen
// from the front, the engine's winding). Moving a mesh collider is allowed but it is never swept.
class MeshCollider final : public Collider {
 public:
  // Replaces the mesh; indices are triangles (three per face) into `vertices`. Triangles with an
  // index out of range are dropped.
  void SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
  [[nodiscard]] const std::vector<Vector3>& vertices() const { return vertices_; }
  [[nodiscard]] const std::vector<int>& indices() const { return indices_; }

  [[nodiscard]] bool IsConvex() const override { return false; }
  void Reflect(Reflector& r) override;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, Vector3& shapeOffset) override;
  [[nodiscard]] uint64_t ShapeKey() const override { return revision_; }

 private:
  std::vector<Vector3> vertices_;
  std::vector<int> indices_;
  uint64_t revision_ = 1;
};

}  // namespace engine
