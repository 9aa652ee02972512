/*
 * Exercises agents walking over a built navmesh, together with the mesh queries and the builder
 * they rest on. A typical test installs a mesh, creates an agent, gives it a destination and then
 * steps frames. The order matters: SetDestination only accepts the request, and the path stays
 * pending until a later Step. Targets are often given at height 0 while the ground lies near -6,
 * so distances are mostly measured flat and heights compared with Hills::Height. Time limits count
 * 60 steps as one second.
 */
#include <gtest/gtest.h>

#include "NavFixture.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"

using namespace engine;

namespace {

// The refusal tests look for this text in the log, so rewording the agent's message breaks them.
constexpr const char* kRefusal =
    "\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.";

class NavMeshAgentTest : public NavTest {
 protected:
  // The position is set before the component is added, because tests read isOnNavMesh straight
  // afterwards without a Step.
  NavMeshAgent* Agent(const Vector3& at) {
    GameObject* go = GameObject::Create("animal");
    go->transform()->SetPosition(at);
    return go->AddComponent<NavMeshAgent>();
  }
  // Frames until the agent is within its stopping distance, or -1.
  int FramesToArrive(NavMeshAgent* a, int limit) {
    // Steps before looking, so the smallest result is 1 and an agent already at its target still
    // uses a frame. Checking pathPending keeps an unfinished request from counting as an arrival.
    for (int f = 1; f <= limit; ++f) {
      Step();
      if (!a->pathPending() && a->remainingDistance() <= a->stoppingDistance) return f;
    }
    return -1;
  }
  // Leaves out height, which would otherwise add about 6 m between a target at 0 and the ground
  // under it.
  static float Flat(const Vector3& a, const Vector3& b) {
    return Vector3::Distance(Vector3(a.x, 0, a.z), Vector3(b.x, 0, b.z));
  }
};

TEST_F(NavMeshAgentTest, ReachesAReachablePointOnTheGround) {
  UseMesh(Hills::Input());
  NavMeshAgent* a = Agent(Vector3(10, Hills::Height(10, 10), 10));
  ASSERT_TRUE(a->isOnNavMesh());
  a->stoppingDistance = 0.5f;
  // The game asks for points at height 0, above the ground.
  const Vector3 target(60, 0, 55);
  ASSERT_TRUE(a->SetDestination(target));
  EXPECT_TRUE(a->pathPending());
  // An infinite distance while the path is pending means that comparing it with stoppingDistance
  // cannot report an early arrival.
  EXPECT_EQ(a->remainingDistance(), Mathf::Infinity);
  EXPECT_FALSE(a->hasPath());

  Step();
  EXPECT_FALSE(a->pathPending());
  EXPECT_TRUE(a->hasPath());
  EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
  // sqrt(50 * 50 + 45 * 45) is about 67.3 m. Nothing stands in the way on this field, so the path
  // may be at most a tenth longer.
  const float straight = Flat(Vector3(10, 0, 10), target);
  EXPECT_GE(a->remainingDistance(), straight - 1);
  EXPECT_LE(a->remainingDistance(), straight * 1.1f);

  const int frames = FramesToArrive(a, 60 * 40);
  ASSERT_GT(frames, 0) << "still " << a->remainingDistance() << " to go";
  // About distance / speed, plus the acceleration and braking.
  EXPECT_NEAR(frames / 60.0f, straight / a->speed, 2.0f);
  const Vector3 p = a->transform()->position();
  EXPECT_LE(Flat(p, target), a->stoppingDistance + 0.1f);
  EXPECT_NEAR(p.y, Hills::Height(p.x, p.z), 0.35f);  // on the ground, not at the asked height 0
  // It faces the way it walked.
  const Vector3 walked = (target - Vector3(10, 0, 10)).normalized();
  EXPECT_GT(Vector3::Dot(a->transform()->forward(), walked), 0.9f);
  // And stays stopped.
  Step(30);
  EXPECT_LE(Flat(a->transform()->position(), p), 0.05f);
  EXPECT_LT(a->velocity().magnitude(), 0.05f);
}

TEST_F(NavMeshAgentTest, FollowsTheGroundOnTheWay) {
  UseMesh(Hills::Input());
  NavMeshAgent* a = Agent(Vector3(5, -6, 40));
  ASSERT_TRUE(a->SetDestination(Vector3(75, 0, 40)));
  // Checks each of the 600 frames, because a wrong height on the way would not show at the end.
  // ASSERT stops at the first bad frame.
  for (int f = 0; f < 60 * 10; ++f) {
    Step();
    const Vector3 p = a->transform()->position();
    ASSERT_NEAR(p.y, Hills::Height(p.x, p.z), 0.35f) << "frame " << f << " at x " << p.x;
  }
}

TEST_F(NavMeshAgentTest, DestinationInsideAnObstacleStopsAtItsEdge) {
  NavMeshBuildInput in = Hills::Input();
  in.AddObstacle(Vector3(40, -6, 40), Vector3(10, 6, 10));
  UseMesh(in);
  NavMeshPath path;
  // A partial path still returns true, so a caller that needs to arrive must read the status too.
  ASSERT_TRUE(NavMesh::CalculatePath(Vector3(10, -6, 40), Vector3(40, 0, 40), path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);

  NavMeshAgent* a = Agent(Vector3(10, -6, 40));
  ASSERT_TRUE(a->SetDestination(Vector3(40, 0, 40)));
  Step(60 * 15);
  EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
  const Vector3 p = a->transform()->position();
  // The distance runs to the end of the partial path at the box's edge. The asked point, 5 m
  // further in, would never let it reach 0.
  EXPECT_LE(a->remainingDistance(), 0.01f);
  // Outside the box grown by the agent's radius, and close to it.
  EXPECT_GE(std::max(std::fabs(p.x - 40), std::fabs(p.z - 40)), 5.4f);
  // The larger of the two offsets is constant along a square's outline, so both bounds hold
  // whichever side the agent stops at. Half the box is 5 m; the rest is the agent's radius and
  // some slack.
  EXPECT_LE(std::max(std::fabs(p.x - 40), std::fabs(p.z - 40)), 6.5f);
}

TEST_F(NavMeshAgentTest, DestinationOnAnIslandGivesAPartialPath) {
  NavMeshBuildInput in = Hills::Input();
  // A platform 10 m above the field, beyond its edge: seen, never reached.
  in.AddTriangles({{100, 4, 30}, {100, 4, 50}, {120, 4, 50}, {120, 4, 30}}, {0, 1, 2, 0, 2, 3});
  UseMesh(in);
  NavMeshAgent* a = Agent(Vector3(40, -6, 40));
  // The request is accepted because the point lies on a mesh. That no route leads there shows only
  // in the path status.
  ASSERT_TRUE(a->SetDestination(Vector3(110, 4, 40)));
  Step(60 * 20);
  EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
  const Vector3 p = a->transform()->position();
  // The field ends at x = 80 and the platform begins at x = 100, so the agent stops at the edge
  // facing it, with z still near 40.
  EXPECT_GT(p.x, 78);  // at the field's near edge
  EXPECT_LT(p.x, 80.5f);
  EXPECT_NEAR(p.z, 40, 2);
}

TEST_F(NavMeshAgentTest, RefusesWhenDisabledOrOffTheMesh) {
  UseMesh(Hills::Input());
  NavMeshAgent* a = Agent(Vector3(10, -6, 10));
  a->SetEnabled(false);
  EXPECT_FALSE(a->SetDestination(Vector3(20, 0, 20)));
  EXPECT_TRUE(Logged(kRefusal));
  EXPECT_FALSE(a->pathPending());

  // Without clearing the logs, the next Logged check could be satisfied by the refusal above.
  errorLines.clear();
  logLines.clear();
  NavMeshAgent* lost = Agent(Vector3(300, -6, 300));
  EXPECT_FALSE(lost->isOnNavMesh());
  EXPECT_FALSE(lost->SetDestination(Vector3(20, 0, 20)));
  EXPECT_TRUE(Logged(kRefusal));

  // An active, placed agent refuses a destination far from any mesh, without the agent's error.
  errorLines.clear();
  a->SetEnabled(true);
  EXPECT_TRUE(a->isOnNavMesh());
  // A refused destination leaves nothing pending, and the agent takes a good one straight
  // afterwards.
  EXPECT_FALSE(a->SetDestination(Vector3(300, 0, 300)));
  EXPECT_TRUE(errorLines.empty());
  EXPECT_FALSE(a->pathPending());
  EXPECT_TRUE(a->SetDestination(Vector3(20, 0, 20)));
}

TEST_F(NavMeshAgentTest, ASpeedChangeShortensTheWalk) {
  UseMesh(Hills::Input());
  // Walks the same 60 m with a new agent each time and destroys it at once, so the next walk
  // starts from an empty field.
  auto walk = [&](float speed) {
    NavMeshAgent* a = Agent(Vector3(10, -6, 20));
    a->speed = speed;
    // Strong acceleration makes starting and braking short, so the time is close to distance /
    // speed: about 17.1 s at 3.5 and 8.6 s at 7, a ratio of 2.
    a->acceleration = 100;
    EXPECT_TRUE(a->SetDestination(Vector3(70, 0, 20)));
    const int frames = FramesToArrive(a, 60 * 60);
    Object::DestroyImmediate(a->gameObject());
    return frames;
  };
  const int slow = walk(3.5f);
  const int fast = walk(7.0f);
  ASSERT_GT(slow, 0);
  ASSERT_GT(fast, 0);
  EXPECT_NEAR(static_cast<float>(slow) / fast, 2.0f, 0.15f);

  // Changed mid-walk, it applies from the next frame.
  NavMeshAgent* a = Agent(Vector3(10, -6, 20));
  a->acceleration = 100;
  ASSERT_TRUE(a->SetDestination(Vector3(70, 0, 20)));
  Step(60);
  a->speed = 14;
  // Ten frames at an acceleration of 100 allow a change of 100 * 10 / 60, about 16.7, which is
  // enough to reach 14 from any walking speed.
  Step(10);
  EXPECT_NEAR(a->velocity().magnitude(), 14, 0.5f);
}

TEST_F(NavMeshAgentTest, DestinationAtItsOwnPositionStops) {
  UseMesh(Hills::Input());
  NavMeshAgent* a = Agent(Vector3(10, -6, 20));
  ASSERT_TRUE(a->SetDestination(Vector3(60, 0, 20)));
  Step(60);
  const Vector3 here = a->transform()->position();
  // The new destination replaces the path in progress; no ResetPath is needed first.
  ASSERT_TRUE(a->SetDestination(here));
  Step();
  EXPECT_FALSE(a->pathPending());
  EXPECT_LE(a->remainingDistance(), 0.1f);
  Step(60);
  EXPECT_LE(Flat(a->transform()->position(), here), 1.0f);  // it brakes from walking speed
}

TEST_F(NavMeshAgentTest, WarpResetAndOutsideMoves) {
  UseMesh(Hills::Input());
  NavMeshAgent* a = Agent(Vector3(10, -6, 10));
  ASSERT_TRUE(a->SetDestination(Vector3(70, 0, 70)));
  Step(30);
  a->ResetPath();
  EXPECT_FALSE(a->hasPath());
  const Vector3 stopped = a->transform()->position();
  Step(60);
  EXPECT_LE(Flat(a->transform()->position(), stopped), 1.0f);

  ASSERT_TRUE(a->Warp(Vector3(50, 0, 20)));
  EXPECT_LE(Flat(a->transform()->position(), Vector3(50, 0, 20)), 0.5f);
  EXPECT_NEAR(a->transform()->position().y, Hills::Height(50, 20), 0.35f);
  // A failed warp takes the agent off the mesh, so it needs a successful Warp before its next
  // destination.
  EXPECT_FALSE(a->Warp(Vector3(500, 0, 20)));
  EXPECT_FALSE(a->isOnNavMesh());

  // Put somewhere by the game's code, the agent carries on from there.
  a->Warp(Vector3(20, -6, 20));
  ASSERT_TRUE(a->SetDestination(Vector3(20, 0, 60)));
  Step(30);
  // Moving the transform directly keeps the destination, unlike a new request. The next step
  // measures again from (60, 60) to (20, 60), about 40 m.
  a->transform()->SetPosition(Vector3(60, -6, 60));
  Step();
  EXPECT_LE(Flat(a->transform()->position(), Vector3(60, 0, 60)), 0.5f);
  EXPECT_NEAR(a->remainingDistance(), Flat(Vector3(60, 0, 60), Vector3(20, 0, 60)), 1.5f);
}

TEST_F(NavMeshAgentTest, StoppedAgentHoldsItsPath) {
  UseMesh(Hills::Input());
  NavMeshAgent* a = Agent(Vector3(10, -6, 10));
  a->acceleration = 100;
  ASSERT_TRUE(a->SetDestination(Vector3(70, 0, 10)));
  Step(30);
  a->isStopped = true;
  // Gives the agent time to brake before p is taken, so that the check below measures holding
  // still and not slowing down.
  Step(10);
  const Vector3 p = a->transform()->position();
  const float left = a->remainingDistance();
  Step(30);
  EXPECT_LE(Flat(a->transform()->position(), p), 0.01f);
  EXPECT_TRUE(a->hasPath());
  a->isStopped = false;
  Step(30);
  EXPECT_LT(a->remainingDistance(), left - 1);
}

TEST_F(NavMeshAgentTest, QueriesOnTheMesh) {
  UseMesh(Hills::Input());
  NavMeshHit hit;
  // The last argument limits how far away the mesh may be. The ground here is about 6.2 m below
  // the point, so 10 finds it and 2 does not.
  ASSERT_TRUE(NavMesh::SamplePosition(Vector3(30, 0, 30), hit, 10));
  EXPECT_NEAR(hit.position.y, Hills::Height(30, 30), 0.35f);
  EXPECT_LE(Flat(hit.position, Vector3(30, 0, 30)), 0.01f);
  EXPECT_FALSE(NavMesh::SamplePosition(Vector3(30, 0, 30), hit, 2));  // 6 m above
  EXPECT_FALSE(NavMesh::SamplePosition(Vector3(300, -6, 30), hit, 10));

  NavMeshBuildInput in = Hills::Input();
  in.AddObstacle(Vector3(40, -6, 40), Vector3(4, 6, 30));
  UseMesh(in);
  // True means the line was blocked, and hit holds the place. The wall is 4 m wide around x = 40,
  // so its face is at 38, and the agent's radius moves the stop back to about 37.5.
  EXPECT_TRUE(NavMesh::Raycast(Vector3(30, -6, 40), Vector3(50, -6, 40), hit));
  EXPECT_NEAR(hit.position.x, 37.5f, 0.6f);
  EXPECT_FALSE(NavMesh::Raycast(Vector3(30, -6, 10), Vector3(50, -6, 10), hit));
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath(Vector3(30, -6, 40), Vector3(50, -6, 40), path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  EXPECT_GE(path.corners.size(), 3u);  // around the wall
  // The wall runs from z = 25 to 55, so either way round leads 15 m aside and back: about 2 *
  // sqrt(10 * 10 + 15 * 15) = 36 m instead of 20.
  EXPECT_GT(path.Length(), 30);
}

TEST_F(NavMeshAgentTest, NoMeshMeansNoPlacement) {
  NavMeshAgent* a = Agent(Vector3(10, -6, 10));
  EXPECT_FALSE(a->isOnNavMesh());
  Step();
  NavMeshPath path;
  EXPECT_FALSE(NavMesh::CalculatePath(Vector3(10, -6, 10), Vector3(20, -6, 20), path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
  // The mesh arriving places the waiting agent.
  UseMesh(Hills::Input());
  // There is no Step after UseMesh, so placement must not wait for a frame.
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_TRUE(a->SetDestination(Vector3(20, 0, 20)));
}

TEST(NavMeshBuildTest, BadInputIsAnError) {
  // Build reports failure in its result, with empty data and a filled error, so callers must test
  // data before using it.
  EXPECT_FALSE(NavMeshData::Build({}, {}).data);
  EXPECT_FALSE(NavMeshData::Build({}, {}).error.empty());
  NavMeshBuildInput steep;
  // A vertical wall only: nothing walkable.
  steep.AddTriangles({{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}}, {0, 1, 2, 0, 2, 3});
  const auto r = NavMeshData::Build(steep, {});
  EXPECT_FALSE(r.data);
  EXPECT_NE(r.error.find("walkable"), std::string::npos) << r.error;
  NavMeshBuildSettings bad;
  // The ground is the same that other tests build successfully, so only the cell size can cause
  // this failure.
  bad.cellSize = 0;
  EXPECT_FALSE(NavMeshData::Build(Hills::Input(), bad).data);
}

}  // namespace
