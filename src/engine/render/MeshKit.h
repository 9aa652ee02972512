#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Heightfield.h"
#include "engine/render/MeshData.h"

namespace engine {

// Procedural low-poly shapes for the faceted, vertex-coloured look: every builder returns flat
// triangles (own vertices, face normals) with clockwise fronts facing out. Box, sphere and
// capsule are centred on the origin; cylinder, cone, trees and grass stand on it (y = 0 up).
// Seeds make the irregular shapes repeatable.
class MeshKit final {
 public:
  [[nodiscard]] static MeshData Box(const Vector3& size, const Color& color = Color::white());
  // An icosahedron split `subdivisions` times (0: 20 faces, 1: 80, 2: 320).
  [[nodiscard]] static MeshData Icosphere(float radius, int subdivisions,
                                          const Color& color = Color::white());
  // Latitude/longitude sphere.
  [[nodiscard]] static MeshData Sphere(float radius, int segments = 8, int rings = 6,
                                       const Color& color = Color::white());
  // Along y; height is the full height including the caps.
  [[nodiscard]] static MeshData Capsule(float radius, float height, int segments = 8,
                                        const Color& color = Color::white());
  [[nodiscard]] static MeshData Cylinder(float radiusBottom, float radiusTop, float height, int segments = 8,
                                         const Color& color = Color::white(), bool caps = true);
  [[nodiscard]] static MeshData Cone(float radius, float height, int segments = 8,
                                     const Color& color = Color::white());
  // Facing up, centred, in the xz plane.
  [[nodiscard]] static MeshData Plane(float width, float depth, int cellsX = 1, int cellsZ = 1,
                                      const Color& color = Color::white());

  struct TerrainColors {
    Color lowGrass{0.33f, 0.52f, 0.22f, 1.0f};
    Color highGrass{0.5f, 0.62f, 0.3f, 1.0f};
    Color dirt{0.55f, 0.45f, 0.3f, 1.0f};
    Color rock{0.5f, 0.49f, 0.46f, 1.0f};
    Color peak{0.88f, 0.9f, 0.92f, 1.0f};
    float dirtSlope = 0.25f;  // 1 - normal.y above which dirt shows
    float rockSlope = 0.45f;
    float peakHeight = 0.88f;  // share of the height range above which peaks are pale
    float variation = 0.06f;   // random brightness per face
  };
  // The heightfield's triangles coloured by height and slope.
  [[nodiscard]] static MeshData Terrain(const Heightfield& field, const TerrainColors& colors,
                                        uint32_t seed = 1);
  [[nodiscard]] static MeshData Terrain(const Heightfield& field) { return Terrain(field, TerrainColors{}); }
  // The same triangles in chunks × chunks square pieces (row by row from -x, -z), so cameras can
  // leave out the pieces they do not see.
  [[nodiscard]] static std::vector<MeshData> TerrainChunks(const Heightfield& field, int chunks,
                                                           const TerrainColors& colors, uint32_t seed = 1);
  [[nodiscard]] static std::vector<MeshData> TerrainChunks(const Heightfield& field, int chunks) {
    return TerrainChunks(field, chunks, TerrainColors{});
  }

  struct TreeStyle {
    float height = 6.0f;
    float radius = 1.6f;  // of the lowest tier
    int tiers = 3;
    int segments = 7;
    Color trunk{0.42f, 0.29f, 0.18f, 1.0f};
    Color leaves{0.2f, 0.42f, 0.2f, 1.0f};
  };
  // A conifer: a trunk and a stack of cones.
  [[nodiscard]] static MeshData Tree(const TreeStyle& style, uint32_t seed = 1);
  // A noisy, squashed icosphere.
  [[nodiscard]] static MeshData Rock(float radius, uint32_t seed = 1,
                                     const Color& color = {0.52f, 0.5f, 0.47f, 1.0f});
  // Thin blades, drawn from both sides.
  [[nodiscard]] static MeshData GrassTuft(float height, int blades = 5, uint32_t seed = 1,
                                          const Color& color = {0.4f, 0.6f, 0.25f, 1.0f});
  // A few overlapping low-poly balls, flattened underneath.
  [[nodiscard]] static MeshData CloudPuff(float radius, uint32_t seed = 1,
                                          const Color& color = {0.96f, 0.97f, 1.0f, 1.0f});
};

}  // namespace engine
