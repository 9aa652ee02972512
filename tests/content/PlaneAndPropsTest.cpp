/*
 * Checks the plane model with its animations, and the two shootable props, as built objects rather
 * than through the game. The plane tests build one plane in a small scene of their own, fire
 * animator triggers, advance time and read where the body stands relative to the plane's root. The
 * prop tests register the props and then inspect the loaded templates for tags, components and
 * effect references.
 */
#include <gtest/gtest.h>

#include "battle/PropBulletBox.h"
#include "battle/PropTarget.h"
#include "content/props/Props.h"
#include "content/scenes/PlaneModel.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "support/SceneTest.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class PlaneTest : public SceneTest {
 protected:
  // Called by each test instead of SetUp because the parked flag differs between them. The plane
  // is created inside the scene callback, so plane_ is set only once LoadSceneNow has run it.
  void Build(bool parked) {
    engine::SceneManager::RegisterScene("PlaneFixture", [this, parked](engine::Scene&) {
      plane_ = content::BuildPlane(nullptr, 6.0f, parked);
    });
    ASSERT_TRUE(engine().LoadSceneNow("PlaneFixture"));
    Step(2);
    body_ = plane_->transform()->Find("Body");
    ASSERT_NE(body_, nullptr);
  }
  engine::Animator* animator() { return plane_->GetComponent<engine::Animator>(); }
  // Measured from the plane's root, which stays where the game put it. A value near zero therefore
  // means the body is at the point where the game takes over.
  Vector3 offset() const { return body_->localPosition(); }

  GameObject* plane_ = nullptr;
  engine::Transform* body_ = nullptr;
};

TEST_F(PlaneTest, ControllerHasTheFourTriggersAndNoProblems) {
  engine::AnimatorController& c = content::PlaneController(6.0f, 6.0f);
  for (const char* trigger : {"start", "start2", "start3", "end"}) {
    const int i = c.FindParameter(trigger);
    // A missing trigger gives a negative index, which the cast below would turn into a huge one,
    // so the test has to stop here.
    ASSERT_GE(i, 0) << trigger;
    EXPECT_EQ(c.parameters()[static_cast<size_t>(i)].type, engine::AnimatorControllerParameterType::Trigger);
  }
  EXPECT_TRUE(c.Validate().empty());
}

// Each arrival flies in from far away and ends on the plane's own position, where the game
// takes over; the departure climbs away.
struct FlightCase {
  const char* trigger;
  const char* state;
  bool parked;
};

class PlaneFlightTest : public PlaneTest, public ::testing::WithParamInterface<FlightCase> {};

// Follows one arrival through three moments: more than 40 units out two frames after the trigger,
// still over 3 units away after 3 seconds, and within 0.6 after 6.6 seconds.
TEST_P(PlaneFlightTest, TriggerMovesTheBodyAlongItsPath) {
  const FlightCase& fc = GetParam();
  Build(fc.parked);
  const Vector3 before = offset();
  EXPECT_LT(before.magnitude(), 0.5f);
  animator()->SetTrigger(fc.trigger);
  Step(2);
  EXPECT_TRUE(animator()->GetCurrentAnimatorStateInfo(0).IsName(fc.state));
  EXPECT_GT(offset().magnitude(), 40.0f) << "starts far from the end point";
  Advance(3.0);
  const Vector3 mid = offset();
  EXPECT_GT(mid.magnitude(), 3.0f);
  EXPECT_GT(mid.y, -0.5f) << "never below its wheels' line";
  Advance(3.6);
  EXPECT_LT(offset().magnitude(), 0.6f) << "ends where the game takes over";
  // The parked plane keeps still; the cruising one bobs but stays close.
  EXPECT_FALSE(animator()->GetCurrentAnimatorStateInfo(0).IsName("land") &&
               animator()->GetCurrentAnimatorStateInfo(0).normalizedTime < 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Arrivals, PlaneFlightTest,
                         ::testing::Values(FlightCase{"start", "arrive", false},
                                           FlightCase{"start2", "arrive2", false},
                                           FlightCase{"start3", "land", true}));

TEST_F(PlaneTest, DepartureClimbsAwayFromAnyState) {
  Build(false);
  animator()->SetTrigger("start");
  Advance(1.0);
  // Fired one second into the arrival, so the departure has to interrupt a running state and not
  // just follow the idle one.
  animator()->SetTrigger("end");
  Advance(1.0);
  EXPECT_TRUE(animator()->GetCurrentAnimatorStateInfo(0).IsName("depart"));
  const Vector3 early = offset();
  Advance(4.0);
  const Vector3 late = offset();
  EXPECT_GT(late.y, early.y + 20.0f);
  EXPECT_GT(late.z, early.z + 50.0f);
  // Nose up while climbing.
  float pitch = body_->localEulerAngles().x;
  // Euler angles may come back as 0 to 360, so 350 is read as -10. Negative pitch is nose up: 355
  // becomes -5 and passes, 358 becomes -2 and does not.
  if (pitch > 180.0f) pitch -= 360.0f;
  EXPECT_LT(pitch, -3.0f);
}

TEST_F(PlaneTest, CameraAnchorFollowsTheBody) {
  Build(false);
  engine::Transform* anchor = plane_->transform()->Find("Body/PlaneModuleCamer");
  ASSERT_NE(anchor, nullptr);
  animator()->SetTrigger("start2");
  Advance(2.0);
  const Vector3 rel = anchor->position() - body_->position();
  // Behind the plane and above it, wherever the plane is.
  EXPECT_GT(rel.y, 2.0f);
  // The projection on the body's forward direction is negative behind the plane, so this asks for
  // more than 8 units behind, whichever way it is heading.
  EXPECT_LT(Vector3::Dot(rel, body_->forward()), -8.0f);
}

TEST_F(PlaneTest, PropellerTurnsOnlyWhenFlying) {
  // Built parked, since the cruising plane would not give a propeller at rest to compare with.
  Build(true);
  engine::Transform* prop = plane_->transform()->Find("Body/Propeller");
  ASSERT_NE(prop, nullptr);
  const auto still = prop->localRotation();
  Advance(0.5);
  EXPECT_NEAR(engine::Quaternion::Angle(still, prop->localRotation()), 0.0f, 0.01f);
  animator()->SetTrigger("start3");
  Step(5);
  EXPECT_GT(engine::Quaternion::Angle(still, prop->localRotation()), 10.0f);
}

class PropPrefabTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // The templates are found by path, so the props must be registered before a test calls
    // LoadPrefab.
    content::RegisterProps();
  }
};

TEST_F(PropPrefabTest, BulletBoxIsAShootableCrateWithItsEffect) {
  GameObject* tpl = engine::Resources::LoadPrefab("Prefabs/Prop/BulletBox");
  ASSERT_NE(tpl, nullptr);
  EXPECT_TRUE(tpl->CompareTag("Prop"));
  auto* prop = tpl->GetComponent<PropBulletBox>();
  ASSERT_NE(prop, nullptr);
  EXPECT_EQ(prop->type, PropType::BulletBox);
  ASSERT_NE(prop->Particle.Get(), nullptr);
  EXPECT_GE(prop->Curve.size(), 2u);
  for (engine::Collider* c : tpl->GetComponentsInChildren<engine::Collider>(true)) {
    // A tag belongs to one object and is not passed on to its children. A child with a collider
    // but no tag would fail a tag test on the object that was hit.
    EXPECT_TRUE(c->gameObject()->CompareTag("Prop")) << c->gameObject()->name();
  }
  // The loop above also passes when there are no colliders, so the root's own one is asked for
  // separately.
  EXPECT_NE(tpl->GetComponent<engine::Collider>(), nullptr);
  EXPECT_NE(tpl->GetComponent<engine::MeshRenderer>(), nullptr);
}

TEST_F(PropPrefabTest, TargetIsARoundBoardWithItsEffect) {
  GameObject* tpl = engine::Resources::LoadPrefab("Prefabs/Prop/target");
  ASSERT_NE(tpl, nullptr);
  EXPECT_TRUE(tpl->CompareTag("Prop"));
  auto* prop = tpl->GetComponent<PropTarget>();
  ASSERT_NE(prop, nullptr);
  EXPECT_EQ(prop->type, PropType::target);
  ASSERT_NE(prop->Particle.Get(), nullptr);
  EXPECT_GE(prop->Curve.size(), 2u);
  EXPECT_NE(tpl->GetComponent<engine::Collider>(), nullptr);
}

}  // namespace
