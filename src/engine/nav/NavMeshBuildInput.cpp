/*
 * Flattens terrain, mesh colliders and raw height grids into one vertex and index soup, and
 * fingerprints it so the cache can tell whether a built mesh still matches. Each adder takes the
 * current vertex count as its base before appending, so sources can follow each other and their
 * indices still point at their own vertices. The collider adders move points to world space first
 * and then go through AddTriangles. The hash reads the arrays in order, so the same geometry added
 * in another order gives another key.
 */
#include "engine/nav/NavMeshBuildInput.h"

#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"

namespace engine {
namespace {

// FNV-1a step, modulo 2^64. It continues from h, so calls can be chained over several blocks of
// data.
uint64_t Fnv(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Hashes the object's raw bytes, so T must have no padding; it is used here with floats and sizes.
template <class T>
uint64_t FnvValue(uint64_t h, const T& v) {
  return Fnv(h, &v, sizeof v);
}

}  // namespace

// Continues from the input's hash, so one key covers both. A setting missing from this list would
// not change the key, and the cache would return a mesh built with the old value.
uint64_t NavMeshBuildSettings::Hash(uint64_t h) const {
  for (float f :
       {agentRadius, agentHeight, agentMaxClimb, agentMaxSlope, cellSize, cellHeight, maxEdgeLength,
        maxSimplificationError, minRegionArea, mergeRegionArea, detailSampleDistance, detailSampleMaxError}) {
    h = FnvValue(h, f);
  }
  return h;
}

void NavMeshBuildInput::AddHeightfield(const Vector3& origin, int resolution, const Vector3& size,
                                       const std::vector<float>& heights) {
  // One sample per side makes no cell and would divide by zero below; a wrong height count would
  // read past the array. Such input adds nothing.
  if (resolution < 2 || heights.size() != static_cast<size_t>(resolution) * resolution) return;
  const int base = vertexCount();
  // The samples span one cell fewer than their count: resolution 3 over size.x 10 puts them at 0,
  // 5 and 10.
  const float cells = static_cast<float>(resolution - 1);
  for (int z = 0; z < resolution; ++z) {
    for (int x = 0; x < resolution; ++x) {
      vertices.insert(vertices.end(), {origin.x + size.x * static_cast<float>(x) / cells,
                                       origin.y + heights[static_cast<size_t>(z) * resolution + x],
                                       origin.z + size.z * static_cast<float>(z) / cells});
    }
  }
  for (int z = 0; z + 1 < resolution; ++z) {
    for (int x = 0; x + 1 < resolution; ++x) {
      // With base 0 and resolution 3, cell (0, 0) has a = 0 and b = 3, giving triangles 0, 3, 1
      // and 1, 3, 4.
      const int a = base + z * resolution + x;  // (x, z)
      const int b = a + resolution;             // (x, z+1)
      // The diagonal from (x+1, z) to (x, z+1), as the terrain collider splits its cells.
      triangles.insert(triangles.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  }
}

void NavMeshBuildInput::AddTriangles(const std::vector<Vector3>& verts, const std::vector<int>& indices) {
  const int base = vertexCount();
  const int n = static_cast<int>(verts.size());
  for (const Vector3& v : verts) vertices.insert(vertices.end(), {v.x, v.y, v.z});
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // Indices are checked against this call's own vertices, before base is added. A bad one drops
    // its whole triangle and keeps the rest.
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    triangles.insert(triangles.end(), {base + a, base + b, base + c});
  }
}

void NavMeshBuildInput::AddObstacle(const Vector3& center, const Vector3& size, float yaw) {
  obstacles.push_back({center, size, yaw});
}

void NavMeshBuildInput::AddTerrain(const TerrainCollider& terrain) {
  const int res = terrain.resolution();
  if (res < 2) return;
  const Transform* t = terrain.transform();
  const Vector3 size = terrain.size();
  const float cells = static_cast<float>(res - 1);
  std::vector<Vector3> verts;
  verts.reserve(static_cast<size_t>(res) * res);
  for (int z = 0; z < res; ++z) {
    for (int x = 0; x < res; ++x) {
      const Vector3 local(size.x * static_cast<float>(x) / cells,
                          terrain.heights()[static_cast<size_t>(z) * res + x],
                          size.z * static_cast<float>(z) / cells);
      verts.push_back(t->TransformPoint(local));
    }
  }
  std::vector<int> tris;
  tris.reserve(static_cast<size_t>(res - 1) * (res - 1) * 6);
  for (int z = 0; z + 1 < res; ++z) {
    for (int x = 0; x + 1 < res; ++x) {
      const int a = z * res + x, b = a + res;
      tris.insert(tris.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  }
  AddTriangles(verts, tris);
}

void NavMeshBuildInput::AddMesh(const MeshCollider& mesh) {
  std::vector<Vector3> verts;
  verts.reserve(mesh.vertices().size());
  for (const Vector3& v : mesh.vertices()) verts.push_back(mesh.transform()->TransformPoint(v));
  AddTriangles(verts, mesh.indices());
}

uint64_t NavMeshBuildInput::Hash() const {
  uint64_t h = 1469598103934665603ull;
  // Each array's length goes in before its contents, so values cannot move from one array to the
  // next and leave the hashed bytes the same.
  h = FnvValue(h, vertices.size());
  h = Fnv(h, vertices.data(), vertices.size() * sizeof(float));
  h = FnvValue(h, triangles.size());
  h = Fnv(h, triangles.data(), triangles.size() * sizeof(int));
  h = FnvValue(h, obstacles.size());
  for (const Obstacle& o : obstacles) {
    for (float f : {o.center.x, o.center.y, o.center.z, o.size.x, o.size.y, o.size.z, o.yaw})
      h = FnvValue(h, f);
  }
  return h;
}

}  // namespace engine
