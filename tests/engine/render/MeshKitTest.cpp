/*
 * Checks generated meshes by their geometry: solids have no holes, faces turn outward with
 * matching normals, and sizes come out as asked. Two helpers do most of this and return an
 * AssertionResult, so that a failure carries its reason. The winding rule they build on is that (b
 * - a) x (c - a) points to the front. Regular solids go through one parameterised test, while
 * rocks, grass and terrain have checks of their own. The later tests cover joining and flattening
 * mesh data, and a Mesh that refuses bad input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "engine/render/Heightfield.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshKit.h"
#include "support/SceneTest.h"

using namespace engine;

namespace {

using Key = std::tuple<long, long, long>;

Key Quantize(const Vector3& p) {
  return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// Closed and consistently turned: after welding equal positions, every directed edge a->b has
// exactly one partner b->a (degenerate triangles aside).
::testing::AssertionResult IsClosed(const MeshData& m) {
  std::map<std::pair<Key, Key>, int> edges;
  // Written as i + 2 < size because size - 2 would wrap around on an empty list; an incomplete
  // last triangle is skipped as well.
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Key k[3] = {Quantize(m.positions[static_cast<size_t>(m.indices[i])]),
                      Quantize(m.positions[static_cast<size_t>(m.indices[i + 1])]),
                      Quantize(m.positions[static_cast<size_t>(m.indices[i + 2])])};
    // With two corners welded, a triangle would add an edge from a point to itself and run its
    // remaining edge once each way, which would spoil the counts.
    if (k[0] == k[1] || k[1] == k[2] || k[0] == k[2]) continue;
    // Corners 0, 1, 2 give the edges 0->1, 1->2 and 2->0. A neighbour facing the same side runs
    // the common edge backwards.
    for (int e = 0; e < 3; ++e) ++edges[{k[e], k[(e + 1) % 3]}];
  }
  for (const auto& [edge, count] : edges) {
    // A count of 2 means that two triangles run the edge the same way, so one is flipped or
    // doubled. Together with the lookup of the opposite edge this leaves exactly two triangles per
    // edge.
    if (count != 1)
      return ::testing::AssertionFailure() << "an edge is used " << count << " times in one direction";
    auto back = edges.find({edge.second, edge.first});
    if (back == edges.end())
      return ::testing::AssertionFailure() << "an edge has no opposite (a hole or a flip)";
  }
  return ::testing::AssertionSuccess();
}

// Fronts (clockwise, so (b - a) x (c - a)) point away from `center` and match the stored normals.
::testing::AssertionResult FacesOutward(const MeshData& m,
                                        const std::function<Vector3(const Vector3&)>& center) {
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vector3 a = m.positions[static_cast<size_t>(m.indices[i])];
    const Vector3 b = m.positions[static_cast<size_t>(m.indices[i + 1])];
    const Vector3 c = m.positions[static_cast<size_t>(m.indices[i + 2])];
    const Vector3 face = Vector3::Cross(b - a, c - a);
    // The cross product is twice the triangle's area long, so this skips areas below about 5e-7,
    // whose direction is mostly rounding error.
    if (face.sqrMagnitude() < 1e-12f) continue;
    const Vector3 centroid = (a + b + c) / 3.0f;
    // The centre is asked for per triangle because a long shape needs a different inner point
    // along its axis.
    if (Vector3::Dot(face, centroid - center(centroid)) <= 0.0f) {
      return ::testing::AssertionFailure() << "triangle " << i / 3 << " faces inward";
    }
    const Vector3 n = m.normals[static_cast<size_t>(m.indices[i])];
    // The stored normal must have length 1 and lie within about 2.6 degrees of the face, since the
    // cosine of that angle is 0.999. The first corner stands for the triangle.
    if (std::fabs(n.magnitude() - 1.0f) > 1e-3f || Vector3::Dot(n, face.normalized()) < 0.999f) {
      return ::testing::AssertionFailure() << "triangle " << i / 3 << " has a normal that is not its face's";
    }
  }
  return ::testing::AssertionSuccess();
}

// The inner point for shapes built around the origin; the argument is there to fit the signature.
Vector3 Origin(const Vector3&) { return Vector3::zero(); }

// One row of the parameterised test. The mesh is given as a function, so it is built when the test
// runs and not when the suite is registered.
struct ShapeCase {
  std::string name;
  std::function<MeshData()> make;
  std::function<Vector3(const Vector3&)> center;
  Vector3 size;  // expected bounds size
};

class ClosedShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ClosedShape, IsClosedFacesOutAndHasTheExpectedBounds) {
  const ShapeCase& c = GetParam();
  const MeshData m = c.make();
  ASSERT_FALSE(m.empty());
  EXPECT_TRUE(IsClosed(m));
  EXPECT_TRUE(FacesOutward(m, c.center));
  const Vector3 size = m.bounds().size();
  EXPECT_NEAR(size.x, c.size.x, 1e-3f);
  EXPECT_NEAR(size.y, c.size.y, 1e-3f);
  EXPECT_NEAR(size.z, c.size.z, 1e-3f);
}

// The capsule is 3 high with radius 0.5, so its axis runs from -1 to 1 and the inner point is
// clamped to that. The cylinder and cone use a fixed point above the origin. A six-sided cylinder
// reaches its full radius along x, but along z it gets to sin(60°), which makes it about 1.73 deep
// and not 2.
INSTANTIATE_TEST_SUITE_P(
    MeshKit, ClosedShape,
    ::testing::Values(
        ShapeCase{"Box",
                  [] {
                    return MeshKit::Box({2, 3, 4});
                  },
                  Origin,
                  {2, 3, 4}},
        ShapeCase{"Icosphere", [] { return MeshKit::Icosphere(1.5f, 2); }, Origin, {3.0f, 3.0f, 3.0f}},
        ShapeCase{"Sphere", [] { return MeshKit::Sphere(1.0f, 8, 6); }, Origin, {2.0f, 2.0f, 2.0f}},
        ShapeCase{"Capsule",
                  [] { return MeshKit::Capsule(0.5f, 3.0f, 8); },
                  [](const Vector3& c) { return Vector3(0, std::clamp(c.y, -1.0f, 1.0f), 0); },
                  {1.0f, 3.0f, 1.0f}},
        ShapeCase{"Cylinder",
                  [] { return MeshKit::Cylinder(1.0f, 0.5f, 2.0f, 6); },
                  [](const Vector3&) { return Vector3(0, 1, 0); },
                  {2.0f, 2.0f, 2.0f * std::sin(2.0f * 3.14159265f / 6.0f * 1.0f)}},
        ShapeCase{"Cone",
                  [] { return MeshKit::Cone(1.0f, 2.0f, 4); },
                  [](const Vector3&) { return Vector3(0, 0.5f, 0); },
                  {2.0f, 2.0f, 2.0f}}),
    [](const ::testing::TestParamInfo<ShapeCase>& i) { return i.param.name; });

TEST(MeshKit, IrregularShapesAreClosedAndFaceOut) {
  // The origin serves as the inner point here, so the bumps of a rock may not turn a face towards
  // it.
  for (uint32_t seed = 1; seed < 6; ++seed) {
    EXPECT_TRUE(IsClosed(MeshKit::Rock(1.0f, seed)));
    EXPECT_TRUE(FacesOutward(MeshKit::Rock(1.0f, seed), Origin));
  }
  // Each cloud ball is closed on its own; the puff overlaps them.
  EXPECT_GT(MeshKit::CloudPuff(5.0f, 3).triangleCount(), 3 * 80 - 1);
  // A tree stands on the origin and reaches its height.
  MeshKit::TreeStyle style;
  style.height = 7.0f;
  const Bounds b = MeshKit::Tree(style, 4).bounds();
  EXPECT_NEAR(b.min().y, 0.0f, 1e-4f);
  // The top may vary with the seed, so anything from 6.2 to 7.8 passes.
  EXPECT_NEAR(b.max().y, 7.0f, 0.8f);
}

TEST(MeshKit, GrassIsSeenFromBothSides) {
  const MeshData g = MeshKit::GrassTuft(1.0f, 4, 9);
  ASSERT_EQ(g.triangleCount(), 8);
  // Triangles come in neighbouring pairs, one for each side. Opposite unit normals have a dot
  // product of -1.
  for (int t = 0; t < 8; t += 2) {
    const Vector3 n0 = g.normals[static_cast<size_t>(g.indices[static_cast<size_t>(t) * 3])];
    const Vector3 n1 = g.normals[static_cast<size_t>(g.indices[static_cast<size_t>(t + 1) * 3])];
    EXPECT_NEAR(Vector3::Dot(n0, n1), -1.0f, 1e-4f);
  }
}

TEST(Heightfield, SampledHeightsLieOnTheTerrainTriangles) {
  Heightfield::NoiseSettings s;
  s.size = 40.0f;
  s.resolution = 8;
  s.heightScale = 6.0f;
  const Heightfield f = Heightfield::FromNoise(s);
  // On a flat field the height checks below would pass with almost any sampling.
  EXPECT_GT(f.maxHeight() - f.minHeight(), 0.5f);
  const MeshData m = MeshKit::Terrain(f);
  ASSERT_EQ(m.triangleCount(), 2 * 8 * 8);
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vector3 a = m.positions[static_cast<size_t>(m.indices[i])];
    const Vector3 b = m.positions[static_cast<size_t>(m.indices[i + 1])];
    const Vector3 c = m.positions[static_cast<size_t>(m.indices[i + 2])];
    EXPECT_GT(Vector3::Cross(b - a, c - a).y, 0.0f);  // fronts up
    // Besides the corners this takes the centroid and a point a third of the way from a to b.
    // Blending the four corners of a cell would agree at the corners but miss the flat triangle
    // inside.
    for (const Vector3& p : {a, b, c, (a + b + c) / 3.0f, (a * 2.0f + b) / 3.0f}) {
      EXPECT_NEAR(f.SampleHeight(p.x, p.z), p.y, 1e-3f);
    }
  }
  // Outside the field the edge height holds.
  EXPECT_FLOAT_EQ(f.SampleHeight(-1000.0f, -1000.0f), f.HeightAt(0, 0));
  EXPECT_GT(f.SampleNormal(0, 0).y, 0.0f);
}

TEST(Heightfield, FlatDiscAndChunks) {
  Heightfield::NoiseSettings s;
  s.size = 100.0f;
  s.resolution = 20;
  s.heightScale = 20.0f;
  s.flatRadius = 10.0f;
  s.flatCenter = {20.0f, 20.0f};
  s.flatHeight = 3.0f;
  const Heightfield f = Heightfield::FromNoise(s);
  EXPECT_NEAR(f.SampleHeight(20.0f, 20.0f), 3.0f, 1e-4f);
  // Five units from the centre is still within the flat radius of 10.
  EXPECT_NEAR(f.SampleHeight(25.0f, 20.0f), 3.0f, 1e-4f);
  const auto chunks = MeshKit::TerrainChunks(f, 4);
  // The 4 counts chunks along a side, which gives 16; as cells per chunk it would give 25. The sum
  // below shows that no triangle is lost or doubled.
  ASSERT_EQ(chunks.size(), 16u);
  int total = 0;
  for (const auto& c : chunks) total += c.triangleCount();
  EXPECT_EQ(total, 2 * 20 * 20);
}

TEST(MeshData, AppendTransformsAndKeepsFrontsOutEvenWhenMirrored) {
  MeshData m;
  // The unit box is stretched to a width of 2 and then moved to x = 10. The tint multiplies the
  // vertex colours, so opaque red stays red and takes the alpha of 0.5.
  m.Append(MeshKit::Box({1, 1, 1}, Color::red()),
           Matrix4x4::TRS({10, 0, 0}, Quaternion::identity(), {2, 1, 1}), Color(1, 1, 1, 0.5f));
  EXPECT_NEAR(m.bounds().center.x, 10.0f, 1e-4f);
  EXPECT_NEAR(m.bounds().size().x, 2.0f, 1e-4f);
  EXPECT_FLOAT_EQ(m.colors[0].r, 1.0f);
  EXPECT_FLOAT_EQ(m.colors[0].a, 0.5f);
  EXPECT_TRUE(FacesOutward(m, [](const Vector3&) { return Vector3(10, 0, 0); }));
  MeshData mirrored;
  // A negative scale on one axis reverses the winding, so Append has to turn the triangles back
  // and keep the normals in step with them.
  mirrored.Append(MeshKit::Box({1, 1, 1}), Matrix4x4::Scale({-1, 1, 1}));
  EXPECT_TRUE(FacesOutward(mirrored, Origin));
  EXPECT_TRUE(IsClosed(mirrored));
}

TEST(MeshData, FlattenGivesEveryTriangleItsOwnVerticesAndFaceNormal) {
  MeshData shared;
  shared.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}};
  // The two triangles share vertices 0 and 1, which could hold just one normal each; flattening
  // makes six vertices out of four.
  shared.indices = {0, 1, 2, 0, 3, 1};
  shared.Flatten();
  EXPECT_EQ(shared.vertexCount(), 6);
  EXPECT_NEAR(shared.normals[0].z, -1.0f, 1e-5f);  // (0,1,0) x (1,0,0) = (0,0,-1)
  EXPECT_NEAR(shared.normals[3].x, -1.0f, 1e-5f);  // (0,0,1) x (0,1,0) = (-1,0,0)
  EXPECT_EQ(shared.normals[3], shared.normals[5]);
}

TEST(Mesh, TrianglesAreCheckedAndBoundsFollowTheVertices) {
  Mesh mesh;
  mesh.SetVertices({{0, 0, 0}, {0, 2, 0}, {3, 0, 0}});
  const uint64_t v = mesh.version();
  // Index 5 lies past the three vertices, and one bad index is enough to reject the whole list.
  mesh.SetTriangles({0, 1, 5});
  EXPECT_TRUE(mesh.GetTriangles(0).empty());  // refused
  mesh.SetTriangles({0, 1, 2});
  EXPECT_GT(mesh.version(), v);
  EXPECT_EQ(mesh.triangleCount(), 1);
  EXPECT_NEAR(mesh.bounds().size().x, 3.0f, 1e-5f);
  EXPECT_NEAR(mesh.bounds().size().y, 2.0f, 1e-5f);
  mesh.RecalculateNormals();
  EXPECT_NEAR(mesh.normals()[0].z, -1.0f, 1e-5f);
  mesh.SetColors({Color::red()});  // wrong count: refused
  EXPECT_TRUE(mesh.colors().empty());
  mesh.SetSubMeshCount(2);
  // The second submesh holds the same triangle turned round. triangles() joins both, giving 3 + 3
  // indices.
  mesh.SetTriangles({2, 1, 0}, 1);
  EXPECT_EQ(mesh.triangles().size(), 6u);
  EXPECT_TRUE(mesh.IsValid());
  const auto copy = MeshKit::Box({1, 1, 1}).ToMesh("box");
  EXPECT_EQ(copy->triangleCount(), 12);
  EXPECT_NEAR(copy->bounds().extents.y, 0.5f, 1e-5f);
}

}  // namespace
