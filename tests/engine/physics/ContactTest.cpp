/*
 * Checks when touching colliders call scripts back, on which objects, and how often. Walls are
 * plain box colliders and balls carry a Rigidbody; small scripts on them count the callbacks or
 * move the object while Step advances frames and fixed physics steps. The tests then compare the
 * counts with the geometry, covering slow overlap, triggers, layer filtering, child colliders and
 * bodies fast enough to jump past a thin wall between two steps. The distances are chosen from the
 * speeds and step lengths, so a change to one calls for reworking the other.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/Time.h"
#include "support/SceneTest.h"

using namespace engine;

namespace {

// Counts callbacks over the object's whole life, while the other fields describe the latest event.
// A collision without contact points leaves point at its earlier value.
class ContactCounter : public MonoBehaviour {
 public:
  void OnCollisionEnter(const Collision& c) override {
    ++collisions;
    // A Handle and not a raw pointer, because the other collider may be destroyed after the
    // callback; the handle then tests false.
    other = Handle<Collider>(c.collider);
    if (!c.contacts.empty()) point = c.contacts[0].point;
    relativeVelocity = c.relativeVelocity;
    frames.push_back(Time::frameCount());
  }
  void OnTriggerEnter(Collider* c) override {
    ++triggers;
    other = Handle<Collider>(c);
  }
  int collisions = 0;
  int triggers = 0;
  Handle<Collider> other;
  Vector3 point;
  Vector3 relativeVelocity;
  std::vector<int> frames;
};

// Moves its object by a velocity each frame, the way the game moves bullets and rockets.
class FrameMover : public MonoBehaviour {
 public:
  void Update() override { transform()->SetPosition(transform()->position() + velocity * Time::deltaTime()); }
  Vector3 velocity;
};

// Explodes (destroys itself) on its first contact, as the rocket does.
class Rocket : public MonoBehaviour {
 public:
  void OnCollisionEnter(const Collision& c) override {
    ++booms;
    hitAt = c.contacts[0].point;
    // The object is freed at the end of the frame, so booms and hitAt are still valid in this
    // callback, but a test must not read them through the pointer once that frame is over.
    Object::Destroy(gameObject());
  }
  void Update() override {
    // Moves the transform directly, leaving the Rigidbody's velocity unset. The speed the other
    // side sees therefore has to come from the change of position.
    transform()->SetPosition(transform()->position() + transform()->forward() * speed * Time::deltaTime());
  }
  float speed = 80;
  int booms = 0;
  Vector3 hitAt;
};

class ContactTest : public SceneTest {
 protected:
  // Has no Rigidbody, so two walls that overlap report nothing to each other; a test needs a body
  // on one side.
  GameObject* Wall(const Vector3& at, const Vector3& size) {
    GameObject* go = GameObject::Create("wall");
    go->transform()->SetPosition(at);
    go->AddComponent<BoxCollider>()->size = size;
    return go;
  }
  // Kinematic by default, for tests that place the ball through its transform. Pass false to have
  // SetVelocity drive it.
  GameObject* Ball(const Vector3& at, float radius, bool kinematic = true) {
    GameObject* go = GameObject::Create("ball");
    go->transform()->SetPosition(at);
    go->AddComponent<SphereCollider>()->radius = radius;
    go->AddComponent<Rigidbody>()->isKinematic = kinematic;
    return go;
  }
};

TEST_F(ContactTest, EnterOncePerTouch) {
  GameObject* wall = Wall(Vector3(0, 0, 5), Vector3(4, 4, 1));
  auto* wallCounter = wall->AddComponent<ContactCounter>();
  GameObject* ball = Ball(Vector3::zero(), 0.5f);
  auto* counter = ball->AddComponent<ContactCounter>();

  Step(10);
  EXPECT_EQ(counter->collisions, 0);
  ball->transform()->SetPosition(Vector3(0, 0, 4.2f));  // overlapping the wall's face at 4.5
  Step(30);                                             // stays touching for many fixed steps
  EXPECT_EQ(counter->collisions, 1);
  EXPECT_EQ(wallCounter->collisions, 1);
  EXPECT_EQ(counter->other.Get(), wall->GetComponent<Collider>());
  EXPECT_EQ(wallCounter->other.Get(), ball->GetComponent<Collider>());
  // The tolerance does not tie the test to one way of choosing the point: it accepts the ball's
  // centre at 4.2, the wall's face at 4.5 and the ball's front at 4.7.
  EXPECT_NEAR(counter->point.z, 4.5f, 0.31f);

  // The front of the ball is now at 0.5, well clear of the face at 4.5. The pair has to be seen
  // apart before a new touch counts as another enter.
  ball->transform()->SetPosition(Vector3(0, 0, 0));  // separate
  Step(5);
  EXPECT_EQ(counter->collisions, 1);
  ball->transform()->SetPosition(Vector3(0, 0, 4.3f));  // and touch again
  Step(5);
  EXPECT_EQ(counter->collisions, 2);
  EXPECT_EQ(wallCounter->collisions, 2);
  EXPECT_EQ(counter->triggers, 0);
}

TEST_F(ContactTest, StaticCollidersReportNothing) {
  auto* a = Wall(Vector3::zero(), Vector3::one())->AddComponent<ContactCounter>();
  // Two unit boxes half a metre apart overlap by half, so the silence is due to the missing bodies
  // and not to distance.
  auto* b = Wall(Vector3(0.5f, 0, 0), Vector3::one())->AddComponent<ContactCounter>();
  Step(10);
  EXPECT_EQ(a->collisions + b->collisions + a->triggers + b->triggers, 0);
}

TEST_F(ContactTest, TriggersGetTriggerEnterOnBothSides) {
  GameObject* zone = Wall(Vector3(0, 0, 5), Vector3(4, 4, 4));
  zone->GetComponent<Collider>()->isTrigger = true;
  auto* zoneCounter = zone->AddComponent<ContactCounter>();
  GameObject* ball = Ball(Vector3::zero(), 0.5f);
  auto* counter = ball->AddComponent<ContactCounter>();
  auto* mover = ball->AddComponent<FrameMover>();
  // The zone begins at z = 3 and the radius is 0.5, so the first touch comes with the ball at z =
  // 2.5, about 0.83 s in. The steps spent inside after that must not add to the count.
  mover->velocity = Vector3(0, 0, 3);
  Step(120);  // walks through the zone and out again
  EXPECT_EQ(counter->triggers, 1);
  EXPECT_EQ(zoneCounter->triggers, 1);
  EXPECT_EQ(counter->collisions, 0);
  EXPECT_EQ(zoneCounter->other.Get(), ball->GetComponent<Collider>());
}

TEST_F(ContactTest, FastRocketDoesNotTunnelThroughThinWall) {
  GameObject* wall = Wall(Vector3(0, 0, 30), Vector3(10, 10, 0.2f));
  auto* wallCounter = wall->AddComponent<ContactCounter>();
  GameObject* rocketGo = GameObject::Create("rocket");
  rocketGo->AddComponent<SphereCollider>()->radius = 0.1f;
  rocketGo->AddComponent<Rigidbody>()->isKinematic = true;
  auto* rocket = rocketGo->AddComponent<Rocket>();
  rocket->speed = 80;  // 1.6 m per fixed step, 1.33 m per frame: far more than the wall's 0.2 m
  Handle<GameObject> handle(rocketGo);
  // The handle turns false when the rocket destroys itself, which ends the loop early. Sixty
  // frames would carry it about 80 m, far past the wall at 30.
  for (int i = 0; i < 60 && handle; ++i) Step();
  EXPECT_FALSE(handle) << "the rocket flew through the wall";
  EXPECT_EQ(wallCounter->collisions, 1);
  // The near face is at 30 - 0.1 = 29.9.
  EXPECT_NEAR(wallCounter->point.z, 29.9f, 0.2f);
  // The wall's side sees the rocket's speed.
  EXPECT_NEAR(wallCounter->relativeVelocity.magnitude(), 80, 1.0f);
}

TEST_F(ContactTest, NonKinematicBodyMovesByVelocityAndSweeps) {
  auto* wallCounter = Wall(Vector3(0, 0, 50), Vector3(10, 10, 0.2f))->AddComponent<ContactCounter>();
  GameObject* ball = Ball(Vector3::zero(), 0.1f, false);
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->SetVelocity(Vector3(0, 0, 300));  // 6 m per fixed step
  auto* counter = ball->AddComponent<ContactCounter>();
  Step(30);
  // Half a second at 300 m/s is about 150 m, so the ball has gone past the wall at 50. Contacts
  // are reported here, but they do not stop the body.
  EXPECT_GT(ball->transform()->position().z, 100);
  EXPECT_EQ(counter->collisions, 1);
  EXPECT_EQ(wallCounter->collisions, 1);
  EXPECT_NEAR(counter->relativeVelocity.z, 300, 1);
}

TEST_F(ContactTest, DisabledSweepTunnels) {
  auto* wallCounter = Wall(Vector3(0, 0, 50), Vector3(10, 10, 0.2f))->AddComponent<ContactCounter>();
  GameObject* ball = Ball(Vector3::zero(), 0.1f, false);
  auto* rb = ball->GetComponent<Rigidbody>();
  // Without the sweep, only the places where a step ends are tested. In 6 m steps the ball goes
  // from 48 to 54, while touching the wall takes a centre between 49.8 and 50.2.
  rb->continuousDetection = false;
  rb->SetVelocity(Vector3(0, 0, 300));
  Step(30);
  EXPECT_EQ(wallCounter->collisions, 0);
}

TEST_F(ContactTest, IgnoredLayerPairsReportNothing) {
  GameObject* wall = Wall(Vector3(0, 0, 5), Vector3(4, 4, 1));
  wall->SetLayer(9);
  auto* counter = wall->AddComponent<ContactCounter>();
  GameObject* ball = Ball(Vector3(0, 0, 4.2f), 0.5f);
  ball->SetLayer(10);
  Physics::IgnoreLayerCollision(9, 10);
  // Set as (9, 10) and read as (10, 9): the order of the pair does not matter.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 9));
  Step(5);
  EXPECT_EQ(counter->collisions, 0);
  // The two have overlapped since the start, and lifting the filter must still deliver an enter
  // although nothing moved.
  Physics::IgnoreLayerCollision(9, 10, false);
  Step(5);
  EXPECT_EQ(counter->collisions, 1);
}

TEST_F(ContactTest, ChildCollidersReportToTheBodyAndTheChild) {
  GameObject* wall = Wall(Vector3(0, 0, 5), Vector3(4, 4, 1));
  (void)wall;
  GameObject* body = GameObject::Create("animal");
  body->AddComponent<Rigidbody>()->isKinematic = true;
  // The body has no collider of its own, so its count can only come from the head's.
  auto* bodyCounter = body->AddComponent<ContactCounter>();
  GameObject* head = GameObject::Create("head", body->transform());
  head->transform()->SetLocalPosition(Vector3(0, 0, 1));
  head->AddComponent<SphereCollider>()->radius = 0.3f;
  auto* headCounter = head->AddComponent<ContactCounter>();
  // With a radius of 0.3 the head's front is at 4.7, which is 0.2 past the face.
  body->transform()->SetPosition(Vector3(0, 0, 3.4f));  // head at 4.4, face at 4.5
  Step(5);
  EXPECT_EQ(bodyCounter->collisions, 1);
  EXPECT_EQ(headCounter->collisions, 1);
}

TEST_F(ContactTest, DestroyedInCallbackIsSafe) {
  // Two walls in one step's sweep: the nearer contact comes first and destroys the rocket; the
  // farther one is then not delivered.
  auto* a = Wall(Vector3(0, 0, 10), Vector3(10, 10, 0.2f))->AddComponent<ContactCounter>();
  // Half a metre behind the first wall, while the rocket covers about 3.3 m per frame.
  auto* b = Wall(Vector3(0, 0, 10.5f), Vector3(10, 10, 0.2f))->AddComponent<ContactCounter>();
  GameObject* go = GameObject::Create("rocket");
  go->AddComponent<SphereCollider>()->radius = 0.1f;
  go->AddComponent<Rigidbody>()->isKinematic = true;
  go->AddComponent<Rocket>()->speed = 200;
  Step(30);
  EXPECT_EQ(a->collisions, 1);
  EXPECT_EQ(b->collisions, 0);
  EXPECT_EQ(GameObject::Find("rocket"), nullptr);
}

}  // namespace
