/*
 * Checks the conversion between local and world placement in a parent and child pair, and the
 * rules for changing parents. Tests place objects with simple yaws and scales, so expected vectors
 * can be worked out by hand, then compare them within a small tolerance. With no parent, local and
 * world values are the same.
 */
#include <gtest/gtest.h>

#include "support/SceneTest.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public SceneTest {};

TEST_F(TransformTest, WorldAndLocalThroughAParent) {
  GameObject* p = GameObject::Create("p");
  p->transform()->SetPosition(Vector3(1, 0, 0));
  p->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  p->transform()->SetLocalScale(Vector3(2, 2, 2));
  GameObject* c = GameObject::Create("c", p->transform());
  c->transform()->SetLocalPosition(Vector3(0, 0, 1));
  // Parent yaw 90 turns local +z into world +x; scale 2 doubles the offset.
  ExpectNear(c->transform()->position(), Vector3(3, 0, 0));
  ExpectNear(c->transform()->forward(), Vector3(1, 0, 0));
  ExpectNear(c->transform()->lossyScale(), Vector3(2, 2, 2));
  // The way back: take off the position (1,0,0) to get (2,0,0), undo the yaw for (0,0,2), then
  // halve for the scale.
  ExpectNear(p->transform()->InverseTransformPoint(Vector3(3, 0, 0)), Vector3(0, 0, 1));
  c->transform()->SetPosition(Vector3(1, 4, 0));
  // The world offset from the parent is (0,4,0); yaw leaves y alone and the scale of 2 halves it.
  ExpectNear(c->transform()->localPosition(), Vector3(0, 2, 0));
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementWhenAsked) {
  GameObject* p = GameObject::Create("p");
  p->transform()->SetPosition(Vector3(5, 0, 0));
  p->transform()->SetEulerAngles(Vector3(0, 45, 0));
  GameObject* c = GameObject::Create("c");
  c->transform()->SetPosition(Vector3(1, 2, 3));
  // With true the local values are recomputed so that the world position stays; with false, as
  // below, local values stay and the world position moves.
  c->transform()->SetParent(p->transform(), true);
  ExpectNear(c->transform()->position(), Vector3(1, 2, 3));
  const Vector3 local = c->transform()->localPosition();
  c->transform()->SetParent(nullptr, false);
  EXPECT_EQ(c->transform()->parent(), nullptr);
  EXPECT_NE(GameObject::Find("c"), nullptr);
  // Local values kept: without the parent the object sits at its old local offset.
  ExpectNear(c->transform()->position(), local);
  // Shows that the two positions really differ, here by about 7 units, so the check above cannot
  // pass by chance.
  EXPECT_GT(Vector3::Distance(c->transform()->position(), Vector3(1, 2, 3)), 1.0f);
  c->transform()->SetParent(p->transform(), false);
  ExpectNear(c->transform()->position(), Vector3(1, 2, 3));
}

TEST_F(TransformTest, RotateInSelfSpaceAndLookAt) {
  GameObject* g = GameObject::Create("g");
  g->transform()->Rotate(Vector3::up(), 90);
  ExpectNear(g->transform()->forward(), Vector3(1, 0, 0));
  g->transform()->Rotate(Vector3::right(), 90);  // self space: pitch about the turned x axis
  // Pitching about the object's own right axis tips forward straight down. About the world x axis,
  // forward at (1,0,0) would not have moved at all.
  ExpectNear(g->transform()->forward(), Vector3(0, -1, 0));
  g->transform()->SetPosition(Vector3::zero());
  g->transform()->LookAt(Vector3(0, 0, -10));
  ExpectNear(g->transform()->forward(), Vector3(0, 0, -1));
  EXPECT_NEAR(g->transform()->eulerAngles().y, 180.0f, 1e-3f);
  ExpectNear(g->transform()->localEulerAngles(), g->transform()->eulerAngles());
}

TEST_F(TransformTest, ParentCannotBecomeItsOwnDescendant) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b", a->transform());
  // Refused, leaving both links as they were: a cycle would have no root, and a walk up the
  // parents would not end.
  a->transform()->SetParent(b->transform());
  EXPECT_EQ(a->transform()->parent(), nullptr);
  EXPECT_EQ(b->transform()->parent(), a->transform());
}

}  // namespace
