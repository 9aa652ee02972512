/*
 * Collects triangles in parallel vertex arrays plus an index list and hands them to a Mesh. The
 * number of positions is the vertex count, and the other arrays are meant to match it: Append,
 * Flatten and Tint fill gaps with defaults, while ApplyTo leaves out an array of another length.
 * Transform and Flatten build a second object and move it into place, so they never read what they
 * are writing.
 */
#include "engine/render/MeshData.h"

#include "engine/render/Mesh.h"

namespace engine {
namespace {

Vector3 FaceNormal(const Vector3& a, const Vector3& b, const Vector3& c) {
  return Vector3::Cross(b - a, c - a).normalized();
}

Color Mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

void MeshData::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color) {
  // Read before the positions grow, so the new indices point at the three vertices added below.
  const int base = vertexCount();
  const Vector3 n = FaceNormal(a, b, c);
  positions.insert(positions.end(), {a, b, c});
  normals.insert(normals.end(), {n, n, n});
  colors.insert(colors.end(), {color, color, color});
  uvs.insert(uvs.end(), {Vector2(0.0f, 0.0f), Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f)});
  indices.insert(indices.end(), {base, base + 1, base + 2});
}

void MeshData::AddTriangleFacing(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color,
                                 const Vector3& outward) {
  // Only the sign matters, so outward need not have unit length. For a = (0,0,0), b = (1,0,0), c =
  // (0,0,1) the cross product is (0,-1,0); with outward pointing up the dot is -1, so b and c
  // swap.
  if (Vector3::Dot(Vector3::Cross(b - a, c - a), outward) < 0.0f) {
    AddTriangle(a, c, b, color);
  } else {
    AddTriangle(a, b, c, color);
  }
}

void MeshData::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                       const Color& color) {
  // The quad splits along a-c and each half gets its own normal, so four corners become six
  // vertices.
  AddTriangle(a, b, c, color);
  AddTriangle(a, c, d, color);
}

void MeshData::Append(const MeshData& other, const Matrix4x4& transform, const Color& tint) {
  const int base = vertexCount();
  const bool identity = transform.isIdentity();
  // Normals go through the inverse transpose, so non-uniform scale keeps them perpendicular.
  const Matrix4x4 normalMatrix = identity ? transform : transform.inverse().transpose();
  const bool flip = !identity && transform.determinant() < 0.0f;
  for (int i = 0; i < other.vertexCount(); ++i) {
    const auto k = static_cast<size_t>(i);
    positions.push_back(identity ? other.positions[k] : transform.MultiplyPoint3x4(other.positions[k]));
    // Arrays shorter than the positions are filled with an up normal, white and a default uv, so
    // the appended vertices are complete.
    const Vector3 n = k < other.normals.size() ? other.normals[k] : Vector3::up();
    normals.push_back(identity ? n : normalMatrix.MultiplyVector(n).normalized());
    colors.push_back(Mul(k < other.colors.size() ? other.colors[k] : Color::white(), tint));
    uvs.push_back(k < other.uvs.size() ? other.uvs[k] : Vector2());
  }
  for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    // A mirroring transform turns clockwise into counter-clockwise; swap to keep fronts out.
    if (flip) {
      // With base 10, a mirrored triangle 0, 1, 2 becomes 10, 12, 11.
      indices.insert(indices.end(),
                     {base + other.indices[i], base + other.indices[i + 2], base + other.indices[i + 1]});
    } else {
      indices.insert(indices.end(),
                     {base + other.indices[i], base + other.indices[i + 1], base + other.indices[i + 2]});
    }
  }
}

void MeshData::Transform(const Matrix4x4& transform) {
  MeshData moved;
  // A separate target is needed because Append checks other.vertexCount() on each pass, and that
  // would keep growing if it read from itself.
  moved.Append(*this, transform);
  *this = std::move(moved);
}

void MeshData::Flatten() {
  MeshData flat;
  // An incomplete triple at the end is dropped, as are vertices that no index uses; 12 triangles
  // over 8 shared corners become 36 vertices.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const auto a = static_cast<size_t>(indices[i]);
    const auto b = static_cast<size_t>(indices[i + 1]);
    const auto c = static_cast<size_t>(indices[i + 2]);
    const int base = flat.vertexCount();
    const Vector3 n = FaceNormal(positions[a], positions[b], positions[c]);
    for (size_t v : {a, b, c}) {
      flat.positions.push_back(positions[v]);
      flat.normals.push_back(n);
      flat.colors.push_back(v < colors.size() ? colors[v] : Color::white());
      flat.uvs.push_back(v < uvs.size() ? uvs[v] : Vector2());
    }
    flat.indices.insert(flat.indices.end(), {base, base + 1, base + 2});
  }
  *this = std::move(flat);
}

void MeshData::SetColor(const Color& color) { colors.assign(positions.size(), color); }

void MeshData::Tint(const Color& tint) {
  // Missing colours become white first, so that multiplying gives the tint itself.
  colors.resize(positions.size(), Color::white());
  for (auto& c : colors) c = Mul(c, tint);
}

Bounds MeshData::bounds() const {
  if (positions.empty()) return Bounds();
  Vector3 lo = positions[0], hi = positions[0];
  for (const auto& p : positions) {
    lo = Vector3::Min(lo, p);
    hi = Vector3::Max(hi, p);
  }
  Bounds b;
  b.SetMinMax(lo, hi);
  return b;
}

std::shared_ptr<Mesh> MeshData::ToMesh(std::string name) const {
  auto mesh = Mesh::Create(std::move(name));
  ApplyTo(*mesh);
  return mesh;
}

void MeshData::ApplyTo(Mesh& mesh) const {
  mesh.Clear();
  mesh.SetVertices(positions);
  if (normals.size() == positions.size()) mesh.SetNormals(normals);
  if (colors.size() == positions.size()) mesh.SetColors(colors);
  if (uvs.size() == positions.size()) mesh.SetUVs(uvs);
  mesh.SetTriangles(indices, 0, true);
}

}  // namespace engine
