/*
 * Generates the coloured, faceted meshes that animal bodies are assembled from. Tube() does most
 * of the work: Limb(), Curve() and Torso() only turn their input into a list of sections and pass
 * it on, while Blob() and Plate() build their shapes directly. Colour comes from a painter called
 * once per triangle with its centre and a direction, in the part's own coordinates. Add() then
 * places a finished part in a larger mesh, so patterns are settled before the part is moved.
 */
#include "content/animals/ShapeKit.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/MeshKit.h"

using engine::Color;
using engine::MeshData;
using engine::Vector2;
using engine::Vector3;

namespace content::animals {

Painter Solid(const Color& color) {
  return [color](const Vector3&, const Vector3&) { return color; };
}

MeshData Tube(const std::vector<Section>& sections, int segments, const Painter& paint) {
  MeshData mesh;
  const size_t n = sections.size();
  // Too few sections or sides give an empty mesh rather than an error.
  if (n < 2 || segments < 3) return mesh;
  // Rings with a frame carried along the path, so the sides do not twist.
  std::vector<std::vector<Vector3>> rings(n);
  std::vector<Vector3> tangents(n);
  for (size_t i = 0; i < n; ++i) {
    const Vector3 prev = sections[i == 0 ? 0 : i - 1].at;
    // Inner sections take their direction from both neighbours, the two ends from their only one.
    // Coinciding points have no direction and fall back to forward.
    const Vector3 next = sections[i + 1 < n ? i + 1 : n - 1].at;
    Vector3 t = next - prev;
    tangents[i] = t.sqrMagnitude() > 1e-12f ? t.normalized() : Vector3::forward();
  }
  // A nearly vertical path is crossed with forward instead, since its product with up would shrink
  // to nothing. For a path along +z, side is +x, so rx is the half width and ry the half height.
  Vector3 side = std::fabs(tangents[0].y) > 0.9f ? Vector3::Cross(Vector3::forward(), tangents[0])
                                                   : Vector3::Cross(Vector3::up(), tangents[0]);
  if (side.sqrMagnitude() < 1e-12f) side = Vector3::right();
  side = side.normalized();
  for (size_t i = 0; i < n; ++i) {
    const Vector3& t = tangents[i];
    // Removes the part of the previous side that lies along the new tangent. Reusing the last
    // side, rather than choosing afresh, is what stops the twist.
    side = (side - t * Vector3::Dot(side, t));
    side = side.sqrMagnitude() > 1e-12f ? side.normalized() : Vector3::right();
    const Vector3 up = Vector3::Cross(t, side).normalized();
    rings[i].resize(static_cast<size_t>(segments));
    for (int s = 0; s < segments; ++s) {
      const float a = engine::Mathf::PI * 2.0f * static_cast<float>(s) / static_cast<float>(segments);
      rings[i][static_cast<size_t>(s)] =
          sections[i].at + side * (std::cos(a) * sections[i].rx) + up * (std::sin(a) * sections[i].ry);
    }
  }
  auto tri = [&](const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outward) {
    const Vector3 centre = (a + b + c) / 3.0f;
    // Drops triangles with practically no area, which appear wherever a section has zero radius.
    // That is how a pointed end loses its cap.
    if (Vector3::Cross(b - a, c - a).sqrMagnitude() < 1e-14f) return;
    // The painter receives the outward direction given by the caller, not the triangle's exact
    // normal, so tests on n.y in painters are approximate.
    mesh.AddTriangleFacing(a, b, c, paint(centre, outward.normalized()), outward);
  };
  for (size_t i = 0; i + 1 < n; ++i) {
    const Vector3 mid = (sections[i].at + sections[i + 1].at) * 0.5f;
    for (int s = 0; s < segments; ++s) {
      const auto s0 = static_cast<size_t>(s);
      const auto s1 = static_cast<size_t>((s + 1) % segments);
      const Vector3 a = rings[i][s0], b = rings[i][s1], c = rings[i + 1][s1], d = rings[i + 1][s0];
      // Both halves of a quad share one outward direction, from the middle of the segment's axis
      // to the quad's centre.
      const Vector3 centre = (a + b + c + d) * 0.25f;
      tri(a, b, c, centre - mid);
      tri(a, c, d, centre - mid);
    }
  }
  // Caps.
  for (int end = 0; end < 2; ++end) {
    // The start cap faces against the path and the end cap along it. Each is a fan from the ring's
    // first point.
    const size_t i = end == 0 ? 0 : n - 1;
    const Vector3 outward = end == 0 ? tangents[0] * -1.0f : tangents[n - 1];
    for (int s = 1; s + 1 < segments; ++s) {
      tri(rings[i][0], rings[i][static_cast<size_t>(s)], rings[i][static_cast<size_t>(s + 1)], outward);
    }
  }
  return mesh;
}

MeshData Tube(const std::vector<Section>& sections, int segments, const Color& color) {
  return Tube(sections, segments, Solid(color));
}

MeshData Limb(const Vector3& a, const Vector3& b, float ra, float rb, const Color& color, int segments) {
  return Tube({{a, ra, ra}, {b, rb, rb}}, segments, color);
}

MeshData Blob(const Vector3& centre, const Vector3& radii, const Color& color, int subdivisions) {
  MeshData m = engine::MeshKit::Icosphere(1.0f, subdivisions, color);
  // The radii scale a unit sphere, giving an ellipsoid with its own half size on each axis.
  m.Transform(engine::Matrix4x4::TRS(centre, engine::Quaternion::identity(), radii));
  m.Flatten();
  return m;
}

MeshData Plate(const std::vector<Vector2>& outline, float thickness, const Color& top, const Color& bottom) {
  MeshData mesh;
  const size_t n = outline.size();
  if (n < 3) return mesh;
  // The average of the corners is the hub of both faces' fans. Each edge must be visible from it,
  // or the triangles overlap.
  Vector2 c;
  for (const Vector2& p : outline) c = c + p;
  c = c / static_cast<float>(n);
  const float h = thickness * 0.5f;
  const Vector3 ct(c.x, h, c.y), cb(c.x, -h, c.y);
  for (size_t i = 0; i < n; ++i) {
    const Vector2 p = outline[i], q = outline[(i + 1) % n];
    const Vector3 pt(p.x, h, p.y), qt(q.x, h, q.y), pb(p.x, -h, p.y), qb(q.x, -h, q.y);
    mesh.AddTriangleFacing(ct, pt, qt, top, Vector3::up());
    mesh.AddTriangleFacing(cb, pb, qb, bottom, Vector3::down());
    // The outline's second coordinate becomes z, and the rim takes the bottom colour.
    const Vector3 out = Vector3((p.x + q.x) * 0.5f - c.x, 0, (p.y + q.y) * 0.5f - c.y);
    mesh.AddTriangleFacing(pt, qt, qb, bottom, out);
    mesh.AddTriangleFacing(pt, qb, pb, bottom, out);
  }
  return mesh;
}

void Add(MeshData& into, const MeshData& part, const Vector3& at, const engine::Quaternion& turn, const Vector3& scale,
         bool mirror) {
  const engine::Matrix4x4 m = engine::Matrix4x4::TRS(at, turn, scale);
  into.Append(part, m);
  // The reflection is applied after placing, so offset and turn are reflected too: a part at x
  // 0.08 gets a twin at -0.08.
  if (mirror) into.Append(part, engine::Matrix4x4::Scale(Vector3(-1, 1, 1)) * m);
}

void Paint(MeshData& mesh, const Painter& paint) {
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const auto a = static_cast<size_t>(mesh.indices[i]);
    const auto b = static_cast<size_t>(mesh.indices[i + 1]);
    const auto c = static_cast<size_t>(mesh.indices[i + 2]);
    const Vector3 centre = (mesh.positions[a] + mesh.positions[b] + mesh.positions[c]) / 3.0f;
    // Uses the first corner's normal and colours all three corners. This suits meshes whose
    // triangles do not share vertices; with shared ones, later triangles would overwrite earlier
    // colours.
    const Color color = paint(centre, mesh.normals[a]);
    mesh.colors[a] = mesh.colors[b] = mesh.colors[c] = color;
  }
}

MeshData Torso(const TorsoShape& t, const Painter& paint, int rings, int segments) {
  // Profile keys along the body (0 rump end .. 1 chest end): width, height, centre height.
  struct Key {
    float u, w, h, c;
  };
  const Key keys[] = {{0.0f, 0.3f * t.rump, 0.3f * t.rump, 0.06f},
                      {0.08f, 0.78f * t.rump, 0.8f * t.rump, 0.04f},
                      {0.25f, 1.0f * t.rump, 0.98f * t.rump - t.tuck * 0.1f, 0.0f},
                      {0.5f, 1.0f, 1.0f - t.tuck * 0.25f, t.tuck * 0.12f},
                      {0.72f, 1.02f * t.chest, (1.02f + t.hump * 0.35f) * t.chest, t.hump * 0.18f},
                      {0.9f, 0.85f * t.chest, (0.9f + t.hump * 0.4f) * t.chest, 0.06f + t.hump * 0.3f},
                      {1.0f, 0.4f * t.chest, (0.5f + t.hump * 0.2f) * t.chest, 0.12f + t.hump * 0.2f}};
  std::vector<Section> sections;
  for (int i = 0; i <= rings; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(rings);
    // Finds the pair of keys around u. For u 0.3 that is 0.25 and 0.5: the plain fraction 0.2
    // eases to 0.104, so the outline has no kink at a key.
    size_t k = 0;
    while (k + 2 < std::size(keys) && u > keys[k + 1].u) ++k;
    const Key& a = keys[k];
    const Key& b = keys[k + 1];
    const float f = Smooth(0, 1, (u - a.u) / (b.u - a.u));
    const float w = a.w + (b.w - a.w) * f, h = a.h + (b.h - a.h) * f, c = a.c + (b.c - a.c) * f;
    // The keys are multiples of rx and ry, and the body is centred on z 0 with the chest at +z.
    sections.push_back({Vector3(0, c * t.ry, (u - 0.5f) * t.length), w * t.rx, h * t.ry});
  }
  return Tube(sections, segments, paint);
}

MeshData Curve(const std::vector<Vector3>& points, float r0, float r1, const Painter& paint, int segments) {
  std::vector<Section> sections;
  const size_t n = points.size();
  for (size_t i = 0; i < n; ++i) {
    const float f = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
    // The radius changes evenly per point, not per unit of length, so uneven spacing alters the
    // taper.
    const float r = r0 + (r1 - r0) * f;
    sections.push_back({points[i], r, r});
  }
  return Tube(sections, segments, paint);
}

MeshData Curve(const std::vector<Vector3>& points, float r0, float r1, const Color& color, int segments) {
  return Curve(points, r0, r1, Solid(color), segments);
}

Painter Belly(const Color& top, const Color& belly, float level) {
  return [top, belly, level](const Vector3& c, const Vector3& n) { return c.y < level || n.y < -0.6f ? belly : top; };
}

float Smooth(float edge0, float edge1, float x) {
  // The edges must differ, because their difference is the divisor. Halfway gives 0.5, a quarter
  // about 0.156.
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

float Hash(float x, float y, float z) {
  // Repeatable: equal inputs give the same value, from 0 to just under 1. Painters floor their
  // coordinates first so that a whole cell shares one result.
  const float h = std::sin(x * 127.1f + y * 311.7f + z * 74.7f) * 43758.5453f;
  return h - std::floor(h);
}

Color Mix(const Color& a, const Color& b, float t) {
  // t is not clamped, so values outside 0 to 1 overshoot the two colours.
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Rgb(int r, int g, int b) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, 1.0f};
}

}  // namespace content::animals
