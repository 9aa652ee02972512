/*
 * Exercises object lifecycles where a callback changes the very thing being processed: it
 * deactivates, adds, destroys or instantiates objects while the engine is waking, updating or
 * flushing them. Probes write "id.Call" entries to the fixture's journal; Of gives one id's calls
 * in order and Count the number of one exact entry. The tests set hooks on probes, drive frames
 * with Step and compare the journal, clearing it first where only the later calls matter. Handles
 * stand in for pointers wherever the target may already be gone.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/routine/Waits.h"

using namespace engine;
using coretest::Calls;
using coretest::Probe;

namespace {

class LifecycleEdgeTest : public coretest::CoreTest {};

TEST_F(LifecycleEdgeTest, SetActiveFalseInAwakeStopsTheRestOfTheObjectsLifecycle) {
  GameObject* go = nullptr;
  {
    // Holds back Awake until the block ends, so both probes have their ids and a has its hook
    // before the first callback runs.
    LifecycleHold hold;
    go = GameObject::Create("go");
    auto* a = go->AddComponent<Probe>();
    a->id = "a";
    a->onAwake = [](Probe& p) { p.gameObject()->SetActive(false); };
    go->AddComponent<Probe>()->id = "b";
  }
  EXPECT_EQ(journal, (Calls{"a.Awake"})) << "no OnEnable, and b never wakes on an inactive object";
  Step(2);
  EXPECT_EQ(journal.size(), 1u);
  journal.clear();
  // Awake already ran on a, so a gets only OnEnable, while b now receives the Awake it missed and
  // then its OnEnable.
  go->SetActive(true);
  EXPECT_EQ(journal, (Calls{"a.OnEnable", "b.Awake", "b.OnEnable"}));
  journal.clear();
  Step();
  EXPECT_EQ(Of("a"), (Calls{"Start", "Update", "LateUpdate"}));
  EXPECT_EQ(Of("b"), (Calls{"Start", "Update", "LateUpdate"}));
}

// A probe adds a new one from one of its calls; the newcomer must get Awake and OnEnable at once,
// Start before its first Update, and nothing of a phase that was already running.
struct AddCase {
  // Selects the hook that adds the newcomer and also becomes the name of the test case.
  const char* phase;
  Calls newcomerFirstFrame;   // the frame (or the setup) in which it is added
  Calls newcomerSecondFrame;  // the next frame
};

class AddComponentDuring : public coretest::CoreTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddComponentDuring, NewcomerFollowsTheLifecycle) {
  const std::string phase = GetParam().phase;
  bool added = false;
  // The Update and LateUpdate hooks fire again in the second frame; the flag keeps them from
  // adding another probe, which would mix its calls with those of the first newcomer.
  Probe::Hook add = [&added](Probe& p) {
    if (added) return;
    added = true;
    auto* n = p.gameObject()->AddComponent<Probe>();
    // Awake already ran inside AddComponent; the id is set afterwards, so its first calls show "?".
    n->id = "n";
  };
  // The setup callback has to run before Awake, or the hook for the "Awake" case would be set too
  // late to fire.
  auto* a = Spawn("a", nullptr, [&](Probe& p) {
    if (phase == "Awake") p.onAwake = add;
    if (phase == "Start") p.onStart = add;
    if (phase == "Update") p.onUpdate = add;
    if (phase == "LateUpdate") p.onLateUpdate = add;
  });
  (void)a;
  // In the "Awake" case the newcomer was already added inside Spawn, so its first list covers the
  // setup alone and is empty. The other phases need one frame to reach their hook.
  if (phase != "Awake") Step();
  ASSERT_TRUE(added);
  EXPECT_EQ(Count("?.Awake"), 1);
  EXPECT_EQ(Count("?.OnEnable"), 1);
  EXPECT_EQ(Of("n"), GetParam().newcomerFirstFrame);
  journal.clear();
  Step();
  EXPECT_EQ(Of("n"), GetParam().newcomerSecondFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Phases, AddComponentDuring,
    ::testing::Values(AddCase{"Awake", {}, {"Start", "Update", "LateUpdate"}},
                      // Start of a newcomer made in Start runs in the same round of Starts.
                      AddCase{"Start", {"Start", "Update", "LateUpdate"}, {"Update", "LateUpdate"}},
                      AddCase{"Update", {}, {"Start", "Update", "LateUpdate"}},
                      AddCase{"LateUpdate", {}, {"Start", "Update", "LateUpdate"}}),
    [](const auto& info) { return std::string(info.param.phase); });

// Destroy(gameObject) from inside each call: the object goes at the end of that frame, OnDestroy
// comes exactly once, and no Update or LateUpdate runs once it is marked.
class DestroyInside : public coretest::CoreTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DestroyInside, ObjectGoesOnceAtTheEndOfTheFrame) {
  const std::string phase = GetParam();
  Probe::Hook destroy = [](Probe& p) { Object::Destroy(p.gameObject()); };
  Probe* a = Spawn("a", nullptr, [&](Probe& p) {
    if (phase == "Awake") p.onAwake = destroy;
    if (phase == "OnEnable") p.onEnable = destroy;
    if (phase == "Start") p.onStart = destroy;
    if (phase == "Update") p.onUpdate = destroy;
    if (phase == "OnDisable") p.onDisable = destroy;
  });
  // For "Awake" and "OnEnable" the object is already marked here, but it stays alive until the
  // flush, so taking a handle still works.
  Handle<Probe> h(a);
  if (phase == "OnDisable") a->gameObject()->SetActive(false);
  Step();
  EXPECT_FALSE(h);
  const Calls calls = Of("a");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "OnDestroy"), 1);
  // Only an upper bound, so a case in which the probe was not enabled would pass as well.
  EXPECT_LE(std::count(calls.begin(), calls.end(), "OnDisable"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "LateUpdate"), 0);
  // In the "Update" case the call that marks the object is itself an Update, so that case must
  // have one.
  if (phase != "Update") {
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Update"), 0);
  }
  EXPECT_EQ(calls.back(), "OnDestroy");
  journal.clear();
  Step(2);
  EXPECT_TRUE(journal.empty());
}

INSTANTIATE_TEST_SUITE_P(Calls, DestroyInside,
                         ::testing::Values("Awake", "OnEnable", "Start", "Update", "OnDisable"));

TEST_F(LifecycleEdgeTest, DestroyFromOnDestroyGoesInTheSameFlush) {
  Probe* other = Spawn("other");
  Handle<Probe> otherH(other);
  Probe* a = Spawn("a", nullptr, [&](Probe& p) {
    // The handle is resolved when the hook runs, so a target that is already gone becomes a null
    // argument and not a dangling pointer.
    p.onDestroy = [otherH](Probe&) { Object::Destroy(otherH.Get() ? otherH->gameObject() : nullptr); };
  });
  Step();
  // Marks only a. The other object is marked by a's OnDestroy while the flush is running, so the
  // flush must also take entries added during its own work.
  Object::Destroy(a->gameObject());
  Step();
  EXPECT_FALSE(otherH) << "destroyed in the same end-of-frame flush";
  EXPECT_EQ(Count("other.OnDestroy"), 1);
}

TEST_F(LifecycleEdgeTest, ParentAndChildDestroyedInTheSameFrameInEitherOrder) {
  for (bool childFirst : {true, false}) {
    // Both rounds use the same ids, so leftover entries would double the counts of the second
    // round.
    journal.clear();
    Probe* parent = Spawn("p");
    Probe* child = Spawn("c", parent->transform());
    Spawn("g", child->transform());
    Step();
    Handle<GameObject> ph(parent->gameObject()), ch(child->gameObject());
    // The child is reached twice, by its own mark and as part of the parent's subtree, yet its
    // callbacks may run only once whichever mark came first.
    if (childFirst) Object::Destroy(child->gameObject());
    Object::Destroy(parent->gameObject());
    if (!childFirst) Object::Destroy(child->gameObject());
    Step();
    EXPECT_FALSE(ph);
    EXPECT_FALSE(ch);
    for (const char* id : {"p", "c", "g"}) {
      EXPECT_EQ(Count(std::string(id) + ".OnDestroy"), 1)
          << id << (childFirst ? " child first" : " parent first");
      EXPECT_EQ(Count(std::string(id) + ".OnDisable"), 1) << id;
    }
  }
  EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 0);
}

TEST_F(LifecycleEdgeTest, DestroyImmediateDuringUpdateKeepsTheBehaviourListSound) {
  // a destroys b (later in the list) and then itself, as the last thing its Update does.
  Probe* b = nullptr;
  // Filled in after b is spawned. a must be spawned first to update before b, so its hook captures
  // this handle by reference and reads it later.
  Handle<Probe> bh;
  Probe* a = Spawn("a", nullptr, [&](Probe& p) {
    p.onUpdate = [&](Probe& self) {
      Object::DestroyImmediate(bh.Get() ? bh->gameObject() : nullptr);
      Object::DestroyImmediate(self.gameObject());
    };
  });
  b = Spawn("b");
  bh = Handle<Probe>(b);
  Spawn("c");
  Handle<Probe> ah(a);
  Step();
  EXPECT_FALSE(ah);
  EXPECT_FALSE(bh);
  EXPECT_EQ(Count("b.Update"), 0) << "destroyed before its turn";
  EXPECT_EQ(Count("c.Update"), 1);
  EXPECT_EQ(Count("a.OnDestroy"), 1);
  EXPECT_EQ(Count("b.OnDestroy"), 1);
  // The list still works: old members update, new ones join.
  Spawn("d");
  journal.clear();
  Step(2);
  EXPECT_EQ(Of("c"), (Calls{"Update", "LateUpdate", "Update", "LateUpdate"}));
  EXPECT_EQ(Of("d"), (Calls{"Start", "Update", "LateUpdate", "Update", "LateUpdate"}));
}

TEST_F(LifecycleEdgeTest, ObjectCreatedDuringUpdateStartsNextFrame) {
  bool made = false;
  Spawn("a", nullptr, [&](Probe& p) {
    p.onUpdate = [&](Probe&) {
      // Without the guard the second frame would make another "n", whose Awake and OnEnable would
      // land in the list compared below.
      if (made) return;
      made = true;
      Spawn("n");
    };
  });
  Step();
  EXPECT_EQ(Of("n"), (Calls{"Awake", "OnEnable"}));
  journal.clear();
  Step();
  EXPECT_EQ(Of("n"), (Calls{"Start", "Update", "LateUpdate"}));
}

TEST_F(LifecycleEdgeTest, DisabledBehaviourGetsNoFrameCalls) {
  Probe* a = Spawn("a");
  Step();
  a->SetEnabled(false);
  journal.clear();
  Step(10);  // several fixed steps too
  EXPECT_EQ(journal, (Calls{})) << "OnDisable came at SetEnabled; nothing after";
  a->SetEnabled(true);
  Step();
  EXPECT_EQ(Count("a.Update"), 1);
  EXPECT_EQ(Count("a.Start"), 0) << "Start ran once, before";
}

TEST_F(LifecycleEdgeTest, OnDestroyOnlyWhenAwakeRan) {
  GameObject* sleeper = GameObject::Create("sleeper");
  sleeper->SetActive(false);
  // Added to an inactive object, so Awake is withheld, and without an Awake there is no OnDestroy
  // either.
  sleeper->AddComponent<Probe>()->id = "s";
  Probe* awake = Spawn("w");
  // Deactivating already delivers OnDisable, so the later destroy adds OnDestroy alone and no
  // second OnDisable.
  awake->gameObject()->SetActive(false);
  Object::Destroy(sleeper);
  Object::Destroy(awake->gameObject());
  Step();
  EXPECT_EQ(Of("s"), (Calls{}));
  EXPECT_EQ(Of("w"), (Calls{"Awake", "OnEnable", "OnDisable", "OnDestroy"}));
}

TEST_F(LifecycleEdgeTest, SceneLoadWakesNestedAndInstantiatedObjectsBeforeAnyStart) {
  Resources::RegisterPrefab("Tests/LifecycleEdge/Spark", [] {
    auto root = GameObject::CreateTemplate("Spark");
    root->AddComponent<Probe>()->id = "spark";
    GameObject::Create("SparkChild", root->transform())->AddComponent<Probe>()->id = "sparkChild";
    return root;
  });
  SceneManager::RegisterScene("Nest", [](Scene&) {
    auto* p = GameObject::Create("P")->AddComponent<Probe>();
    p->id = "P";
    // Instantiates while the scene's own objects are still being woken, so the clones must get
    // their Awake before Start runs on anything.
    p->onAwake = [](Probe&) { Object::Instantiate(Resources::LoadPrefab("Tests/LifecycleEdge/Spark")); };
    auto* c = GameObject::Create("C", p->transform())->AddComponent<Probe>();
    c->id = "C";
    GameObject::Create("G", c->transform())->AddComponent<Probe>()->id = "G";
  });
  SceneManager::LoadScene("Nest");
  Step();
  int lastAwake = -1;
  // Begins one past the last index, meaning no Start found. A journal without any Start would pass
  // the order check, so the counts below rule that out.
  int firstStart = static_cast<int>(journal.size());
  for (int i = 0; i < static_cast<int>(journal.size()); ++i) {
    if (journal[i].ends_with(".Awake")) lastAwake = i;
    if (journal[i].ends_with(".Start")) firstStart = std::min(firstStart, i);
  }
  for (const char* id : {"P", "C", "G", "spark", "sparkChild"}) {
    EXPECT_EQ(Count(std::string(id) + ".Awake"), 1) << id;
    EXPECT_EQ(Count(std::string(id) + ".Start"), 1) << id;
  }
  EXPECT_LT(lastAwake, firstStart);
  // Instantiate adds "(Clone)" to the root's name only; the child keeps its own.
  EXPECT_NE(GameObject::Find("Spark(Clone)/SparkChild"), nullptr);
}

// Counts one for each time the body runs on to its co_await. The counter is held by reference, so
// it must outlive the routine.
Routine CountFrames(int& n) {
  for (;;) {
    ++n;
    co_await NextFrame();
  }
}

TEST_F(LifecycleEdgeTest, ReparentingUnderAnInactiveParentDeactivatesAndStopsRoutines) {
  GameObject* hidden = GameObject::Create("hidden");
  hidden->SetActive(false);
  GameObject* shown = GameObject::Create("shown");
  Probe* a = Spawn("a");
  int frames = 0;
  a->StartCoroutine(CountFrames(frames));
  Step(2);
  // StartCoroutine itself runs the body up to the first co_await, which counts 1, and the two
  // frames add 2.
  EXPECT_EQ(frames, 3);
  journal.clear();
  a->transform()->SetParent(hidden->transform());
  EXPECT_FALSE(a->gameObject()->activeInHierarchy());
  EXPECT_EQ(journal, (Calls{"a.OnDisable"}));
  // A count of zero shows that the routine was removed and not just paused.
  EXPECT_EQ(engine().routines().Count(a->routineOwnerKey()), 0u) << "routines stop on deactivation";
  Step(2);
  EXPECT_EQ(frames, 3);
  a->transform()->SetParent(shown->transform());
  EXPECT_EQ(journal, (Calls{"a.OnDisable", "a.OnEnable"}));
  Step(2);
  EXPECT_EQ(frames, 3) << "a stopped routine does not come back";
}

TEST_F(LifecycleEdgeTest, RemovingAComponentWhoseCallbacksChangeTheComponentList) {
  // OnDisable/OnDestroy of the removed component add and remove other components of the object;
  // enough additions to move the component list in memory.
  Probe* a = Spawn("a");
  GameObject* go = a->gameObject();
  Probe* doomed = go->AddComponent<Probe>();
  doomed->id = "doomed";
  Probe* victim = go->AddComponent<Probe>();
  victim->id = "victim";
  Handle<Probe> victimH(victim);
  // Removes a neighbour from the same component list while the removal of doomed is still under
  // way, so positions in that list shift.
  doomed->onDisable = [victimH](Probe&) { Object::DestroyImmediate(victimH.Get()); };
  doomed->onDestroy = [](Probe& self) {
    for (int i = 0; i < 40; ++i) self.gameObject()->AddComponent<Probe>()->id = "added";
  };
  Step();
  Object::DestroyImmediate(doomed);
  EXPECT_FALSE(victimH);
  // Of a, doomed and victim only a is left, and 1 + 40 = 41.
  EXPECT_EQ(go->GetComponents<Probe>().size(), 41u) << "a and the 40 added";
  EXPECT_EQ(Count("doomed.OnDestroy"), 1);
  // The same through the deferred path.
  Probe* later = go->AddComponent<Probe>();
  later->id = "later";
  later->onDestroy = [](Probe& self) {
    for (int i = 0; i < 40; ++i) self.gameObject()->AddComponent<Probe>()->id = "more";
  };
  Object::Destroy(later);
  Step();
  // The 41 from before plus 40 new ones; later itself was added and removed again.
  EXPECT_EQ(go->GetComponents<Probe>().size(), 81u);
  EXPECT_EQ(Count("later.OnDestroy"), 1);
}

TEST_F(LifecycleEdgeTest, DestroyImmediateOfTheParentFromAChildsOnDestroy) {
  Probe* parent = Spawn("p");
  Probe* child = Spawn("c", parent->transform());
  Spawn("c2", parent->transform());
  Handle<GameObject> ph(parent->gameObject());
  // The parent's subtree still involves the child whose destruction is in progress, so the nested
  // destroy must not run the child's OnDestroy a second time. The sibling c2 is taken down along
  // with the parent.
  child->onDestroy = [ph](Probe&) { Object::DestroyImmediate(ph.Get()); };
  Step();
  Object::DestroyImmediate(child->gameObject());
  EXPECT_FALSE(ph);
  for (const char* id : {"p", "c", "c2"}) EXPECT_EQ(Count(std::string(id) + ".OnDestroy"), 1) << id;
  EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 0);
}

}  // namespace
