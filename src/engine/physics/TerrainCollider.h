#pragma once
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

// A heightfield whose corner is the object's origin: `resolution` × `resolution` samples spread
// over size.x (along x) by size.z (along z); heights are in metres above the origin, row by row
// along z: heights[z * resolution + x]. size.y is not used (heights carry their own scale).
class TerrainCollider final : public Collider {
 public:
  // Replaces the heightfield. Needs resolution ≥ 2 and resolution² heights, else it is rejected
  // (logged, returns false) and the collider keeps its previous field.
  bool SetHeights(int resolution, const Vector3& size, std::vector<float> heights);
  [[nodiscard]] int resolution() const { return resolution_; }
  [[nodiscard]] Vector3 size() const { return size_; }
  [[nodiscard]] const std::vector<float>& heights() const { return heights_; }

  // Height of the surface under `worldPosition`, relative to the terrain's origin (the
  // triangulation the collider uses); the nearest edge when outside.
  [[nodiscard]] float SampleHeight(const Vector3& worldPosition) const;
  // The same as a world-space y.
  [[nodiscard]] float SampleWorldHeight(const Vector3& worldPosition) const;
  // Height at a point of the field in local metres (x along size.x, z along size.z).
  [[nodiscard]] float HeightAtLocal(float x, float z) const;

  [[nodiscard]] bool IsConvex() const override { return false; }
  void Reflect(Reflector& r) override;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, Vector3& shapeOffset) override;
  [[nodiscard]] uint64_t ShapeKey() const override { return revision_; }

 private:
  int resolution_ = 0;
  Vector3 size_;
  std::vector<float> heights_;
  uint64_t revision_ = 1;
};

}  // namespace engine
