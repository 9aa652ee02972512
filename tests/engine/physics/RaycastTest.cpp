/*
 * Checks the answers of ray and sphere queries against geometry worked out by hand. A table of
 * cases runs one fixed scene through distances, layer masks and trigger settings; single tests
 * then cover terrain, one-sided meshes, capsules, sorted multi-hit queries, sphere casts, layer
 * names and a very large box. Shapes are created or changed and then queried straight away, with
 * no Step between, so the queries must pick up new objects and altered fields by themselves.
 * Random positions come from fixed seeds, which lets a failure be repeated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "support/SceneTest.h"

using namespace engine;

namespace {

// Returns the collider so that the caller can go on to set fields such as isTrigger.
SphereCollider* MakeSphere(const std::string& name, const Vector3& at, float radius, int layer = 0) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(at);
  go->SetLayer(layer);
  auto* s = go->AddComponent<SphereCollider>();
  s->radius = radius;
  return s;
}

// One row of the table. expectDistance is in world units along the normalised direction, however
// long direction itself is, and is not looked at when expectHit is null.
struct RayCase {
  const char* name;
  Vector3 origin;
  Vector3 direction;
  float maxDistance;
  int layerMask;
  QueryTriggerInteraction triggers;
  const char* expectHit;  // name of the object hit, or nullptr
  float expectDistance;
};

// Scene: "near" sphere r=1 at z=10 (layer 0), "ignored" sphere r=1 at x=5,z=10 on layer 2,
// "trigger" sphere r=1 at x=-5,z=10 (trigger), "far" box 2x2x2 at z=20 (layer 8).
class RaycastTableTest : public SceneTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastTableTest, HitsAndMisses) {
  const RayCase& c = GetParam();
  MakeSphere("near", Vector3(0, 0, 10), 1);
  MakeSphere("ignored", Vector3(5, 0, 10), 1, 2);
  MakeSphere("trigger", Vector3(-5, 0, 10), 1)->isTrigger = true;
  GameObject* far = GameObject::Create("far");
  far->transform()->SetPosition(Vector3(0, 0, 20));
  far->SetLayer(8);
  far->AddComponent<BoxCollider>()->size = Vector3(2, 2, 2);

  RaycastHit hit;
  const bool got = Physics::Raycast(Ray(c.origin, c.direction), hit, c.maxDistance, c.layerMask, c.triggers);
  if (!c.expectHit) {
    // An unexpected hit prints the name of the object. The collider is checked first because it
    // may be null when the query missed.
    EXPECT_FALSE(got) << (hit.collider ? hit.collider->gameObject()->name() : "");
    return;
  }
  ASSERT_TRUE(got);
  EXPECT_EQ(hit.collider->gameObject()->name(), c.expectHit);
  EXPECT_NEAR(hit.distance, c.expectDistance, 1e-3f);
  // Normalising matters for the row with direction (0, 0, 7): the expected point is 9 along z,
  // where the raw vector would give 63.
  EXPECT_NEAR(Vector3::Distance(hit.point, c.origin + c.direction.normalized() * c.expectDistance), 0, 1e-3f);
  EXPECT_EQ(hit.transform(), hit.collider->transform());
}

constexpr auto kGlobal = QueryTriggerInteraction::UseGlobal;
const int kAll = Physics::AllLayers;
// Leaves out layer 2, where the "ignored" sphere is, so that sphere is found only by a mask that
// names its layer.
const int kDefault = Physics::DefaultRaycastLayers;

// The near sphere's front is at 10 - 1 = 9, so a limit of 8.99 misses and 9.01 hits; the far box's
// front is at 20 - 1 = 19. A ray starting at z = 10 is inside the near sphere, which is then not
// reported, and meets the box after 9. Zero length and zero direction must give a plain miss. The
// row's name becomes part of the test's name, so it has to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastTableTest,
    ::testing::Values(
        RayCase{"hit_front", {0, 0, 0}, {0, 0, 1}, 100, kDefault, kGlobal, "near", 9},
        RayCase{"just_short", {0, 0, 0}, {0, 0, 1}, 8.99f, kDefault, kGlobal, nullptr, 0},
        RayCase{"just_enough", {0, 0, 0}, {0, 0, 1}, 9.01f, kDefault, kGlobal, "near", 9},
        RayCase{"infinite", {0, 0, 0}, {0, 0, 1}, Mathf::Infinity, kDefault, kGlobal, "near", 9},
        RayCase{"unnormalised_direction", {0, 0, 0}, {0, 0, 7}, 100, kDefault, kGlobal, "near", 9},
        RayCase{"away", {0, 0, 0}, {0, 0, -1}, 100, kAll, kGlobal, nullptr, 0},
        RayCase{"ignore_raycast_by_default", {5, 0, 0}, {0, 0, 1}, 100, kDefault, kGlobal, nullptr, 0},
        RayCase{"ignore_raycast_asked_for", {5, 0, 0}, {0, 0, 1}, 100, 1 << 2, kGlobal, "ignored", 9},
        RayCase{"mask_skips_near", {0, 0, 0}, {0, 0, 1}, 100, 1 << 8, kGlobal, "far", 19},
        RayCase{"mask_without_any", {0, 0, 0}, {0, 0, 1}, 100, 1 << 9, kGlobal, nullptr, 0},
        RayCase{"trigger_hit_by_default", {-5, 0, 0}, {0, 0, 1}, 100, kDefault, kGlobal, "trigger", 9},
        RayCase{"trigger_ignored",
                {-5, 0, 0},
                {0, 0, 1},
                100,
                kDefault,
                QueryTriggerInteraction::Ignore,
                nullptr,
                0},
        RayCase{"origin_inside_sees_next", {0, 0, 10}, {0, 0, 1}, 100, kAll, kGlobal, "far", 9},
        RayCase{"zero_distance", {0, 0, 0}, {0, 0, 1}, 0, kAll, kGlobal, nullptr, 0},
        RayCase{"zero_direction", {0, 0, 0}, {0, 0, 0}, 100, kAll, kGlobal, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

class RaycastTest : public SceneTest {};

TEST_F(RaycastTest, GlobalTriggerSettingApplies) {
  MakeSphere("trigger", Vector3(0, 0, 10), 1)->isTrigger = true;
  EXPECT_TRUE(Physics::queriesHitTriggers());
  EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), 100));
  // Changes what UseGlobal means, which the call without a trigger argument relies on.
  Physics::SetQueriesHitTriggers(false);
  EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), 100));
  // An explicit Collide wins over the global switch, which is still off here.
  EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), 100, Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Collide));
}

// A procedural terrain with a non-trivial origin and uneven samples.
TerrainCollider* MakeTerrain(int resolution, const Vector3& size, const Vector3& origin, uint32_t seed) {
  // The same seed gives the same terrain on each run.
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> noise(-3, 3);
  std::vector<float> heights(static_cast<size_t>(resolution) * resolution);
  for (int z = 0; z < resolution; ++z) {
    for (int x = 0; x < resolution; ++x) {
      // Samples are stored row by row, with x running fastest. The waves and the noise keep the
      // heights between 9 and 31.
      heights[static_cast<size_t>(z) * resolution + x] =
          20 + 8 * std::sin(x * 0.2f) * std::cos(z * 0.15f) + noise(rng);
    }
  }
  GameObject* go = GameObject::Create("Terrain");
  go->transform()->SetPosition(origin);
  auto* t = go->AddComponent<TerrainCollider>();
  // EXPECT and not ASSERT, because a fatal assertion needs a function returning void. The vector
  // is moved from and must not be used afterwards.
  EXPECT_TRUE(t->SetHeights(resolution, size, std::move(heights)));
  return t;
}

TEST_F(RaycastTest, GroundRayFromHighAboveFindsTerrainHeight) {
  TerrainCollider* terrain = MakeTerrain(65, Vector3(200, 0, 150), Vector3(-100, -5, -50), 7);
  std::mt19937 rng(3);
  // The field covers x from -100 to 100 and z from -50 to 100, so these ranges keep the rays 1 m
  // inside its edges.
  std::uniform_real_distribution<float> px(-99, 99), pz(-49, 99);
  for (int i = 0; i < 200; ++i) {
    const Vector3 top(px(rng), 2000, pz(rng));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray(top, Vector3::down()), hit, 10000)) << top.x << "," << top.z;
    EXPECT_EQ(hit.collider, terrain);
    // Ray and height lookup reach the surface in different ways and must agree, including on how a
    // cell is split into triangles.
    EXPECT_NEAR(hit.point.y, terrain->SampleWorldHeight(top), 2e-3f) << top.x << "," << top.z;
    // SampleHeight is relative to the terrain's origin at y = -5: a ground point at world height
    // 15 has a sampled height of 20.
    EXPECT_NEAR(terrain->SampleHeight(top), hit.point.y + 5, 2e-3f);
    // The bound is loose because the ground is rough. Cells are about 3.1 by 2.3 m, and noise
    // alone can put nearly 6 m between neighbouring samples.
    EXPECT_GT(hit.normal.y, 0.2f);
    EXPECT_NEAR(hit.distance, 2000 - hit.point.y, 2e-3f);
  }
  // Outside the field there is nothing below; from underneath the surface is not hit.
  EXPECT_FALSE(Physics::Raycast(Vector3(150, 2000, 0), Vector3::down(), 10000));
  EXPECT_FALSE(Physics::Raycast(Vector3(0, -500, 0), Vector3::up(), 10000));
}

TEST_F(RaycastTest, ScaledAndRotatedTerrainFollowsItsTransform) {
  TerrainCollider* terrain = MakeTerrain(33, Vector3(64, 0, 64), Vector3(10, 0, 10), 11);
  terrain->transform()->SetLocalScale(Vector3(2, 0.5f, 1));
  terrain->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
  std::mt19937 rng(5);
  // Local coordinates, before scaling; 5 to 55 stays inside the 64 m field.
  std::uniform_real_distribution<float> u(5, 55);
  for (int i = 0; i < 50; ++i) {
    const Vector3 local(u(rng), 0, u(rng));
    const Vector3 world = terrain->transform()->TransformPoint(local);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(world.x, 2000, world.z), Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, terrain->SampleWorldHeight(world), 2e-3f);
    // The terrain turns about the vertical axis only, so a ray straight down meets the same local
    // x and z. Its origin is at y = 0, which leaves the world height at half the local one.
    EXPECT_NEAR(hit.point.y, 0.5f * terrain->HeightAtLocal(local.x, local.z), 2e-3f);
  }
}

TEST_F(RaycastTest, MeshColliderIsOneSided) {
  GameObject* go = GameObject::Create("floor");
  go->transform()->SetPosition(Vector3(0, 1, 0));
  auto* mesh = go->AddComponent<MeshCollider>();
  // Clockwise seen from above: the front faces up.
  mesh->SetMesh({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(1, 10, 1), Vector3::down(), hit));
  EXPECT_NEAR(hit.point.y, 1, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
  // From below, the ray meets the back of the triangles and passes through.
  EXPECT_FALSE(Physics::Raycast(Vector3(1, -10, 1), Vector3::up(), 100));
  // Out-of-range indices are dropped, not read.
  mesh->SetMesh({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}}, {0, 1, 2, 0, 1, 9});
  // The point (-4, 0) lies within the remaining triangle, away from its slanted edge.
  EXPECT_TRUE(Physics::Raycast(Vector3(-4, 10, 0), Vector3::down(), 100));
  // An empty mesh is accepted and replaces the old shape, so nothing is left to hit.
  mesh->SetMesh({}, {});
  EXPECT_FALSE(Physics::Raycast(Vector3(-4, 10, 0), Vector3::down(), 100));
}

TEST_F(RaycastTest, RaycastAllIsSortedWithOneHitPerCollider) {
  // The farther sphere is created first, so the order of creation cannot pass for sorting by
  // distance.
  MakeSphere("b", Vector3(0, 0, 20), 1);
  MakeSphere("a", Vector3(0, 0, 10), 1);
  GameObject* go = GameObject::Create("zigzag");
  go->transform()->SetPosition(Vector3(0, 0, 30));
  // Two walls of one mesh crossed by the same ray, both facing the ray's origin.
  go->AddComponent<MeshCollider>()->SetMesh(
      {{-2, -2, 0}, {-2, 2, 0}, {2, 2, 0}, {2, -2, 0}, {-2, -2, 3}, {-2, 2, 3}, {2, 2, 3}, {2, -2, 3}},
      {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
  const auto hits = Physics::RaycastAll(Ray(Vector3::zero(), Vector3::forward()), 100);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->gameObject()->name(), "a");
  EXPECT_EQ(hits[1].collider->gameObject()->name(), "b");
  EXPECT_EQ(hits[2].collider->gameObject()->name(), "zigzag");
  // The mesh's walls are at z = 30 and 33, and the nearer one is the hit that is kept.
  EXPECT_NEAR(hits[2].distance, 30, 1e-3f);
  // The ray runs through the diagonal shared by the wall's two triangles, so either index is
  // acceptable.
  EXPECT_GE(hits[2].triangleIndex, 0);
}

TEST_F(RaycastTest, CapsuleFollowsDirectionAndHeight) {
  GameObject* go = GameObject::Create("capsule");
  auto* c = go->AddComponent<CapsuleCollider>();
  c->radius = 0.5f;
  // The height includes the round caps: 4 in total puts the tips 2 from the centre, whatever the
  // radius.
  c->height = 4;
  c->direction = 0;  // along x: tips at x = ±2
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(10, 0, 0), Vector3::left(), hit));
  EXPECT_NEAR(hit.point.x, 2, 1e-3f);
  // Now upright, along y. The same ray meets the side at the radius, 0.5, where it met the tip at
  // 2 before, and the change counts at once.
  c->direction = 1;
  ASSERT_TRUE(Physics::Raycast(Vector3(10, 0, 0), Vector3::left(), hit));
  EXPECT_NEAR(hit.point.x, 0.5f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 10, 0), Vector3::down(), hit));
  EXPECT_NEAR(hit.point.y, 2, 1e-3f);
}

TEST_F(RaycastTest, SphereCastFindsTheFirstColliderAlongTheWay) {
  MakeSphere("side", Vector3(1.5f, 0, 10), 1);  // 0.5 off the path's edge for radius 1
  MakeSphere("ahead", Vector3(0, 0, 20), 1);
  RaycastHit hit;
  // The side sphere is 1.5 off the path and the radii add up to 2, so it is touched first.
  ASSERT_TRUE(Physics::SphereCast(Ray(Vector3::zero(), Vector3::forward()), 1, hit, 100));
  EXPECT_EQ(hit.collider->gameObject()->name(), "side");
  // Now the radii add up to 1.2, less than 1.5, and the cast slips past the side sphere.
  ASSERT_TRUE(Physics::SphereCast(Ray(Vector3::zero(), Vector3::forward()), 0.2f, hit, 100));
  EXPECT_EQ(hit.collider->gameObject()->name(), "ahead");
  // The distance is how far the cast sphere's centre travels: 20 - 1 - 0.2 = 18.8.
  EXPECT_NEAR(hit.distance, 18.8f, 0.01f);
}

TEST_F(RaycastTest, LayerNames) {
  // The names are shared by the whole process, so they are reset before the checks and again at
  // the end to keep "Animals" from reaching other tests.
  LayerMask::ResetNames();
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  EXPECT_EQ(LayerMask::NameToLayer("Animals"), -1);
  EXPECT_TRUE(LayerMask::SetLayerName(13, "Animals"));
  // Layers are bits of a 32-bit mask, so 31 is the highest and 32 is refused.
  EXPECT_FALSE(LayerMask::SetLayerName(32, "Nope"));
  EXPECT_EQ(LayerMask::NameToLayer("Animals"), 13);
  EXPECT_EQ(LayerMask::LayerToName(13), "Animals");
  // A name that no layer has adds no bit: the result is 1 + 8192 = 8193, without an error for
  // "Unknown".
  EXPECT_EQ(LayerMask::GetMask("Default", "Animals", "Unknown"), (1 << 0) | (1 << 13));
  EXPECT_EQ(LayerMask::GetMask("Ignore Raycast"), Physics::IgnoreRaycastLayer);
  LayerMask::ResetNames();
  EXPECT_EQ(LayerMask::NameToLayer("Animals"), -1);
}

}  // namespace

namespace {

class LargeShapeRayTest : public SceneTest {};

// Downward rays onto a wide flat box (a floor): every one must land on its top face, wherever it
// starts, also far from the box's centre where an iterative convex cast loses precision.
TEST_F(LargeShapeRayTest, EveryDownwardRayHitsTheTopOfAWideBox) {
  GameObject* floor = GameObject::Create("floor");
  floor->transform()->SetPosition(Vector3(0, -3, 0));
  // The centre is at y = -3 and the height is 2, so the top face is at -2.
  floor->AddComponent<BoxCollider>()->size = Vector3(1000, 2, 4000);
  std::mt19937 gen(7);
  // The starting points stay 10 m inside the box's edges and at or above y = 0, clear of the top
  // face.
  std::uniform_real_distribution<float> x(-490, 490), z(-1990, 1990), y(0, 300);
  int misses = 0;
  for (int i = 0; i < 400; ++i) {
    const Vector3 from(x(gen), y(gen), z(gen));
    RaycastHit hit;
    // Adding 2 gives the distance from the top face at -2. A hit at the wrong height counts as a
    // miss, and counting instead of stopping shows how many of the 400 rays fail.
    if (!Physics::Raycast(Ray(from, Vector3::down()), hit, 1000) || std::fabs(hit.point.y + 2) > 1e-3f)
      ++misses;
  }
  RaycastHit hit;
  // One fixed ray well off the centre, which also checks that the normal points straight up.
  ASSERT_TRUE(Physics::Raycast(Ray(Vector3(-100, 0, 400), Vector3::down()), hit, 1000));
  EXPECT_NEAR(hit.point.y, -2, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
  EXPECT_EQ(misses, 0);
}

}  // namespace
