/*
 * Holds a square grid of heights, answers height queries from it and builds the matching Bullet
 * heightfield. Each replacement or reflection of the field raises a revision, which serves as the
 * shape key and tells BuildShape when its copy of the samples is stale. The height queries
 * interpolate the live grid and do not touch Bullet.
 */
#include "engine/physics/TerrainCollider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/ColliderBody.h"

namespace engine {
namespace {

// Bullet keeps a pointer to the samples; the shape owns its copy so the game may change the
// collider's heights freely.
struct HeightData {
  // The collider's revision at the time of the copy; a mismatch means the samples are out of date.
  uint64_t revision = 0;
  std::vector<float> samples;
};

}  // namespace

bool TerrainCollider::SetHeights(int resolution, const Vector3& size, std::vector<float> heights) {
  // Checked in full before any member changes, so a rejected call leaves the old field whole.
  // Writing !(x > 0) rather than x <= 0 also rejects NaN.
  if (resolution < 2 || heights.size() != static_cast<size_t>(resolution) * static_cast<size_t>(resolution) ||
      !(size.x > 0) || !(size.z > 0)) {
    Log::Error(
        "TerrainCollider: a heightfield needs resolution >= 2, resolution^2 heights and a positive size "
        "(got resolution {}, {} heights, size {} x {})",
        resolution, heights.size(), size.x, size.z);
    return false;
  }
  for (float& h : heights) {
    // A NaN or infinity would spoil the minimum and maximum that BuildShape takes.
    if (!std::isfinite(h)) h = 0;
  }
  resolution_ = resolution;
  size_ = size;
  heights_ = std::move(heights);
  ++revision_;
  return true;
}

float TerrainCollider::HeightAtLocal(float x, float z) const {
  if (resolution_ < 2) return 0;
  const float cells = static_cast<float>(resolution_ - 1);
  // With resolution 3 and size.x 10, x = 7 gives fx = 1.4: cell 1, u = 0.4.
  const float fx = std::clamp(x / size_.x * cells, 0.0f, cells);
  const float fz = std::clamp(z / size_.z * cells, 0.0f, cells);
  // On the far edge fx equals cells, so the index is held one cell back and u becomes 1; ix + 1
  // then stays inside the grid.
  const int ix = std::min(static_cast<int>(fx), resolution_ - 2);
  const int iz = std::min(static_cast<int>(fz), resolution_ - 2);
  const float u = fx - static_cast<float>(ix), v = fz - static_cast<float>(iz);
  auto at = [&](int cx, int cz) { return heights_[static_cast<size_t>(cz) * resolution_ + cx]; };
  const float h00 = at(ix, iz), h10 = at(ix + 1, iz), h01 = at(ix, iz + 1), h11 = at(ix + 1, iz + 1);
  // Same split as the collision shape: the diagonal from (x+1, z) to (x, z+1).
  if (u + v <= 1) return h00 + u * (h10 - h00) + v * (h01 - h00);
  // The far triangle is measured from its own corner h11, so both formulas agree along the
  // diagonal.
  return h11 + (1 - u) * (h01 - h11) + (1 - v) * (h10 - h11);
}

float TerrainCollider::SampleWorldHeight(const Vector3& worldPosition) const {
  const Transform* t = transform();
  const Vector3 local = t->InverseTransformPoint(worldPosition);
  // The point's own local height is dropped and replaced by the surface's, then taken back to
  // world space, so the object's rotation and scale count.
  return t->TransformPoint(Vector3(local.x, HeightAtLocal(local.x, local.z), local.z)).y;
}

float TerrainCollider::SampleHeight(const Vector3& worldPosition) const {
  return SampleWorldHeight(worldPosition) - transform()->position().y;
}

void TerrainCollider::Reflect(Reflector& r) {
  Collider::Reflect(r);
  r.Field("resolution", resolution_);
  r.Field("size", size_);
  r.Field("heights", heights_);
  // The reflector may have written the fields in place, so the key moves on after each pass,
  // changed or not.
  ++revision_;
}

std::unique_ptr<btCollisionShape> TerrainCollider::BuildShape(const Vector3& scale, Vector3& shapeOffset) {
  // Reflected fields bypass the checks in SetHeights, so the sample count is tested again here.
  if (resolution_ < 2 || heights_.size() != static_cast<size_t>(resolution_) * resolution_) return nullptr;
  auto data = std::static_pointer_cast<HeightData>(shapeData_);
  // A rebuild for a new scale alone keeps the revision and reuses the existing copy.
  if (!data || data->revision != revision_) {
    data = std::make_shared<HeightData>();
    data->revision = revision_;
    data->samples = heights_;
    shapeData_ = data;
  }
  const auto [lo, hi] = std::minmax_element(data->samples.begin(), data->samples.end());
  // The middle of this range becomes the vertical offset: heights from 2 to 6 lift the shape by 4
  // before scaling.
  const float minH = *lo, maxH = *hi;
  auto shape = std::make_unique<btHeightfieldTerrainShape>(resolution_, resolution_, data->samples.data(),
                                                           minH, maxH, 1, false);
  const float cells = static_cast<float>(resolution_ - 1);
  // Bullet spaces samples one unit apart, so the horizontal scale is the cell size: 10 metres over
  // 2 cells gives 5.
  shape->setLocalScaling(btVector3(size_.x / cells * scale.x, scale.y, size_.z / cells * scale.z));
  shape->buildAccelerator();
  // Bullet centres a heightfield on its origin in all three axes; ours starts at the corner.
  shapeOffset = Vector3::Scale(Vector3(size_.x * 0.5f, (minH + maxH) * 0.5f, size_.z * 0.5f), scale);
  return shape;
}

}  // namespace engine
