#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/FindObjects.h"
#include "engine/core/SceneManager.h"
#include "engine/routine/Waits.h"

using namespace engine;
using coretest::Calls;
using coretest::Probe;

namespace {

// A second script type, so a lookup by type can tell a dying component from its replacement.
class Replacement final : public MonoBehaviour {};

class DestroyedThisFrameTest : public coretest::CoreTest {};

// Objects and components marked by Destroy are still there for every query until the flush at the
// end of the frame; only then do they go.
TEST_F(DestroyedThisFrameTest, AMarkedObjectIsFoundByEveryQueryUntilTheFlush) {
  Probe* root = Spawn("Root");
  root->gameObject()->SetTag("Player");
  Probe* child = Spawn("Child", root->transform());
  Step();
  Object::Destroy(root->gameObject());
  ASSERT_TRUE(root->IsMarkedForDestroy());

  EXPECT_EQ(GameObject::Find("Root"), root->gameObject());
  EXPECT_EQ(GameObject::Find("Child"), child->gameObject());
  EXPECT_EQ(GameObject::Find("/Root/Child"), child->gameObject());
  EXPECT_EQ(GameObject::Find("Root/Child"), child->gameObject());
  EXPECT_EQ(root->transform()->Find("Child"), child->transform());
  EXPECT_EQ(GameObject::FindWithTag("Player"), root->gameObject());
  EXPECT_EQ(root->GetComponent<Probe>(), root);
  EXPECT_EQ(root->gameObject()->GetComponents<Probe>().size(), 1u);
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), root);
  EXPECT_EQ(root->gameObject()->GetComponentsInChildren<Probe>().size(), 2u);
  EXPECT_EQ(child->GetComponentInParent<Probe>(), child);
  EXPECT_EQ(FindObjectsOfType<Probe>().size(), 2u);
  EXPECT_EQ(FindObjectOfType<Probe>(), root);
  EXPECT_EQ(SceneManager::GetActiveScene()->GetRootGameObjects().size(), 1u);

  Step();
  EXPECT_EQ(GameObject::Find("Root"), nullptr);
  EXPECT_EQ(GameObject::Find("Child"), nullptr);
  EXPECT_TRUE(FindObjectsOfType<Probe>().empty());
  EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 0);
}

TEST_F(DestroyedThisFrameTest, AComponentSwappedInOneFrameIsSeenBesideItsReplacementUntilTheFlush) {
  // The spawner's pattern: remove the script a prefab came with and add another in the same frame.
  Probe* old = Spawn("Animal");
  GameObject* go = old->gameObject();
  Object::Destroy(old);
  auto* fresh = go->AddComponent<Replacement>();
  EXPECT_EQ(go->GetComponent<Probe>(), old) << "still there this frame";
  EXPECT_EQ(go->GetComponent<Replacement>(), fresh);
  EXPECT_EQ(go->GetComponents<MonoBehaviour>().size(), 2u);
  Step();
  EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(go->GetComponents<MonoBehaviour>(), (std::vector<MonoBehaviour*>{fresh}));
  EXPECT_EQ(Count("Animal.OnDestroy"), 1);
}

TEST_F(DestroyedThisFrameTest, ARoutineStartedOnAMarkedObjectRunsUntilTheFlushThenStops) {
  Probe* p = Spawn("p");
  Step();
  Object::Destroy(p->gameObject());
  int steps = 0;
  auto routine = [](int& n) -> Routine {
    for (;;) {
      ++n;
      co_await NextFrame();
    }
  };
  Coroutine c = p->StartCoroutine(routine(steps));
  EXPECT_TRUE(engine().routines().IsRunning(c)) << "not refused";
  EXPECT_TRUE(errorLines.empty());
  EXPECT_EQ(steps, 1);
  Step();
  EXPECT_EQ(steps, 2) << "resumed in the routine phase, before the flush";
  EXPECT_FALSE(engine().routines().IsRunning(c)) << "stopped with its object";
  Step(2);
  EXPECT_EQ(steps, 2);
}

TEST_F(DestroyedThisFrameTest, ARoutineStartedFromOnDestroyIsRefused) {
  int steps = 0;
  auto routine = [](int& n) -> Routine {
    for (;;) {
      ++n;
      co_await NextFrame();
    }
  };
  Spawn("p", nullptr, [&](Probe& p) {
    p.onDestroy = [&](Probe& self) { self.StartCoroutine(routine(steps)); };
  });
  Step();
  Object::Destroy(GameObject::Find("p"));
  Step(3);
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(engine().routines().Count(), 0u);
}

TEST_F(DestroyedThisFrameTest, DestroyImmediateStillRemovesAtOnce) {
  Probe* p = Spawn("p");
  Probe* q = Spawn("q");
  Object::DestroyImmediate(p->gameObject());
  EXPECT_EQ(GameObject::Find("p"), nullptr);
  EXPECT_EQ(FindObjectsOfType<Probe>(), (std::vector<Probe*>{q}));
  Object::DestroyImmediate(q);
  EXPECT_EQ(GameObject::Find("q")->GetComponent<Probe>(), nullptr);
}

}  // namespace

namespace {

class MarkedTreeMoveTest : public coretest::CoreTest {};

// Destroy takes the hierarchy as it stands at the flush: a child moved out of a marked parent in
// the same frame lives on (and can be destroyed later); one moved under it goes with it.
TEST_F(MarkedTreeMoveTest, AChildMovedOutOfAMarkedParentLivesOnAndOneMovedInGoesWithIt) {
  Probe* parent = Spawn("parent");
  Probe* leaver = Spawn("leaver", parent->transform());
  Probe* grandchild = Spawn("grandchild", leaver->transform());
  Probe* doomed = Spawn("doomed", leaver->transform());
  Probe* joiner = Spawn("joiner");
  Handle<Probe> ph(parent), lh(leaver), gh(grandchild), dh(doomed), jh(joiner);
  Step();
  Object::Destroy(doomed->gameObject());  // asked for itself: stays asked for
  Object::Destroy(parent->gameObject());
  leaver->transform()->SetParent(nullptr);
  joiner->transform()->SetParent(parent->transform());
  EXPECT_FALSE(leaver->IsMarkedForDestroy());
  EXPECT_FALSE(grandchild->IsMarkedForDestroy());
  EXPECT_TRUE(doomed->IsMarkedForDestroy());
  EXPECT_TRUE(joiner->IsMarkedForDestroy());
  journal.clear();
  Step();
  EXPECT_FALSE(ph);
  EXPECT_FALSE(jh);
  EXPECT_FALSE(dh);
  ASSERT_TRUE(lh);
  ASSERT_TRUE(gh);
  EXPECT_EQ(Of("leaver"), (Calls{"Update", "LateUpdate"}));
  EXPECT_EQ(Of("grandchild"), (Calls{"Update", "LateUpdate"}));
  EXPECT_EQ(Count("joiner.OnDestroy"), 1);
  Object::Destroy(leaver->gameObject());
  Step();
  EXPECT_FALSE(lh) << "a later Destroy still works";
  EXPECT_FALSE(gh);
}

}  // namespace
