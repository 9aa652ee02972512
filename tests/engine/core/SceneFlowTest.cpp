/*
 * Checks when scene loads take effect and in which order, what survives them, and how failures in
 * listeners, preparations and callbacks are contained. The fixture registers scenes A, B and C,
 * whose builders create a root object named after the scene, so a test can see which scene was
 * really built. A test asks for a load, steps frames, then reads the active scene, the live
 * objects and the recorded probe calls. Loads are only requested at the call and happen in later
 * frames, hence the Step before the checks.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "CoreTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/time/Recording.h"
#include "engine/time/Time.h"

using namespace engine;
using coretest::Calls;
using coretest::Probe;

namespace {

class SceneFlowTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    for (const char* name : {"A", "B", "C"}) {
      // The lambda outlives the loop, so it copies the pointer name; that stays valid because it
      // points to a string literal.
      SceneManager::RegisterScene(name, [name](Scene&) { GameObject::Create(std::string("root") + name); });
    }
  }
  [[nodiscard]] static std::string Active() { return SceneManager::GetActiveScene()->name(); }
};

TEST_F(SceneFlowTest, DontDestroyOnLoadOfAChildKeepsItsWholeRoot) {
  GameObject* root = GameObject::Create("keepRoot");
  GameObject* child = GameObject::Create("keepChild", root->transform());
  Probe* probe = Spawn("probe", child->transform());
  GameObject* other = GameObject::Create("other");
  Object::DontDestroyOnLoad(child);
  // Handles turn false once their object is destroyed, so they can be tested after the load, when
  // a raw pointer to other would dangle.
  Handle<GameObject> rootH(root), childH(child), otherH(other);
  EXPECT_EQ(root->scene(), &engine().dontDestroyScene());
  EXPECT_EQ(child->parent(), root) << "the child stays where it was";
  SceneManager::LoadScene("A");
  Step();
  EXPECT_TRUE(rootH && childH);
  EXPECT_FALSE(otherH);
  EXPECT_EQ(Count("probe.OnDestroy"), 0);
  EXPECT_EQ(GameObject::Find("keepRoot/keepChild/probe"), probe->gameObject());
  // A component works the same way, and a second call changes nothing.
  Probe* other2 = Spawn("p2");
  Object::DontDestroyOnLoad(other2);
  Object::DontDestroyOnLoad(other2->gameObject());
  // The two roots are keepRoot and p2's object; the repeated call for p2 added no third.
  EXPECT_EQ(engine().dontDestroyScene().rootCount(), 2);
  SceneManager::LoadScene("B");
  Step();
  EXPECT_EQ(Count("p2.OnDestroy"), 0);
}

TEST_F(SceneFlowTest, LoadSceneFromUpdateHappensAtTheStartOfTheNextFrame) {
  int updates = 0;
  Probe* p = Spawn("p", nullptr, [&](Probe& self) {
    self.onUpdate = [&](Probe&) {
      // The counter makes the request once only; it also shows below that the old probe had no
      // second Update.
      if (++updates == 1) SceneManager::LoadScene("A");
    };
  });
  Handle<Probe> h(p);
  Step();
  EXPECT_EQ(Active(), "Untitled");
  EXPECT_TRUE(h) << "the rest of the frame still runs with the old scene";
  EXPECT_EQ(Count("p.LateUpdate"), 1);
  Step();
  EXPECT_EQ(Active(), "A");
  EXPECT_FALSE(h);
  EXPECT_EQ(updates, 1) << "destroyed before the second frame's Update";
  EXPECT_NE(GameObject::Find("rootA"), nullptr);
}

TEST_F(SceneFlowTest, SceneLoadedListenersRunOncePerLoadAndSurviveEachOther) {
  Calls heard;
  // Declared ahead of the lambda, which captures it by reference and reads the id when it runs, by
  // then assigned. A copy would still be 0 and remove nothing.
  int selfRemovingId = 0;
  selfRemovingId = SceneManager::AddSceneLoaded([&](Scene& s, LoadSceneMode) {
    heard.push_back("once:" + s.name());
    SceneManager::RemoveSceneLoaded(selfRemovingId);
  });
  // Sits between the other two listeners, so steady is heard only if the exception does not stop
  // the rest of the round.
  SceneManager::AddSceneLoaded([&](Scene&, LoadSceneMode) { throw std::runtime_error("listener broke"); });
  const int steady = SceneManager::AddSceneLoaded([&](Scene& s, LoadSceneMode mode) {
    heard.push_back("steady:" + s.name());
    EXPECT_EQ(mode, LoadSceneMode::Single);
    EXPECT_NE(GameObject::Find("root" + s.name()), nullptr) << "the scene's objects exist already";
  });
  SceneManager::LoadScene("A");
  Step();
  SceneManager::LoadScene("B");
  Step();
  SceneManager::RemoveSceneLoaded(steady);
  SceneManager::LoadScene("C");
  Step();
  // Loading A calls both recording listeners, B only steady since the first removed itself, and C
  // neither, as steady was removed before it.
  EXPECT_EQ(heard, (Calls{"once:A", "steady:A", "steady:B"}));
  EXPECT_TRUE(Logged("listener broke"));
  EXPECT_EQ(Active(), "C");
}

TEST_F(SceneFlowTest, LoadSceneAfterAPendingAsyncLoadWinsInRequestOrder) {
  AsyncOperation* op = SceneManager::LoadSceneAsync("A");
  ASSERT_NE(op, nullptr);
  SceneManager::LoadScene("B");
  Step(4);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(Active(), "B") << "the later request is the one that stays";
  // A was activated first and then replaced by B in a single load, so its root is gone again
  // although its operation counts as done.
  EXPECT_EQ(GameObject::Find("rootA"), nullptr);
  EXPECT_NE(GameObject::Find("rootB"), nullptr);
}

// The mirror case of the test above: with the requests swapped, A is the later one and stays
// active.
TEST_F(SceneFlowTest, AsyncLoadAfterALoadSceneComesSecond) {
  SceneManager::LoadScene("B");
  AsyncOperation* op = SceneManager::LoadSceneAsync("A");
  ASSERT_NE(op, nullptr);
  Step(4);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(Active(), "A");
}

TEST_F(SceneFlowTest, LoadSceneWaitsForAHeldAsyncLoadAskedBeforeIt) {
  AsyncOperation* op = SceneManager::LoadSceneAsync("A");
  // Set before the first Step, so the load can never activate in between. While held, progress
  // rests at 0.9 and isDone stays false.
  op->allowSceneActivation = false;
  SceneManager::LoadScene("B");
  Step(5);
  EXPECT_EQ(Active(), "Untitled") << "loads run in request order; the first one is held";
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  op->allowSceneActivation = true;
  Step(3);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(Active(), "B");
}

TEST_F(SceneFlowTest, AsyncLoadsActivateInRequestOrder) {
  AsyncOperation* first = SceneManager::LoadSceneAsync("A");
  AsyncOperation* second = SceneManager::LoadSceneAsync("B");
  first->allowSceneActivation = false;
  Step(4);
  // B has no hold of its own; it waits only because A, asked for earlier, has not been let
  // through.
  EXPECT_FALSE(second->isDone()) << "a later load does not overtake a held one";
  EXPECT_EQ(Active(), "Untitled");
  first->allowSceneActivation = true;
  Step(4);
  EXPECT_TRUE(first->isDone());
  EXPECT_TRUE(second->isDone());
  EXPECT_EQ(Active(), "B");
}

TEST_F(SceneFlowTest, FailingPreparationOrCompletionCallbackIsLoggedAndTheLoadFinishes) {
  SceneManager::RegisterScene(
      "Fragile", [](Scene&) { GameObject::Create("fragileRoot"); },
      [] { throw std::runtime_error("navmesh bake failed"); });
  AsyncOperation* op = SceneManager::LoadSceneAsync("Fragile");
  ASSERT_NE(op, nullptr);
  // Runs when the load completes. Its exception must not reach the frame loop, nor keep isDone
  // from turning true.
  op->completed = [](AsyncOperation&) { throw std::runtime_error("callback broke"); };
  // The preparation runs on a worker thread in real time.
  for (int i = 0; i < 5000 && !op->isDone(); ++i) {
    Step();
    // Gives the worker real time to run. At 5000 rounds of at least 1 ms each, a load that never
    // finishes fails the check below after some seconds rather than hanging.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(op->isDone());
  EXPECT_NE(GameObject::Find("fragileRoot"), nullptr);
  EXPECT_TRUE(Logged("navmesh bake failed"));
  EXPECT_TRUE(Logged("callback broke"));
  Step();  // the frame loop goes on
}

// With a hand-over delay (headless runs) a preparation is taken a fixed number of frames after the
// load was asked for: a slow worker is waited for and a fast one held back, so both activate at
// the same frame.
TEST_F(SceneFlowTest, AHandOverDelayActivatesAtTheSameFrameHoweverFastThePreparation) {
  struct DelayFor final {
    DelayFor() { Recording::SetHandOverDelay(6); }
    ~DelayFor() { Recording::SetHandOverDelay(6); }
  } delay;
  struct Case {
    const char* scene;
    int sleepMs;
  };
  std::vector<int> offsets;
  for (const Case& c : {Case{"Quick", 0}, Case{"Slow", 150}}) {
    // A plain copy for the preparation to capture by value, so the worker thread holds no
    // reference to the loop variable.
    const int ms = c.sleepMs;
    SceneManager::RegisterScene(
        c.scene, [](Scene&) {}, [ms] { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); });
    // Offsets are counted from the frame of the request, so the two cases compare although they
    // start at different frame numbers.
    const int asked = Time::frameCount();
    AsyncOperation* op = SceneManager::LoadSceneAsync(c.scene);
    ASSERT_NE(op, nullptr);
    if (ms == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));  // long done before it is due
    int frames = 0;
    // The limit of 100 frames ends the loop if the scene never activates; the check after it then
    // reports the failure.
    while (Active() != c.scene && frames < 100) {
      Step();
      ++frames;
    }
    EXPECT_EQ(Active(), c.scene);
    offsets.push_back(Time::frameCount() - asked);
  }
  ASSERT_EQ(offsets.size(), 2u);
  EXPECT_EQ(offsets[0], offsets[1]);
  // Equal offsets alone could also come from both activating early; this rules out a hand-over
  // before the sixth frame.
  EXPECT_GE(offsets[0], 6);
}

}  // namespace
