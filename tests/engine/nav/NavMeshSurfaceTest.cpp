/*
 * Checks how a registered scene gets its navigation mesh: built once, kept in the shared cache and
 * found there by later loads. A scene is registered with one callback that fills it and another
 * that supplies the build input. A load is then started and stepped until the mesh is in
 * NavMeshWorld and the scene's objects have started. The tests judge the result by the cache's
 * build and hit counts, the mesh pointer and the captured log, so the cache has to be cleared
 * before a test begins.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "NavFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshSurface.h"

using namespace engine;

namespace {

// Sets a destination in Start, as the animals do on their first frame.
class WalkOnStart : public MonoBehaviour {
 public:
  // Needs an agent on the same object, since the result of GetComponent is used unchecked.
  void Start() override { accepted = GetComponent<NavMeshAgent>()->SetDestination(Vector3(60, 0, 60)); }
  bool accepted = false;
};

class NavMeshSurfaceTest : public NavTest {
 protected:
  void SetUp() override {
    NavTest::SetUp();
    // Without this, meshes and counts from an earlier test would carry over and the exact build
    // counts below would be off.
    NavMeshCache::Global().Clear();
  }
  void RegisterHills(const std::string& name) {
    NavMeshSurface::RegisterScene(
        name,
        [](Scene&) {
          GameObject* go = GameObject::Create("animal");
          go->transform()->SetPosition(Vector3(10, -6, 10));
          go->AddComponent<NavMeshAgent>();
          go->AddComponent<WalkOnStart>();
        },
        [this] {
          ++sourceCalls;
          return Hills::Input();
        });
  }
  // Loads in the background and steps until the scene is active (the worker runs in real time).
  void LoadAsync(const std::string& name) {
    AsyncOperation* op = SceneManager::LoadSceneAsync(name);
    ASSERT_NE(op, nullptr);
    // A wall-clock limit, not a step count, so that a stuck load fails after 20 s instead of
    // hanging the run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!op->isDone() && std::chrono::steady_clock::now() < deadline) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(op->isDone());
  }
  std::atomic<int> sourceCalls{0};
};

TEST_F(NavMeshSurfaceTest, BackgroundLoadBuildsOnceAndReloadsFromTheCache) {
  RegisterHills("hills");
  SceneManager::RegisterScene("empty", [](Scene&) {});

  LoadAsync("hills");
  NavMeshWorld& world = NavMeshWorld::Get();
  ASSERT_TRUE(world.navMesh());
  // Kept just to compare addresses after the reload.
  const NavMeshData* first = world.navMesh().get();
  EXPECT_EQ(NavMeshCache::Global().buildCount(), 1);
  // The scene's agent was placed before its Start and its destination was accepted.
  GameObject* animal = GameObject::Find("animal");
  ASSERT_NE(animal, nullptr);
  EXPECT_TRUE(animal->GetComponent<WalkOnStart>()->accepted);
  EXPECT_TRUE(animal->GetComponent<NavMeshAgent>()->isOnNavMesh());
  Step(5);
  EXPECT_TRUE(animal->GetComponent<NavMeshAgent>()->hasPath());

  LoadAsync("empty");
  EXPECT_FALSE(world.navMesh()) << "the old scene's mesh outlived it";

  LoadAsync("hills");
  // Still 1, so the reload built nothing; the equal address below shows it got the very same mesh.
  EXPECT_EQ(NavMeshCache::Global().buildCount(), 1);
  EXPECT_GE(NavMeshCache::Global().hitCount(), 1);
  EXPECT_EQ(world.navMesh().get(), first);
  EXPECT_TRUE(GameObject::Find("animal")->GetComponent<WalkOnStart>()->accepted);
}

TEST_F(NavMeshSurfaceTest, ImmediateLoadBuildsOnTheMainThreadWithAWarning) {
  RegisterHills("hills_now");
  SceneManager::LoadScene("hills_now");
  Step();
  ASSERT_TRUE(NavMeshWorld::Get().navMesh());
  EXPECT_TRUE(Logged("on the main thread"));
  EXPECT_EQ(NavMeshCache::Global().buildCount(), 1);
  // The next load finds it cached.
  logLines.clear();
  SceneManager::LoadScene("hills_now");
  Step();
  EXPECT_EQ(NavMeshCache::Global().buildCount(), 1);
  EXPECT_FALSE(Logged("on the main thread"));
}

TEST_F(NavMeshSurfaceTest, ChangedInputRebuilds) {
  NavMeshBuildInput in = Hills::Input();
  // The key stays "s" throughout, so the name alone must not decide a hit. a builds (1), b reuses
  // it, c builds because of the obstacle (2) and d because of the wider radius (3).
  auto a = NavMeshCache::Global().GetOrBuild("s", in, {});
  auto b = NavMeshCache::Global().GetOrBuild("s", in, {});
  ASSERT_TRUE(a.data);
  EXPECT_EQ(a.data, b.data);
  in.AddObstacle(Vector3(40, -6, 40), Vector3(4, 4, 4));
  auto c = NavMeshCache::Global().GetOrBuild("s", in, {});
  ASSERT_TRUE(c.data);
  EXPECT_NE(c.data, a.data);
  NavMeshBuildSettings wider;
  wider.agentRadius = 1;
  auto d = NavMeshCache::Global().GetOrBuild("s", in, wider);
  EXPECT_NE(d.data, c.data);
  EXPECT_EQ(NavMeshCache::Global().buildCount(), 3);
  // Two threads asking at once build once.
  NavMeshCache::Global().Clear();
  std::shared_ptr<const NavMeshData> r1, r2;
  // Each thread writes its own pointer and both are joined before the comparison, so the test
  // needs no lock.
  std::thread t1([&] { r1 = NavMeshCache::Global().GetOrBuild("t", in, {}).data; });
  std::thread t2([&] { r2 = NavMeshCache::Global().GetOrBuild("t", in, {}).data; });
  t1.join();
  t2.join();
  EXPECT_EQ(r1, r2);
  EXPECT_EQ(NavMeshCache::Global().buildCount(), 1);
}

}  // namespace
