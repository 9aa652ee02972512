#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class TerrainCollider;
class MeshCollider;

// What a navmesh is built from, as plain data so it can be built on a worker thread: a triangle
// soup of walkable-candidate geometry (Recast keeps what is flat enough and has head room) and
// obstacle boxes that carve holes in the result.
struct NavMeshBuildInput final {
  struct Obstacle {
    Vector3 center;
    Vector3 size;
    float yaw = 0;  // degrees about +y
  };

  std::vector<float> vertices;  // x, y, z per vertex, world space
  std::vector<int> triangles;   // three vertex indices per triangle, clockwise seen from above
  std::vector<Obstacle> obstacles;

  // A heightfield with its corner at `origin`: resolution² heights over size.x by size.z, row by
  // row along z (the TerrainCollider layout), split into triangles the way the collider splits them.
  void AddHeightfield(const Vector3& origin, int resolution, const Vector3& size,
                      const std::vector<float>& heights);
  // World-space triangles.
  void AddTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& indices);
  void AddObstacle(const Vector3& center, const Vector3& size, float yaw = 0);
  // Main thread: the collider's current field or mesh, placed by its transform.
  void AddTerrain(const TerrainCollider& terrain);
  void AddMesh(const MeshCollider& mesh);

  [[nodiscard]] int vertexCount() const { return static_cast<int>(vertices.size() / 3); }
  [[nodiscard]] int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
  // Fingerprint of the input, for the cache.
  [[nodiscard]] uint64_t Hash() const;
};

}  // namespace engine
