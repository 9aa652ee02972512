#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "support/SceneTest.h"

using namespace engine;

namespace {

class ColliderStateTest : public SceneTest {
 protected:
  SphereCollider* Sphere(const std::string& name, const Vector3& at, float r, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(at);
    auto* s = go->AddComponent<SphereCollider>();
    s->radius = r;
    return s;
  }
  static std::string FirstHit(const Vector3& from, const Vector3& dir) {
    RaycastHit hit;
    return Physics::Raycast(from, dir, hit, 1000) ? hit.collider->gameObject()->name() : "";
  }
};

// Destroys its object from Update and queries straight after, as a bullet script would.
class SelfDestroyer : public MonoBehaviour {
 public:
  void Update() override {
    Object::Destroy(gameObject());
    *seen = Physics::Raycast(Vector3::zero(), Vector3::forward(), 100);
    *overlaps = Physics::OverlapSphere(Vector3(0, 0, 10), 3).size();
  }
  bool* seen = nullptr;
  size_t* overlaps = nullptr;
};

TEST_F(ColliderStateTest, DestroyedColliderIsGoneTheSameFrame) {
  SphereCollider* s = Sphere("target", Vector3(0, 0, 10), 1);
  bool seen = true;
  size_t overlaps = 99;
  auto* d = s->gameObject()->AddComponent<SelfDestroyer>();
  d->seen = &seen;
  d->overlaps = &overlaps;
  Handle<SphereCollider> collider(s);
  ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), 100));
  Step();
  EXPECT_FALSE(seen);
  EXPECT_EQ(overlaps, 0u);
  EXPECT_FALSE(collider);  // freed at the end of that frame
  EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), 100));
}

TEST_F(ColliderStateTest, DestroyingOneColliderLeavesItsSibling) {
  SphereCollider* keep = Sphere("keep", Vector3(0, 0, 30), 1);
  auto* extra = keep->gameObject()->AddComponent<BoxCollider>();
  extra->center = Vector3(0, 0, -10);  // a box at z = 20 on the same object
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100));
  EXPECT_EQ(hit.collider, extra);
  Object::Destroy(extra);
  ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100));
  EXPECT_EQ(hit.collider, keep);
  EXPECT_NEAR(hit.distance, 29, 1e-3f);
  Step();
  ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100));
  EXPECT_EQ(hit.collider, keep);
}

TEST_F(ColliderStateTest, DisabledCollidersAndInactiveObjectsAreNeverHit) {
  GameObject* parent = GameObject::Create("parent");
  SphereCollider* s = Sphere("child", Vector3(0, 0, 10), 1, parent->transform());
  EXPECT_EQ(FirstHit(Vector3::zero(), Vector3::forward()), "child");

  s->SetEnabled(false);
  EXPECT_EQ(FirstHit(Vector3::zero(), Vector3::forward()), "");
  EXPECT_TRUE(Physics::OverlapSphere(Vector3(0, 0, 10), 2).empty());
  s->SetEnabled(true);
  EXPECT_EQ(FirstHit(Vector3::zero(), Vector3::forward()), "child");

  parent->SetActive(false);
  EXPECT_EQ(FirstHit(Vector3::zero(), Vector3::forward()), "");
  EXPECT_TRUE(Physics::OverlapSphere(Vector3(0, 0, 10), 2).empty());
  // A collider added to an inactive object stays out of the world.
  Sphere("late", Vector3(0, 0, 5), 1, parent->transform());
  EXPECT_EQ(FirstHit(Vector3::zero(), Vector3::forward()), "");
  parent->SetActive(true);
  EXPECT_EQ(FirstHit(Vector3::zero(), Vector3::forward()), "late");
}

TEST_F(ColliderStateTest, QueriesSeeTransformsMovedThisFrame) {
  GameObject* root = GameObject::Create("root");
  SphereCollider* s = Sphere("ball", Vector3(0, 0, 10), 1, root->transform());
  EXPECT_EQ(FirstHit(Vector3::zero(), Vector3::forward()), "ball");

  s->transform()->SetPosition(Vector3(20, 0, 10));
  EXPECT_EQ(FirstHit(Vector3::zero(), Vector3::forward()), "");
  EXPECT_EQ(FirstHit(Vector3(20, 0, 0), Vector3::forward()), "ball");

  // Moving the parent moves the child's collider.
  root->transform()->SetPosition(Vector3(0, 50, 0));
  EXPECT_EQ(FirstHit(Vector3(20, 0, 0), Vector3::forward()), "");
  EXPECT_EQ(FirstHit(Vector3(20, 50, 0), Vector3::forward()), "ball");

  // Scale applies to the radius; a radius change applies at once.
  root->transform()->SetLocalScale(Vector3(3, 3, 3));
  RaycastHit hit;
  ASSERT_TRUE(
      Physics::Raycast(Ray(s->transform()->position() + Vector3(0, 0, -20), Vector3::forward()), hit, 100));
  EXPECT_NEAR(hit.distance, 17, 1e-3f);
  s->radius = 2;
  ASSERT_TRUE(
      Physics::Raycast(Ray(s->transform()->position() + Vector3(0, 0, -20), Vector3::forward()), hit, 100));
  EXPECT_NEAR(hit.distance, 14, 1e-3f);
  EXPECT_NEAR(s->bounds().extents.x, 6, 1e-3f);
}

TEST_F(ColliderStateTest, UnchangedCollidersAreNotResynced) {
  for (int i = 0; i < 200; ++i) Sphere("s" + std::to_string(i), Vector3(static_cast<float>(i) * 3, 0, 10), 1);
  Physics::SyncTransforms();
  PhysicsWorld& world = PhysicsWorld::Get();
  const uint64_t before = world.syncedObjects();
  for (int i = 0; i < 10; ++i) (void)Physics::Raycast(Vector3::zero(), Vector3::forward(), 100);
  EXPECT_EQ(world.syncedObjects(), before);
  GameObject::Find("s7")->transform()->SetPosition(Vector3(0, 5, 0));
  (void)Physics::Raycast(Vector3::zero(), Vector3::forward(), 100);
  EXPECT_EQ(world.syncedObjects(), before + 1);
}

TEST_F(ColliderStateTest, OverlapSphereReportsEachColliderOnce) {
  // A mesh touching the sphere with several triangles.
  GameObject* floor = GameObject::Create("floor");
  std::vector<Vector3> verts;
  std::vector<int> tris;
  for (int z = 0; z <= 10; ++z) {
    for (int x = 0; x <= 10; ++x)
      verts.emplace_back(static_cast<float>(x - 5), 0.0f, static_cast<float>(z - 5));
  }
  for (int z = 0; z < 10; ++z) {
    for (int x = 0; x < 10; ++x) {
      const int a = z * 11 + x;
      tris.insert(tris.end(), {a, a + 11, a + 12, a, a + 12, a + 1});
    }
  }
  floor->AddComponent<MeshCollider>()->SetMesh(verts, tris);
  // One object with two colliders in range: both are listed, each once.
  GameObject* animal = GameObject::Create("animal");
  animal->transform()->SetPosition(Vector3(0, 1, 0));
  animal->AddComponent<SphereCollider>()->radius = 0.5f;
  animal->AddComponent<BoxCollider>()->center = Vector3(1, 0, 0);
  // A box turned 45°: its bounding box reaches the sphere before its shape does.
  GameObject* rotated = GameObject::Create("rotated");
  rotated->transform()->SetPosition(Vector3(3, 1, 3));
  rotated->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
  rotated->AddComponent<BoxCollider>()->size = Vector3(2, 2, 2);
  // Out of range, and masked out.
  Sphere("far", Vector3(30, 0, 0), 1);
  SphereCollider* water = Sphere("water", Vector3(-2, 1, 0), 0.5f);
  water->gameObject()->SetLayer(4);

  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->gameObject()->name() + ":" + c->TypeName());
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0, 1, 0), 3)),
            (std::vector<std::string>{"animal:BoxCollider", "animal:SphereCollider", "floor:MeshCollider",
                                      "water:SphereCollider"}));
  // Its edge is 3.243 from the centre (its bounding box only 2.243): reached at 3.3.
  EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0, 1, 0), 3.3f, ~(1 << 4))),
            (std::vector<std::string>{"animal:BoxCollider", "animal:SphereCollider", "floor:MeshCollider",
                                      "rotated:BoxCollider"}));
  EXPECT_TRUE(Physics::CheckSphere(Vector3(30, 0, 0), 0.1f));
  EXPECT_FALSE(Physics::CheckSphere(Vector3(30, 5, 0), 1));
}

TEST_F(ColliderStateTest, OverlapSphereFindsTerrainAndContainedShapes) {
  GameObject* t = GameObject::Create("terrain");
  std::vector<float> h(17 * 17, 2.0f);
  t->AddComponent<TerrainCollider>()->SetHeights(17, Vector3(32, 0, 32), h);
  GameObject* big = GameObject::Create("big");
  big->transform()->SetPosition(Vector3(100, 0, 0));
  big->AddComponent<BoxCollider>()->size = Vector3(20, 20, 20);
  EXPECT_EQ(Physics::OverlapSphere(Vector3(16, 2.5f, 16), 1).size(), 1u);
  EXPECT_TRUE(Physics::OverlapSphere(Vector3(16, 3.5f, 16), 1).empty());
  // Beside a peak: nothing under the centre within reach, but the peak's slope is.
  std::vector<float> peak(17 * 17, 2.0f);
  peak[8 * 17 + 8] = 10;  // at (16, 16) of a second field 100 m along z
  GameObject* hill = GameObject::Create("hill");
  hill->transform()->SetPosition(Vector3(0, 0, 100));
  hill->AddComponent<TerrainCollider>()->SetHeights(17, Vector3(32, 0, 32), peak);
  EXPECT_TRUE(Physics::OverlapSphere(Vector3(19, 6, 116), 1).empty());
  const auto slope = Physics::OverlapSphere(Vector3(19, 6, 116), 2.2f);
  ASSERT_EQ(slope.size(), 1u);
  EXPECT_EQ(slope[0]->gameObject(), hill);
  // A sphere entirely inside a box overlaps it.
  const auto inside = Physics::OverlapSphere(Vector3(100, 0, 0), 1);
  ASSERT_EQ(inside.size(), 1u);
  EXPECT_EQ(inside[0]->gameObject(), big);
}

TEST_F(ColliderStateTest, ClonesKeepTheirShapes) {
  GameObject* original = GameObject::Create("prop");
  auto* s = original->AddComponent<SphereCollider>();
  s->radius = 2;
  s->isTrigger = true;
  auto* t = original->AddComponent<TerrainCollider>();
  t->SetHeights(2, Vector3(10, 0, 10), {1, 1, 1, 1});
  original->SetActive(false);  // a template kept inactive, as panels and prefabs are

  GameObject* copy = Object::Instantiate(original, Vector3(50, 0, 0), Quaternion::identity());
  copy->SetActive(true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(50, 0, -10), Vector3::forward(), hit, 100, Physics::AllLayers));
  EXPECT_EQ(hit.collider->gameObject(), copy);
  EXPECT_NEAR(hit.distance, 8, 1e-3f);
  EXPECT_TRUE(hit.collider->isTrigger);
  ASSERT_TRUE(Physics::Raycast(Vector3(55, 100, 5), Vector3::down(), hit, 1000));
  EXPECT_NEAR(hit.point.y, 1, 1e-3f);
  EXPECT_EQ(copy->GetComponent<TerrainCollider>()->resolution(), 2);
}

TEST_F(ColliderStateTest, BadHeightfieldIsRejected) {
  auto* t = GameObject::Create("terrain")->AddComponent<TerrainCollider>();
  EXPECT_FALSE(t->SetHeights(4, Vector3(10, 0, 10), std::vector<float>(15, 0)));
  EXPECT_FALSE(t->SetHeights(1, Vector3(10, 0, 10), std::vector<float>(1, 0)));
  EXPECT_FALSE(t->SetHeights(2, Vector3(0, 0, 10), std::vector<float>(4, 0)));
  EXPECT_EQ(t->resolution(), 0);
  EXPECT_FALSE(errorLines.empty());
  EXPECT_FALSE(Physics::Raycast(Vector3(5, 100, 5), Vector3::down(), 1000));
}

}  // namespace

namespace {

// Objects that move a little every step (walking animals) keep their broadphase entries with a
// margin ahead of them: queries must still find them exactly where they are, never where the
// margin reaches, and an object re-parented under a moving one must follow it.
TEST_F(ColliderStateTest, CollidersMovedInSmallStepsAreFoundExactlyWhereTheyAre) {
  // Still ones around, off the rays' plane, so the tree has company.
  for (int i = 0; i < 40; ++i)
    Sphere("post" + std::to_string(i), Vector3(static_cast<float>(i) * 4, 5, 10), 0.5f);
  SphereCollider* walker = Sphere("walker", Vector3(0, 0, 10), 0.5f);
  GameObject* carried = Sphere("carried", Vector3(0, 3, 20), 0.5f)->gameObject();
  for (int step = 0; step < 300; ++step) {
    const float x = static_cast<float>(step) * 0.1f;
    walker->transform()->SetPosition(Vector3(x, 0, 10));
    if (step == 100) carried->transform()->SetParent(walker->transform());  // keeps its place
    Step();
    ASSERT_EQ(FirstHit(Vector3(x, 0, 0), Vector3::forward()), "walker") << "step " << step;
    // Just ahead of it and just behind it (where a widened box may reach) there is nothing.
    ASSERT_EQ(FirstHit(Vector3(x + 0.6f, 0, 0), Vector3::forward()), "") << "step " << step;
    ASSERT_EQ(FirstHit(Vector3(x - 0.6f, 0, 0), Vector3::forward()), "") << "step " << step;
    ASSERT_EQ(Physics::OverlapSphere(Vector3(x, 0, 10), 0.1f).size(), 1u) << "step " << step;
    ASSERT_TRUE(Physics::OverlapSphere(Vector3(x + 0.7f, 0, 10), 0.1f).empty()) << "step " << step;
    const float carriedX = step >= 100 ? x - 10.0f : 0.0f;
    ASSERT_EQ(FirstHit(Vector3(carriedX, 3, 0), Vector3::forward()), "carried") << "step " << step;
    ASSERT_EQ(FirstHit(Vector3(carriedX + 0.6f, 3, 0), Vector3::forward()), "") << "step " << step;
  }
}

}  // namespace

namespace {

// Colliders in a tree where nothing moved are skipped by looking at the tree's root only: every
// way something below can change must still reach the root.
TEST_F(ColliderStateTest, ChangesDeepInAStillTreeAreSeen) {
  GameObject* scenery = GameObject::Create("scenery");
  GameObject* group = GameObject::Create("group", scenery->transform());
  GameObject* holder = GameObject::Create("holder", group->transform());
  SphereCollider* rock = Sphere("rock", Vector3(0, 0, 10), 1, holder->transform());
  GameObject* cart = GameObject::Create("cart");
  Step();
  ASSERT_EQ(FirstHit(Vector3::zero(), Vector3::forward()), "rock");

  // A copy of a branch, placed beside it, then moved from inside.
  GameObject* copy = Object::Instantiate(group, scenery->transform());
  copy->transform()->SetPosition(Vector3(10, 0, 0));
  Step();
  ASSERT_EQ(FirstHit(Vector3(10, 0, 0), Vector3::forward()), "rock");
  copy->transform()->Find("holder")->SetLocalPosition(Vector3(0, 20, 0));
  Step();
  EXPECT_EQ(FirstHit(Vector3(10, 0, 0), Vector3::forward()), "");
  EXPECT_EQ(FirstHit(Vector3(10, 20, 0), Vector3::forward()), "rock");

  // Carried off to another tree, it follows that tree.
  rock->transform()->SetParent(cart->transform(), true);
  Step();
  cart->transform()->SetPosition(Vector3(0, -30, 0));
  Step();
  EXPECT_EQ(FirstHit(Vector3::zero(), Vector3::forward()), "");
  EXPECT_EQ(FirstHit(Vector3(0, -30, 0), Vector3::forward()), "rock");

  // A parameter change where nothing moves.
  SphereCollider* copied = copy->GetComponentInChildren<SphereCollider>();
  copied->radius = 5;
  Step();
  EXPECT_EQ(FirstHit(Vector3(14, 20, 0), Vector3::forward()), "rock");
}

}  // namespace
