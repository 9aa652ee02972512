/*
 * Builds low-poly shapes as flat-shaded MeshData. Corner points are computed first, and the
 * triangles then go to AddTriangleFacing with a direction that points out of the shape, so the
 * corner order in tables and loops does not decide the winding; GrassTuft instead adds both
 * windings itself. Icosphere, Rock and CloudPuff share IcoShared and EmitOutward, and both terrain
 * builders share TerrainCells. Irregular shapes draw from one local Jitter, so the order of draws
 * is part of the result: adding or moving a draw shifts the later ones.
 */
#include "engine/render/MeshKit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace engine {
namespace {

// Small repeatable generator for shape jitter (independent of the game's Random).
struct Jitter {
  uint32_t s;
  // The odd multiplier maps different seeds to different states, and the added constant keeps seed
  // 0 from starting at zero, a state the shifts below could never leave.
  explicit Jitter(uint32_t seed) : s(seed * 2654435761u + 0x6d2b79f5u) {}
  float Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // The low 24 bits divided by 2^24 fit a float exactly, so the result runs from 0 up to but not
    // including 1.
    return static_cast<float>(s & 0xffffff) / 16777216.0f;
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }
};

Color Shade(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

Vector3 Centroid(const Vector3& a, const Vector3& b, const Vector3& c) { return (a + b + c) / 3.0f; }

// Unit icosphere with shared vertices.
void IcoShared(int subdivisions, std::vector<Vector3>& v, std::vector<std::array<int, 3>>& f) {
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  v = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
       {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  for (auto& p : v) p = p.normalized();
  f = {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
       {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
       {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  // Each pass turns one face into four, so the cap of 4 limits the result to 20 * 256 = 5120
  // faces.
  for (int s = 0; s < std::clamp(subdivisions, 0, 4); ++s) {
    // Two faces that share an edge find the same midpoint through the sorted pair. Without this
    // the edge would get two vertices, and Rock, which moves each vertex at random, would tear
    // open there.
    std::map<std::pair<int, int>, int> mid;
    auto midpoint = [&](int a, int b) {
      const auto key = std::minmax(a, b);
      auto it = mid.find(key);
      if (it != mid.end()) return it->second;
      v.push_back(((v[static_cast<size_t>(a)] + v[static_cast<size_t>(b)]) * 0.5f).normalized());
      const int idx = static_cast<int>(v.size()) - 1;
      mid[key] = idx;
      return idx;
    };
    std::vector<std::array<int, 3>> next;
    for (const auto& tri : f) {
      const int a = midpoint(tri[0], tri[1]);
      const int b = midpoint(tri[1], tri[2]);
      const int c = midpoint(tri[2], tri[0]);
      next.push_back({tri[0], a, c});
      next.push_back({tri[1], b, a});
      next.push_back({tri[2], c, b});
      next.push_back({a, b, c});
    }
    f = std::move(next);
  }
}

// Emits the triangles of a shared-vertex shape, each turned away from `center`.
void EmitOutward(MeshData& out, const std::vector<Vector3>& v, const std::vector<std::array<int, 3>>& f,
                 const Vector3& center, const Color& color, Jitter* jitter, float variation) {
  for (const auto& tri : f) {
    const Vector3& a = v[static_cast<size_t>(tri[0])];
    const Vector3& b = v[static_cast<size_t>(tri[1])];
    const Vector3& c = v[static_cast<size_t>(tri[2])];
    // A draw of 0.75 with variation 0.08 gives 1 + 0.5 * 0.08 = 1.04. Without a jitter no number
    // is drawn and the colour stays as given.
    const float k = jitter ? 1.0f + (jitter->Next() * 2.0f - 1.0f) * variation : 1.0f;
    // The direction from center to the face counts as outward, which holds as long as the surface
    // surrounds center without folding back.
    out.AddTriangleFacing(a, b, c, Shade(color, k), Centroid(a, b, c) - center);
  }
}

}  // namespace

MeshData MeshKit::Box(const Vector3& size, const Color& color) {
  MeshData m;
  const Vector3 h = size * 0.5f;
  const Vector3 p[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                        {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
  // Only the normal decides the winding; a, b, c, d just have to go round the face so that a-c is
  // a diagonal.
  const struct {
    int a, b, c, d;
    Vector3 n;
  } faces[6] = {{0, 1, 2, 3, Vector3::back()}, {5, 4, 7, 6, Vector3::forward()},
                {4, 0, 3, 7, Vector3::left()}, {1, 5, 6, 2, Vector3::right()},
                {3, 2, 6, 7, Vector3::up()},   {4, 5, 1, 0, Vector3::down()}};
  for (const auto& f : faces) {
    m.AddTriangleFacing(p[f.a], p[f.b], p[f.c], color, f.n);
    m.AddTriangleFacing(p[f.a], p[f.c], p[f.d], color, f.n);
  }
  return m;
}

MeshData MeshKit::Icosphere(float radius, int subdivisions, const Color& color) {
  std::vector<Vector3> v;
  std::vector<std::array<int, 3>> f;
  IcoShared(subdivisions, v, f);
  // Scaled after IcoShared, which normalises each midpoint to length 1 and so works on unit
  // corners.
  for (auto& p : v) p *= radius;
  MeshData m;
  EmitOutward(m, v, f, Vector3::zero(), color, nullptr, 0.0f);
  return m;
}

MeshData MeshKit::Sphere(float radius, int segments, int rings, const Color& color) {
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  auto point = [&](int ring, int seg) {
    const float theta = Mathf::PI * static_cast<float>(ring) / static_cast<float>(rings);
    const float phi = 2.0f * Mathf::PI * static_cast<float>(seg) / static_cast<float>(segments);
    return Vector3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)) *
           radius;
  };
  MeshData m;
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const Vector3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
      // At the top pole a and b coincide, and at the bottom one c and d do, so the triangle
      // without area is left out. 8 segments and 6 rings give 96 - 16 = 80 triangles.
      if (r != 0) m.AddTriangleFacing(a, b, d, color, Centroid(a, b, d));
      if (r != rings - 1) m.AddTriangleFacing(b, c, d, color, Centroid(b, c, d));
    }
  }
  return m;
}

MeshData MeshKit::Capsule(float radius, float height, int segments, const Color& color) {
  segments = std::max(3, segments);
  const int capRings = std::max(2, segments / 2);
  // Half the straight part: radius 0.5 and height 2 give 0.5. A height below twice the radius
  // gives 0, which leaves a sphere of that radius.
  const float half = std::max(0.0f, height * 0.5f - radius);
  // Rings from the top pole to the bottom pole; the two middle rings bound the straight part.
  std::vector<std::pair<float, float>> rings;  // (y, ring radius)
  for (int r = 0; r <= capRings; ++r) {
    const float a = 0.5f * Mathf::PI * static_cast<float>(r) / static_cast<float>(capRings);
    rings.emplace_back(half + std::cos(a) * radius, std::sin(a) * radius);
  }
  for (int r = capRings; r >= 0; --r) {
    const float a = 0.5f * Mathf::PI * static_cast<float>(r) / static_cast<float>(capRings);
    rings.emplace_back(-half - std::cos(a) * radius, std::sin(a) * radius);
  }
  auto point = [&](size_t ring, int seg) {
    const float phi = 2.0f * Mathf::PI * static_cast<float>(seg) / static_cast<float>(segments);
    return Vector3(std::cos(phi) * rings[ring].second, rings[ring].first, std::sin(phi) * rings[ring].second);
  };
  // Subtracts the nearest point on the axis segment, so directions are horizontal along the
  // straight part and radiate from the cap centres beyond it.
  auto outward = [&](const Vector3& c) { return c - Vector3(0.0f, std::clamp(c.y, -half, half), 0.0f); };
  MeshData m;
  for (size_t r = 0; r + 1 < rings.size(); ++r) {
    for (int s = 0; s < segments; ++s) {
      const Vector3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
      if (rings[r].second > 1e-5f) m.AddTriangleFacing(a, b, d, color, outward(Centroid(a, b, d)));
      if (rings[r + 1].second > 1e-5f) m.AddTriangleFacing(b, c, d, color, outward(Centroid(b, c, d)));
    }
  }
  return m;
}

MeshData MeshKit::Cylinder(float radiusBottom, float radiusTop, float height, int segments,
                           const Color& color, bool caps) {
  segments = std::max(3, segments);
  auto ring = [&](float r, float y, int s) {
    const float phi = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
    return Vector3(std::cos(phi) * r, y, std::sin(phi) * r);
  };
  MeshData m;
  const Vector3 top(0.0f, height, 0.0f);
  for (int s = 0; s < segments; ++s) {
    const Vector3 b0 = ring(radiusBottom, 0.0f, s), b1 = ring(radiusBottom, 0.0f, s + 1);
    const Vector3 t0 = ring(radiusTop, height, s), t1 = ring(radiusTop, height, s + 1);
    // The shape stands on y = 0, so the centroid's height says nothing about outward; only its
    // offset from the axis does.
    auto radial = [](const Vector3& c) { return Vector3(c.x, 0.0f, c.z); };
    // A zero radius merges two corners of one side triangle, which is then skipped. With 8
    // segments a capped cylinder has 32 triangles and a cone 16.
    if (radiusTop > 1e-5f) m.AddTriangleFacing(b0, t0, t1, color, radial(Centroid(b0, t0, t1)));
    if (radiusBottom > 1e-5f) m.AddTriangleFacing(b0, t1, b1, color, radial(Centroid(b0, t1, b1)));
    if (caps && radiusBottom > 1e-5f) m.AddTriangleFacing(Vector3::zero(), b0, b1, color, Vector3::down());
    if (caps && radiusTop > 1e-5f) m.AddTriangleFacing(top, t0, t1, color, Vector3::up());
  }
  return m;
}

MeshData MeshKit::Cone(float radius, float height, int segments, const Color& color) {
  return Cylinder(radius, 0.0f, height, segments, color, true);
}

MeshData MeshKit::Plane(float width, float depth, int cellsX, int cellsZ, const Color& color) {
  cellsX = std::max(1, cellsX);
  cellsZ = std::max(1, cellsZ);
  MeshData m;
  const float dx = width / static_cast<float>(cellsX), dz = depth / static_cast<float>(cellsZ);
  for (int z = 0; z < cellsZ; ++z) {
    for (int x = 0; x < cellsX; ++x) {
      const float x0 = -width * 0.5f + static_cast<float>(x) * dx,
                  z0 = -depth * 0.5f + static_cast<float>(z) * dz;
      const Vector3 a(x0, 0, z0), b(x0 + dx, 0, z0), c(x0 + dx, 0, z0 + dz), d(x0, 0, z0 + dz);
      m.AddTriangleFacing(a, b, c, color, Vector3::up());
      m.AddTriangleFacing(a, c, d, color, Vector3::up());
    }
  }
  return m;
}

namespace {

// The triangles of cells [cx0, cx1) × [cz0, cz1), coloured by height and slope.
void TerrainCells(const Heightfield& field, const MeshKit::TerrainColors& colors, Jitter& j, int cx0, int cx1,
                  int cz0, int cz1, MeshData& m) {
  const float lo = field.minHeight();
  // The floor avoids a division by zero on a flat field, where t is then 0 and the faces start
  // from lowGrass.
  const float range = std::max(1e-3f, field.maxHeight() - lo);
  auto colorOf = [&](const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 n = Vector3::Cross(b - a, c - a).normalized();
    // The corners arrive before AddTriangleFacing has turned them, so n may point down; fabs makes
    // the slope the same either way: 0 for level ground, 1 for a vertical face.
    const float slope = 1.0f - std::fabs(n.y);
    const float t = ((a.y + b.y + c.y) / 3.0f - lo) / range;
    Color col = Color::LerpUnclamped(colors.lowGrass, colors.highGrass, Mathf::Clamp01(t * 1.4f));
    if (slope > colors.rockSlope) {
      col = colors.rock;
    } else if (slope > colors.dirtSlope) {
      // Reaching this branch implies that rockSlope exceeds dirtSlope, so the divisor is positive.
      // With the defaults a slope of 0.35 gives 0.1 / 0.2 * 1.5 = 0.75 dirt.
      col = Color::Lerp(col, colors.dirt,
                        (slope - colors.dirtSlope) / (colors.rockSlope - colors.dirtSlope) * 1.5f);
    }
    // Applied last, so pale peaks also cover rock. With peakHeight 0.88, t = 0.94 is halfway to
    // the peak colour.
    if (t > colors.peakHeight)
      col = Color::Lerp(col, colors.peak, (t - colors.peakHeight) / (1.0f - colors.peakHeight));
    return Shade(col, 1.0f + (j.Next() * 2.0f - 1.0f) * colors.variation);
  };
  m.positions.reserve(m.positions.size() + static_cast<size_t>((cx1 - cx0) * (cz1 - cz0) * 6));
  for (int cz = cz0; cz < cz1; ++cz) {
    for (int cx = cx0; cx < cx1; ++cx) {
      const Vector3 p00 = field.SamplePoint(cx, cz), p10 = field.SamplePoint(cx + 1, cz);
      const Vector3 p01 = field.SamplePoint(cx, cz + 1), p11 = field.SamplePoint(cx + 1, cz + 1);
      if (!Heightfield::FlipsDiagonal(cx, cz)) {
        m.AddTriangleFacing(p00, p10, p11, colorOf(p00, p10, p11), Vector3::up());
        m.AddTriangleFacing(p00, p11, p01, colorOf(p00, p11, p01), Vector3::up());
      } else {
        m.AddTriangleFacing(p00, p10, p01, colorOf(p00, p10, p01), Vector3::up());
        m.AddTriangleFacing(p11, p01, p10, colorOf(p11, p01, p10), Vector3::up());
      }
    }
  }
}

}  // namespace

MeshData MeshKit::Terrain(const Heightfield& field, const TerrainColors& colors, uint32_t seed) {
  MeshData m;
  Jitter j(seed);
  TerrainCells(field, colors, j, 0, field.resolution(), 0, field.resolution(), m);
  return m;
}

std::vector<MeshData> MeshKit::TerrainChunks(const Heightfield& field, int chunks,
                                             const TerrainColors& colors, uint32_t seed) {
  chunks = std::clamp(chunks, 1, field.resolution());
  // One generator serves all chunks. With more than one chunk the faces are visited in another
  // order than in Terrain, so the same seed spreads its brightness noise differently. Height
  // colours still agree, because TerrainCells takes its range from the whole field.
  Jitter j(seed);
  std::vector<MeshData> out;
  const int n = field.resolution();
  for (int z = 0; z < chunks; ++z) {
    for (int x = 0; x < chunks; ++x) {
      MeshData m;
      // Multiplying before dividing spreads the remainder and makes each end the next start: 10
      // cells in 3 chunks split at 0, 3, 6 and 10.
      TerrainCells(field, colors, j, n * x / chunks, n * (x + 1) / chunks, n * z / chunks,
                   n * (z + 1) / chunks, m);
      out.push_back(std::move(m));
    }
  }
  return out;
}

MeshData MeshKit::Tree(const TreeStyle& style, uint32_t seed) {
  Jitter j(seed);
  MeshData m;
  const float h = style.height;
  const int tiers = std::max(1, style.tiers);
  const float trunkH = h * 0.32f;
  // The trunk reaches 0.1 h into the crown, which hides its open top.
  m.Append(Cylinder(style.radius * 0.14f, style.radius * 0.1f, trunkH + h * 0.1f, 5, style.trunk, false));
  const float crownStart = trunkH;
  const float crownH = h - crownStart;
  for (int i = 0; i < tiers; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(tiers);
    // For height 6 and 3 tiers the cones start at about 1.92, 2.90 and 3.88; each is taller than
    // the gap to the next, so they overlap.
    const float base = crownStart + crownH * f * 0.72f;
    const float r = style.radius * (1.0f - f * 0.55f) * j.Range(0.9f, 1.1f);
    // The last tier gets an extra fifth of the crown so that the tip ends near the full height:
    // 3.88 + 2.13 = 6.01 for height 6.
    const float coneH = crownH * (1.0f - f * 0.72f) * 0.62f + (i == tiers - 1 ? crownH * 0.2f : 0.0f);
    const Color leaves = Shade(style.leaves, j.Range(0.88f, 1.12f) + f * 0.08f);
    const Quaternion turn = Quaternion::Euler(0.0f, j.Range(0.0f, 360.0f), 0.0f);
    m.Append(Cone(r, coneH, style.segments, leaves),
             Matrix4x4::TRS({0.0f, base, 0.0f}, turn, Vector3::one()));
  }
  return m;
}

MeshData MeshKit::Rock(float radius, uint32_t seed, const Color& color) {
  Jitter j(seed);
  std::vector<Vector3> v;
  std::vector<std::array<int, 3>> f;
  IcoShared(1, v, f);
  const Vector3 squash(j.Range(0.9f, 1.25f), j.Range(0.55f, 0.8f), j.Range(0.9f, 1.25f));
  for (auto& p : v) {
    p *= radius * j.Range(0.78f, 1.12f);
    p = Vector3::Scale(p, squash);
  }
  MeshData m;
  EmitOutward(m, v, f, Vector3::zero(), color, &j, 0.08f);
  return m;
}

MeshData MeshKit::GrassTuft(float height, int blades, uint32_t seed, const Color& color) {
  Jitter j(seed);
  MeshData m;
  for (int i = 0; i < std::max(1, blades); ++i) {
    const float a = j.Range(0.0f, 2.0f * Mathf::PI);
    const float r = j.Range(0.0f, height * 0.25f);
    const Vector3 base(std::cos(a) * r, 0.0f, std::sin(a) * r);
    // Horizontal and at right angles to the direction a, in which the blade both stands off the
    // middle and leans.
    const Vector3 side(-std::sin(a), 0.0f, std::cos(a));
    const float w = height * j.Range(0.06f, 0.1f);
    const float bladeH = height * j.Range(0.6f, 1.0f);
    const Vector3 lean(std::cos(a) * bladeH * 0.35f, bladeH, std::sin(a) * bladeH * 0.35f);
    const Vector3 p0 = base - side * w, p1 = base + side * w, tip = base + lean;
    const Color c = Shade(color, j.Range(0.85f, 1.15f));
    m.AddTriangle(p0, tip, p1, c);
    m.AddTriangle(p0, p1, tip, Shade(c, 0.9f));
  }
  return m;
}

MeshData MeshKit::CloudPuff(float radius, uint32_t seed, const Color& color) {
  Jitter j(seed);
  MeshData m;
  const int balls = 3 + static_cast<int>(j.Next() * 3.0f);
  std::vector<Vector3> unit;
  std::vector<std::array<int, 3>> faces;
  IcoShared(1, unit, faces);
  for (int b = 0; b < balls; ++b) {
    // Runs from -0.5 to 0.5 along x. Three balls sit at -0.8, 0 and 0.8 radius with size shares
    // 0.5, 0.75 and 0.5 before jitter, so the middle one is the largest.
    const float t = balls == 1 ? 0.0f : static_cast<float>(b) / static_cast<float>(balls - 1) - 0.5f;
    const Vector3 center(t * radius * 1.6f, j.Range(-0.1f, 0.25f) * radius, j.Range(-0.3f, 0.3f) * radius);
    const float r = radius * (0.75f - std::fabs(t) * 0.5f) * j.Range(0.85f, 1.1f);
    std::vector<Vector3> v = unit;
    for (auto& p : v) {
      p = center + p * r;
      // Flat bottom, as clouds have.
      p.y = std::max(p.y, -0.25f * radius);
    }
    EmitOutward(m, v, faces, center, color, &j, 0.04f);
  }
  return m;
}

}  // namespace engine
