#pragma once
#include <functional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/MeshData.h"

// Faceted shapes the animal models are made of: tubes along a path with elliptic sections,
// blobs, and painting of the faces by where they lie (bellies, stripes, spots).
namespace content::animals {

// The colour of a face from its centre and outward direction, in the shape's own coordinates.
using Painter = std::function<engine::Color(const engine::Vector3& centre, const engine::Vector3& outward)>;

[[nodiscard]] Painter Solid(const engine::Color& color);

// One section of a tube: its centre and its half widths across (rx, sideways) and up (ry).
struct Section {
  engine::Vector3 at;
  float rx = 0.1f;
  float ry = 0.1f;
};

// A closed tube through the sections, `segments` faces round, each end capped (a section of
// radius 0 ends in a point). Sections sideways are measured along the path's own right-hand side,
// kept steady along the path, starting from +x.
[[nodiscard]] engine::MeshData Tube(const std::vector<Section>& sections, int segments, const Painter& paint);
[[nodiscard]] engine::MeshData Tube(const std::vector<Section>& sections, int segments, const engine::Color& color);
// A round tube from a to b, radius ra at a and rb at b.
[[nodiscard]] engine::MeshData Limb(const engine::Vector3& a, const engine::Vector3& b, float ra, float rb,
                                    const engine::Color& color, int segments = 6);
// A squashed icosphere (20 or 80 faces) centred at `centre`.
[[nodiscard]] engine::MeshData Blob(const engine::Vector3& centre, const engine::Vector3& radii, const engine::Color& color,
                                    int subdivisions = 1);
// A thin plate: a flat polygon (points in x, z at height 0) given thickness.
[[nodiscard]] engine::MeshData Plate(const std::vector<engine::Vector2>& outline, float thickness, const engine::Color& top,
                                     const engine::Color& bottom);

// Appends `part` moved, turned and scaled; `mirror` also appends its mirror image across x = 0.
void Add(engine::MeshData& into, const engine::MeshData& part, const engine::Vector3& at = engine::Vector3::zero(),
         const engine::Quaternion& turn = engine::Quaternion::identity(),
         const engine::Vector3& scale = engine::Vector3::one(), bool mirror = false);
// Recolours every face by the painter (centre and face normal).
void Paint(engine::MeshData& mesh, const Painter& paint);

// A torso along z, centred on the origin: rump at -z, chest at +z.
struct TorsoShape {
  float length = 1.4f;
  float rx = 0.25f;  // half width at the middle
  float ry = 0.3f;   // half height at the middle
  float chest = 1.0f;  // scale of the front half
  float rump = 1.0f;   // scale of the back half
  float hump = 0.0f;   // extra height over the shoulders (bison, moose, bear)
  float tuck = 0.0f;   // how far the belly rises behind the ribs (cats, dogs)
};
[[nodiscard]] engine::MeshData Torso(const TorsoShape& shape, const Painter& paint, int rings = 14, int segments = 10);
// A tapering round tube through the points, radius r0 at the first and r1 at the last.
[[nodiscard]] engine::MeshData Curve(const std::vector<engine::Vector3>& points, float r0, float r1, const Painter& paint,
                                     int segments = 6);
[[nodiscard]] engine::MeshData Curve(const std::vector<engine::Vector3>& points, float r0, float r1,
                                     const engine::Color& color, int segments = 6);
// Top colour above, belly colour below a height (faces pointing down count as belly too).
[[nodiscard]] Painter Belly(const engine::Color& top, const engine::Color& belly, float level);

// Smooth 0..1 step between edges.
[[nodiscard]] float Smooth(float edge0, float edge1, float x);
// Repeatable value noise in [0, 1) for markings.
[[nodiscard]] float Hash(float x, float y, float z);
[[nodiscard]] engine::Color Mix(const engine::Color& a, const engine::Color& b, float t);
[[nodiscard]] engine::Color Rgb(int r, int g, int b);

}  // namespace content::animals
