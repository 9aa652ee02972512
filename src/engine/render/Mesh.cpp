/*
 * Stores triangle geometry and checks it as it comes in. Vertices normally come first, because the
 * other per-vertex setters compare their size with the vertex count and SetTriangles checks
 * indices against it. A refused call logs an error and leaves the old data and version_ as they
 * were; an accepted one calls Touch. Normals and bounds are derived from the stored vertices on
 * request, bounds also by SetTriangles.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

namespace engine {

// version_ is not copied, so the copy starts again at 1.
Mesh::Mesh(const Mesh& other)
    : Object(other.name()),
      std::enable_shared_from_this<Mesh>(),
      vertices_(other.vertices_),
      normals_(other.normals_),
      colors_(other.colors_),
      uv_(other.uv_),
      submeshes_(other.submeshes_),
      bounds_(other.bounds_) {}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  colors_.clear();
  uv_.clear();
  // One empty submesh remains, so SetTriangles with its default submesh 0 still works.
  submeshes_.assign(1, {});
  bounds_ = Bounds();
  Touch();
}

// Normals, colours, texture coordinates and bounds are left as they are; after a change of vertex
// count they need setting again.
void Mesh::SetVertices(std::vector<Vector3> vertices) {
  vertices_ = std::move(vertices);
  Touch();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
  if (!normals.empty() && normals.size() != vertices_.size()) {
    Log::Error("Mesh.normals: {} normals for {} vertices", normals.size(), vertices_.size());
    return;
  }
  normals_ = std::move(normals);
  Touch();
}

void Mesh::SetColors(std::vector<Color> colors) {
  if (!colors.empty() && colors.size() != vertices_.size()) {
    Log::Error("Mesh.colors: {} colours for {} vertices", colors.size(), vertices_.size());
    return;
  }
  colors_ = std::move(colors);
  Touch();
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
  if (!uv.empty() && uv.size() != vertices_.size()) {
    Log::Error("Mesh.uv: {} coordinates for {} vertices", uv.size(), vertices_.size());
    return;
  }
  uv_ = std::move(uv);
  Touch();
}

// Shrinking discards the index lists at the end, growing adds empty ones, and at least one submesh
// remains.
void Mesh::SetSubMeshCount(int count) {
  submeshes_.resize(static_cast<size_t>(count < 1 ? 1 : count));
  Touch();
}

void Mesh::SetTriangles(std::vector<int> triangles, int submesh, bool calculateBounds) {
  if (submesh < 0 || submesh >= subMeshCount()) {
    Log::Error("Mesh.SetTriangles: submesh {} out of range ({} submeshes)", submesh, subMeshCount());
    return;
  }
  if (triangles.size() % 3 != 0) {
    Log::Error("Mesh.SetTriangles: {} indices is not a whole number of triangles", triangles.size());
    return;
  }
  // All indices are checked before the move below, so one bad index leaves the submesh untouched.
  if (calculateBounds) {
    for (int i : triangles) {
      if (i < 0 || i >= vertexCount()) {
        Log::Error("Mesh.SetTriangles: index {} out of range ({} vertices)", i, vertexCount());
        return;
      }
    }
  }
  submeshes_[static_cast<size_t>(submesh)] = std::move(triangles);
  if (calculateBounds) RecalculateBounds();
  Touch();
}

// The static empty list gives a bad submesh number something valid to return by reference.
const std::vector<int>& Mesh::GetTriangles(int submesh) const {
  static const std::vector<int> kEmpty;
  if (submesh < 0 || submesh >= subMeshCount()) return kEmpty;
  return submeshes_[static_cast<size_t>(submesh)];
}

std::vector<int> Mesh::triangles() const {
  std::vector<int> all;
  for (const auto& s : submeshes_) all.insert(all.end(), s.begin(), s.end());
  return all;
}

int Mesh::triangleCount() const {
  size_t n = 0;
  for (const auto& s : submeshes_) n += s.size() / 3;
  return static_cast<int>(n);
}

// The cross product is as long as twice the triangle's area, so summing before normalizing weights
// by size: a right triangle with legs of 2 adds length 4, one with legs of 1 adds length 1.
// Triangles with bad indices are skipped, as SetTriangles can store them unchecked.
void Mesh::RecalculateNormals() {
  std::vector<Vector3> n(vertices_.size(), Vector3::zero());
  for (const auto& s : submeshes_) {
    for (size_t i = 0; i + 2 < s.size(); i += 3) {
      const int a = s[i], b = s[i + 1], c = s[i + 2];
      if (a < 0 || b < 0 || c < 0 || a >= vertexCount() || b >= vertexCount() || c >= vertexCount()) continue;
      // Clockwise front faces: (b - a) × (c - a) points out of the front.
      const Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
      n[a] += face;
      n[b] += face;
      n[c] += face;
    }
  }
  for (auto& v : n) v = v.normalized();
  normals_ = std::move(n);
  Touch();
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
  // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
  // lies away from it.
  Vector3 lo = vertices_[0], hi = vertices_[0];
  for (const auto& v : vertices_) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  bounds_.SetMinMax(lo, hi);
}

// Indices can stop fitting when they were stored unchecked or when SetVertices later supplied
// fewer vertices.
bool Mesh::IsValid() const {
  for (const auto& s : submeshes_) {
    for (int i : s) {
      if (i < 0 || i >= vertexCount()) return false;
    }
  }
  return true;
}

}  // namespace engine
