#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Mesh;

// Geometry being built on the CPU (by MeshKit and content builders): easy to append, transform
// and merge, then turned into a Mesh once. Triangles are clockwise seen from the front.
class MeshData final {
 public:
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Color> colors;
  std::vector<Vector2> uvs;
  std::vector<int> indices;

  [[nodiscard]] int vertexCount() const { return static_cast<int>(positions.size()); }
  [[nodiscard]] int triangleCount() const { return static_cast<int>(indices.size() / 3); }
  [[nodiscard]] bool empty() const { return indices.empty(); }

  // A flat triangle (three new vertices with the face normal).
  void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color);
  // As AddTriangle, but turned so that its front faces along `outward`.
  void AddTriangleFacing(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color,
                         const Vector3& outward);
  // Two flat triangles; a, b, c, d go clockwise seen from the front.
  void AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Color& color);

  // Appends `other` moved by `transform`, its colours multiplied by `tint`.
  void Append(const MeshData& other, const Matrix4x4& transform = Matrix4x4::identity(),
              const Color& tint = Color::white());
  void Transform(const Matrix4x4& transform);
  // Gives every triangle its own vertices and its face normal: the faceted look.
  void Flatten();
  void SetColor(const Color& color);
  void Tint(const Color& tint);
  [[nodiscard]] Bounds bounds() const;

  [[nodiscard]] std::shared_ptr<Mesh> ToMesh(std::string name = "Mesh") const;
  void ApplyTo(Mesh& mesh) const;
};

}  // namespace engine
