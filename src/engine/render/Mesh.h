#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Triangle geometry with per-vertex positions, normals, colours and texture coordinates, and
// one index list per submesh. Triangles are clockwise when seen from their front, as the engine
// has them. Every change bumps version(), which tells the renderer to upload again.
class Mesh final : public Object, public std::enable_shared_from_this<Mesh> {
 public:
  explicit Mesh(std::string name = "Mesh") : Object(std::move(name)) {}
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh&) = delete;
  [[nodiscard]] static std::shared_ptr<Mesh> Create(std::string name = "Mesh") {
    return std::make_shared<Mesh>(std::move(name));
  }

  void Clear();

  [[nodiscard]] const std::vector<Vector3>& vertices() const { return vertices_; }
  [[nodiscard]] const std::vector<Vector3>& normals() const { return normals_; }
  [[nodiscard]] const std::vector<Color>& colors() const { return colors_; }
  [[nodiscard]] const std::vector<Vector2>& uv() const { return uv_; }
  [[nodiscard]] int vertexCount() const { return static_cast<int>(vertices_.size()); }
  void SetVertices(std::vector<Vector3> vertices);
  // Normals, colours and texture coordinates are either empty or one per vertex.
  void SetNormals(std::vector<Vector3> normals);
  void SetColors(std::vector<Color> colors);
  void SetUVs(std::vector<Vector2> uv);

  [[nodiscard]] int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
  void SetSubMeshCount(int count);
  // Indices into the vertex list, three per triangle. Indices out of range are refused (logged)
  // unless calculateBounds is false and the vertices come later; the renderer skips a submesh
  // whose indices do not fit.
  void SetTriangles(std::vector<int> triangles, int submesh = 0, bool calculateBounds = true);
  [[nodiscard]] const std::vector<int>& GetTriangles(int submesh) const;
  // All submeshes' indices, in order.
  [[nodiscard]] std::vector<int> triangles() const;
  [[nodiscard]] int triangleCount() const;

  // Per-vertex normals averaged over the triangles that use each vertex (area weighted).
  void RecalculateNormals();
  void RecalculateBounds();
  [[nodiscard]] const Bounds& bounds() const { return bounds_; }
  void SetBounds(const Bounds& b) { bounds_ = b; }

  [[nodiscard]] uint64_t version() const { return version_; }
  // True when every submesh's indices point at existing vertices.
  [[nodiscard]] bool IsValid() const;

 private:
  void Touch() { ++version_; }

  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Color> colors_;
  std::vector<Vector2> uv_;
  std::vector<std::vector<int>> submeshes_{1};
  Bounds bounds_;
  uint64_t version_ = 1;
};

}  // namespace engine
