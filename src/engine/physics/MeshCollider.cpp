/*
 * Builds a Bullet shape from a triangle list in two layers: an unscaled triangle tree cached in
 * `shapeData_`, and a light wrapper that applies the scale. SetMesh and Reflect bump `revision_`,
 * which is also the shape key, so the world asks for a new shape and the stale tree is replaced. A
 * change of scale alone reuses the tree.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Reflect.h"
#include "engine/physics/ColliderBody.h"

namespace engine {
namespace {

// The unscaled triangle mesh and its tree, built once per mesh revision; each scale gets a cheap
// scaled wrapper around it.
struct MeshData {
  uint64_t revision = 0;
  // The Bullet array points into these two vectors, so they must not change once it is built.
  // Members are destroyed in reverse order, so the tree goes before the array and the array before
  // its data.
  std::vector<btScalar> positions;
  std::vector<int> triangles;
  std::unique_ptr<btTriangleIndexVertexArray> array;
  std::unique_ptr<btBvhTriangleMeshShape> bvh;
};

}  // namespace

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  ++revision_;
}

void MeshCollider::Reflect(Reflector& r) {
  Collider::Reflect(r);
  r.Field("vertices", vertices_);
  r.Field("indices", indices_);
  // The reflector may have written the lists (a clone, an automation set).
  ++revision_;
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& scale, Vector3& shapeOffset) {
  shapeOffset = Vector3::zero();
  auto data = std::static_pointer_cast<MeshData>(shapeData_);
  if (!data || data->revision != revision_) {
    auto fresh = std::make_shared<MeshData>();
    fresh->revision = revision_;
    const int n = static_cast<int>(vertices_.size());
    // An incomplete last triangle is ignored: 7 indices give two triangles.
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
      const int a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
      if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
      fresh->triangles.insert(fresh->triangles.end(), {a, b, c});
    }
    if (!fresh->triangles.empty()) {
      fresh->positions.reserve(vertices_.size() * 3);
      for (const Vector3& v : vertices_) fresh->positions.insert(fresh->positions.end(), {v.x, v.y, v.z});
      btIndexedMesh part;
      part.m_numTriangles = static_cast<int>(fresh->triangles.size() / 3);
      part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(fresh->triangles.data());
      part.m_triangleIndexStride = 3 * sizeof(int);
      part.m_numVertices = n;
      part.m_vertexBase = reinterpret_cast<const unsigned char*>(fresh->positions.data());
      part.m_vertexStride = 3 * sizeof(btScalar);
      part.m_indexType = PHY_INTEGER;
      part.m_vertexType = PHY_FLOAT;
      fresh->array = std::make_unique<btTriangleIndexVertexArray>();
      fresh->array->addIndexedMesh(part, PHY_INTEGER);
      fresh->bvh = std::make_unique<btBvhTriangleMeshShape>(fresh->array.get(), true);
    }
    data = fresh;
    // Owns the tree, to which the returned wrapper holds just a raw pointer. Replacing it can free
    // the old tree, so the caller must first take the old wrapper out of the world, as
    // SyncCollider does.
    shapeData_ = fresh;
  }
  if (!data->bvh) return nullptr;
  return std::make_unique<btScaledBvhTriangleMeshShape>(data->bvh.get(), ToBt(scale));
}

}  // namespace engine
