/*
 * Tests renderers that live on scene objects: meshes posed as a hierarchy of parts, trails that
 * record where an object has been, and the render world's list of renderers. Part poses and list
 * membership are read straight after a change, with no Step between. Trails need Step, since
 * points are added and aged as frames pass.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshKit.h"
#include "engine/render/PosedMeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TrailRenderer.h"
#include "support/SceneTest.h"

using namespace engine;

namespace {

class RendererTest : public SceneTest {};

TEST_F(RendererTest, PosedPartsFollowTheirParentsAndClone) {
  GameObject* go = GameObject::Create("deer");
  go->transform()->SetPosition({10, 0, 0});
  auto* r = go->AddComponent<PosedMeshRenderer>();
  auto body = MeshKit::Box({2, 1, 1}).ToMesh("body");
  auto leg = MeshKit::Box({0.2f, 1, 0.2f}).ToMesh("leg");
  const int b = r->AddPart(body, -1, {0, 2, 0});
  // The offset is relative to the body: 10 + 0 + 1 = 11 in x and 0 + 2 - 1 = 1 in y.
  const int l = r->AddPart(leg, b, {1, -1, 0});
  EXPECT_EQ(r->partCount(), 2);
  EXPECT_EQ(r->PartWorldMatrix(l).GetPosition(), Vector3(11, 1, 0));
  // Turning the body carries the leg.
  r->SetPartRotation(b, Quaternion::Euler(0, 90, 0));
  const Vector3 p = r->PartWorldMatrix(l).GetPosition();
  EXPECT_NEAR(p.x, 10.0f, 1e-4f);
  EXPECT_NEAR(p.z, -1.0f, 1e-4f);
  // 12 triangles per box. The body spans y 1.5 to 2.5 and the leg 0.5 to 1.5, which gives the
  // bounds below.
  EXPECT_EQ(r->triangleCount(), 24);
  const Bounds bounds = r->bounds();
  EXPECT_NEAR(bounds.max().y, 2.5f, 1e-4f);
  EXPECT_NEAR(bounds.min().y, 0.5f, 1e-4f);
  r->SetPartVisible(l, false);
  EXPECT_EQ(r->triangleCount(), 12);
  // A parent must come earlier.
  EXPECT_EQ(r->AddPart(leg, 7), 2);
  EXPECT_FALSE(errorLines.empty());

  GameObject* copy = Object::Instantiate(go);
  auto* c = copy->GetComponent<PosedMeshRenderer>();
  ASSERT_EQ(c->partCount(), 3);
  // The copy shares the mesh itself, while visibility and pose are copied values.
  EXPECT_EQ(c->partMesh(l), leg.get());
  EXPECT_FALSE(c->partVisible(l));
  EXPECT_NEAR(c->PartWorldMatrix(l).GetPosition().z, -1.0f, 1e-4f);
}

TEST_F(RendererTest, TrailRecordsPointsAndForgetsOldOnes) {
  GameObject* go = GameObject::Create("bullet");
  auto* t = go->AddComponent<TrailRenderer>();
  t->time = 0.5f;
  t->minVertexDistance = 0.5f;
  // 30 frames last 0.5 s, as long as a point lives. At 0.1 units a frame that is about 6 points;
  // the range leaves one either way for rounding.
  for (int i = 0; i < 30; ++i) {
    go->transform()->SetPosition({static_cast<float>(i) * 0.1f, 0, 0});
    Step();
  }
  // A point every five frames (0.5 units); only the last half second's.
  EXPECT_GE(t->positionCount(), 5);
  EXPECT_LE(t->positionCount(), 7);
  EXPECT_GE(t->points().front().position.x, 2.9f - 0.1f * 31);
  t->Clear();
  EXPECT_EQ(t->positionCount(), 0);
  Step(40);  // standing still: one point, which then ages out
  EXPECT_LE(t->positionCount(), 1);
  // Re-enabling (a pooled bullet) starts clean.
  go->transform()->SetPosition({100, 0, 0});
  Step();
  t->SetEnabled(false);
  t->SetEnabled(true);
  EXPECT_EQ(t->positionCount(), 0);
  Step();
  EXPECT_EQ(t->positionCount(), 1) << "records again once re-enabled";
  // A disabled trail, or one on an inactive object, records nothing.
  t->SetEnabled(false);
  t->Clear();
  go->transform()->SetPosition({110, 0, 0});
  Step();
  EXPECT_EQ(t->positionCount(), 0);
  t->SetEnabled(true);
  go->SetActive(false);
  Step();
  EXPECT_EQ(t->positionCount(), 0);
  go->SetActive(true);
  Step();
  EXPECT_EQ(t->positionCount(), 1);
}

TEST_F(RendererTest, WorldListsOnlyEnabledActiveMembers) {
  GameObject* go = GameObject::Create("thing");
  auto* r = go->AddComponent<PosedMeshRenderer>();
  RenderWorld* w = RenderWorld::Current();
  EXPECT_EQ(w->renderers(), std::vector<Renderer*>{r});
  r->SetEnabled(false);
  EXPECT_TRUE(w->renderers().empty());
  r->SetEnabled(true);
  go->SetActive(false);
  EXPECT_TRUE(w->renderers().empty());
  go->SetActive(true);
  EXPECT_EQ(w->renderers().size(), 1u);
  // A template (prefab) never joins the world.
  auto prefab = GameObject::CreateTemplate("prefab");
  prefab->AddComponent<PosedMeshRenderer>();
  EXPECT_EQ(w->renderers().size(), 1u);
}

}  // namespace
