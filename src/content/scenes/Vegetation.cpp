/*
 * Builds plants and rocks as single vertex-coloured meshes by appending simple solids, each placed
 * by a matrix from At and tinted by Shade. Sizes are fractions of the requested height or radius,
 * so a shape keeps its proportions at any scale. Variation comes from a Scatter seeded per call,
 * or from the seed handed on to MeshKit; no state survives a call. Scatter draws form one
 * sequence, so adding or removing a draw changes what follows it for the same seed. Many shapes
 * start a little below y = 0, which hides their lower edge on uneven ground.
 */
#include "content/scenes/Vegetation.h"

#include <algorithm>
#include <cmath>

#include "content/scenes/SceneKit.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MeshKit.h"

namespace content {

using engine::Color;
using engine::Matrix4x4;
using engine::MeshData;
using engine::MeshKit;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Scales brightness but not alpha. The clamp matters for factors above 1: 0.94 * 1.15 would give
// 1.081 and is held at 1.
Color Shade(const Color& c, float k) {
  return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f), std::clamp(c.b * k, 0.0f, 1.0f), c.a};
}

Matrix4x4 At(const Vector3& p, const Vector3& euler = Vector3::zero(), const Vector3& s = Vector3::one()) {
  return Matrix4x4::TRS(p, Quaternion::Euler(euler), s);
}

// A trunk from the ground to `top`, leaning by the given angles.
void Trunk(MeshData& m, float radius, float height, const Color& c, float leanX = 0, float leanZ = 0) {
  // The base is sunk 0.3, so the top ends at height - 0.3; callers that need a given top must add
  // that back.
  m.Append(MeshKit::Cylinder(radius, radius * 0.7f, height, 6, c, false),
           At({0.0f, -0.3f, 0.0f}, {leanX, 0.0f, leanZ}));
}

}  // namespace

MeshData Vegetation::Broadleaf(float height, const Color& leaves, const Color& trunk, uint32_t seed) {
  Scatter j(seed);
  MeshData m;
  // For height 8 the trunk is 4.2 long and runs from -0.3 to 3.9, 0.3 above trunkH.
  const float trunkH = height * 0.45f;
  Trunk(m, height * 0.05f, trunkH + 0.6f, trunk);
  const float crown = height * 0.32f;
  const int lumps = 4 + j.Index(3);
  for (int i = 0; i < lumps; ++i) {
    // Lump 0 sits on the axis, highest and largest; the others go round it in even steps with up
    // to 0.6 radians of jitter, so they spread on all sides instead of bunching.
    const float a = static_cast<float>(i) / static_cast<float>(lumps) * 6.2832f + j.Range(0.0f, 0.6f);
    const float d = i == 0 ? 0.0f : crown * j.Range(0.45f, 0.75f);
    const Vector3 c(std::cos(a) * d, trunkH + crown * (i == 0 ? 1.15f : j.Range(0.55f, 1.05f)), std::sin(a) * d);
    const float r = crown * (i == 0 ? 0.95f : j.Range(0.55f, 0.8f));
    m.Append(MeshKit::Icosphere(1.0f, 0, Shade(leaves, j.Range(0.85f, 1.15f))),
             At(c, {j.Range(0.0f, 60.0f), j.Range(0.0f, 360.0f), 0.0f}, {r, r * j.Range(0.75f, 0.95f), r}));
  }
  return m;
}

MeshData Vegetation::Conifer(float height, float radius, const Color& needles, float snow, uint32_t seed) {
  MeshKit::TreeStyle style;
  style.height = height;
  style.radius = radius;
  // An even seed gives 3 tiers, an odd one 4.
  style.tiers = 3 + static_cast<int>(seed % 2);
  style.segments = 6;
  style.leaves = needles;
  style.trunk = {0.36f, 0.25f, 0.17f, 1.0f};
  MeshData m = MeshKit::Tree(style, seed);
  // Done before the snow pass, so the height test there measures from the ground.
  m.Transform(Matrix4x4::Translate({0.0f, -0.3f, 0.0f}));
  if (snow > 0.0f) {
    // Whiten the upward-facing triangles of the crown: snow lying on the tiers.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      // The first corner decides for the whole triangle, which relies on flat shading giving its
      // three corners one normal. A normal y above 0.35 takes slopes up to about 70 degrees, and
      // the height limit keeps snow off the lowest 30 percent: below 3.9 on a 13 unit tree.
      const int a = m.indices[i];
      if (m.normals[static_cast<size_t>(a)].y > 0.35f && m.positions[static_cast<size_t>(a)].y > height * 0.3f) {
        for (int k = 0; k < 3; ++k) {
          Color& c = m.colors[static_cast<size_t>(m.indices[i + static_cast<size_t>(k)])];
          // Linear blend towards a bluish white: at snow 0.75 a red of 0.12 becomes 0.12 + 0.83 *
          // 0.75 = 0.7425.
          c = {c.r + (0.95f - c.r) * snow, c.g + (0.97f - c.g) * snow, c.b + (1.0f - c.b) * snow, 1.0f};
        }
      }
    }
  }
  return m;
}

MeshData Vegetation::Acacia(float height, const Color& leaves, uint32_t seed) {
  Scatter j(seed);
  MeshData m;
  const Color bark{0.4f, 0.3f, 0.22f, 1.0f};
  const float lean = j.Range(-10.0f, 10.0f);
  Trunk(m, height * 0.04f, height * 0.8f, bark, 0.0f, lean);
  // Two forks up to the crown.
  for (float side : {-1.0f, 1.0f}) {
    // Starting at 0.55 of the height and tilted 28 degrees, a fork ends near 0.85, inside the
    // crown, whose underside is at about 0.78.
    m.Append(MeshKit::Cylinder(height * 0.025f, height * 0.015f, height * 0.35f, 5, bark, false),
             At({0.0f, height * 0.55f, 0.0f}, {side * 28.0f, 0.0f, lean * 0.5f + side * 8.0f}));
  }
  // Half the crown's width: a tree of height 10 carries a plate 15 by 12 across and only 2.4
  // thick.
  const float w = height * 0.75f;
  m.Append(MeshKit::Icosphere(1.0f, 1, Shade(leaves, j.Range(0.9f, 1.1f))),
           At({0.0f, height * 0.9f, 0.0f}, {0.0f, j.Range(0.0f, 360.0f), 0.0f}, {w, height * 0.12f, w * 0.8f}));
  m.Append(MeshKit::Icosphere(1.0f, 0, Shade(leaves, 0.85f)),
           At({w * 0.35f, height * 0.82f, w * 0.1f}, {0.0f, j.Range(0.0f, 360.0f), 0.0f}, {w * 0.5f, height * 0.08f, w * 0.45f}));
  return m;
}

MeshData Vegetation::Cactus(float height, uint32_t seed) {
  Scatter j(seed);
  const Color green{0.32f, 0.5f, 0.28f, 1.0f};
  MeshData m;
  const float r = height * 0.09f;
  m.Append(MeshKit::Capsule(r, height + 0.4f, 6, green), At({0.0f, height * 0.5f - 0.2f, 0.0f}));
  const int arms = 1 + j.Index(2);
  for (int i = 0; i < arms; ++i) {
    // The arms take opposite sides, so a second one cannot grow through the first.
    const float side = i == 0 ? 1.0f : -1.0f;
    const float y = height * j.Range(0.35f, 0.55f);
    const float reach = height * 0.22f;
    // Turning by -side * 90 about z lays the upright cylinder along +x or -x, out to where the
    // arm's vertical part stands.
    m.Append(MeshKit::Cylinder(r * 0.7f, r * 0.7f, reach, 6, green),
             At({0.0f, y, 0.0f}, {0.0f, 0.0f, -side * 90.0f}));
    m.Append(MeshKit::Capsule(r * 0.7f, height * 0.35f, 6, Shade(green, 1.06f)),
             At({side * reach, y + height * 0.15f, 0.0f}));
  }
  return m;
}

MeshData Vegetation::Bush(float radius, const Color& color, uint32_t seed) {
  Scatter j(seed);
  MeshData m;
  const int balls = 3 + j.Index(2);
  for (int i = 0; i < balls; ++i) {
    const float a = j.Range(0.0f, 6.2832f);
    const float d = i == 0 ? 0.0f : radius * j.Range(0.4f, 0.7f);
    const float r = radius * (i == 0 ? 0.8f : j.Range(0.5f, 0.7f));
    // The centre is at 0.6 r and the half-height at least 0.8 r, so each ball dips into the ground
    // and none floats.
    m.Append(MeshKit::Icosphere(1.0f, 0, Shade(color, j.Range(0.85f, 1.12f))),
             At({std::cos(a) * d, r * 0.6f, std::sin(a) * d}, {j.Range(0.0f, 90.0f), j.Range(0.0f, 360.0f), 0.0f},
                {r, r * 0.8f, r}));
  }
  return m;
}

MeshData Vegetation::Tuft(float height, const Color& grass, const Color& flowers, uint32_t seed) {
  MeshData m = MeshKit::GrassTuft(height, 6, seed, grass);
  // Alpha serves only as the switch for flowers. They draw from seed + 3, apart from the seed
  // given to the blades.
  if (flowers.a > 0.0f) {
    Scatter j(seed + 3u);
    for (int i = 0; i < 2; ++i) {
      const Vector3 p(j.Range(-0.2f, 0.2f), height * j.Range(0.8f, 1.05f), j.Range(-0.2f, 0.2f));
      m.Append(MeshKit::Icosphere(0.09f, 0, Shade(flowers, j.Range(0.9f, 1.1f))), At(p));
    }
  }
  return m;
}

MeshData Vegetation::Snag(float height, const Color& wood, uint32_t seed) {
  Scatter j(seed);
  MeshData m;
  Trunk(m, height * 0.05f, height, wood, j.Range(-6.0f, 6.0f), j.Range(-6.0f, 6.0f));
  for (int i = 0; i < 3; ++i) {
    const float y = height * j.Range(0.45f, 0.85f);
    m.Append(MeshKit::Cylinder(height * 0.02f, height * 0.008f, height * 0.3f, 4, Shade(wood, 0.9f), false),
             At({0.0f, y, 0.0f}, {j.Range(30.0f, 60.0f), j.Range(0.0f, 360.0f), 0.0f}));
  }
  return m;
}

MeshData Vegetation::Boulder(float radius, const Color& color, uint32_t seed) {
  MeshData m = MeshKit::Rock(radius, seed, color);
  m.Transform(Matrix4x4::Translate({0.0f, radius * 0.25f, 0.0f}));
  return m;
}

MeshData Vegetation::Mesa(float radius, float height, const Color& low, const Color& high, uint32_t seed) {
  Scatter j(seed);
  MeshData m;
  // Stacked, slightly shrinking drums in alternating bands; a wider talus at the foot.
  const int bands = 5;
  float y = -2.0f;
  float r = radius * 1.25f;
  // The talus reaches from 2 below ground up to 0.18 of the height, narrowing from 1.5 to 1.25
  // times the radius.
  m.Append(MeshKit::Cylinder(r * 1.2f, r, height * 0.18f + 2.0f, 9, Shade(low, 0.9f), true), At({0.0f, y, 0.0f}));
  y += height * 0.18f;
  for (int i = 0; i < bands; ++i) {
    // The five bands share the remaining 0.82 of the height. Each drum is built 0.1 taller than
    // its step, so it runs into the next and no seam shows.
    const float h = height * 0.82f / static_cast<float>(bands);
    // Runs from 0 to 1 and darkens the upper bands by up to 0.05; the divisor means bands must
    // stay above 1.
    const float t = static_cast<float>(i) / static_cast<float>(bands - 1);
    const Color c = Shade(i % 2 == 0 ? low : high, j.Range(0.92f, 1.06f) - t * 0.05f);
    const float r0 = radius * j.Range(0.96f, 1.04f);
    // Capped: a narrower band on a wider one leaves a ledge that must not be open.
    m.Append(MeshKit::Cylinder(r0, r0 * 0.97f, h + 0.1f, 9, c, true), At({0.0f, y, 0.0f}, {0.0f, j.Range(0.0f, 40.0f), 0.0f}));
    y += h;
  }
  return m;
}

MeshData Vegetation::Mound(float height, const Color& color, uint32_t seed) {
  Scatter j(seed);
  MeshData m;
  // Both cones overlap at the foot: at height 2 their radii are 0.7 and 0.36 with centres at most
  // about 0.57 apart.
  m.Append(MeshKit::Cone(height * 0.35f, height, 6, color), At({0.0f, -0.2f, 0.0f}));
  m.Append(MeshKit::Cone(height * 0.18f, height * 0.6f, 5, Shade(color, 1.08f)),
           At({height * 0.2f, -0.2f, j.Range(-0.2f, 0.2f) * height}));
  return m;
}

}  // namespace content
