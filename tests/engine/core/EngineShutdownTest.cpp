/*
 * Fills a local Engine with running routines, pending invokes, a persistent object, an inactive
 * one, a marked one and a loaded template, then lets the engine's destructor take it all down. The
 * journal and the counters sit outside that block, so they can be read once the engine is gone.
 * Two OnDestroy hooks add new work during the teardown itself.
 */
#include <gtest/gtest.h>

#include <memory>

#include "CoreTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/routine/Waits.h"

using namespace engine;
using coretest::Calls;
using coretest::Probe;

namespace {

// Counts its destruction, so a test can see a routine's frame was freed.
struct Sentinel {
  int* freed;
  ~Sentinel() { ++*freed; }
};

Routine WaitLong(int* freed) {
  // Lives in the coroutine frame, suspended at the long wait below, so its destructor runs when
  // the frame is destroyed.
  Sentinel s{freed};
  co_await WaitForSeconds(1000);
}

TEST(EngineShutdownTest, DestructorEndsRoutinesInvokesAndObjectsWithOneOnDestroyEach) {
  const size_t liveBefore = Object::LiveObjectCount();
  Calls journal;
  Probe::journal = &journal;
  int routineFrames = 0;
  int invoked = 0;
  {
    Engine engine;
    Log::SetSink([](LogLevel, std::string_view) {});
    auto make = [](const std::string& id, Transform* parent = nullptr) {
      // Holds back Awake until id is set; otherwise it would be journaled under the default "?".
      LifecycleHold hold;
      auto* p = GameObject::Create(id, parent)->AddComponent<Probe>();
      p->id = id;
      return p;
    };
    Probe* keeper = make("keeper");
    Object::DontDestroyOnLoad(keeper);
    Probe* a = make("a");
    Probe* child = make("child", a->transform());
    // It wakes on creation and is switched off afterwards, so it is still owed an OnDestroy,
    // unlike the template.
    make("inactive")->gameObject()->SetActive(false);
    Resources::RegisterPrefab("Tests/EngineShutdown/Template", [] {
      auto root = GameObject::CreateTemplate("Template");
      root->AddComponent<Probe>()->id = "template";
      return root;
    });
    (void)Resources::LoadPrefab("Tests/EngineShutdown/Template");
    engine.Step();

    a->StartCoroutine(WaitLong(&routineFrames));
    keeper->StartCoroutine(WaitLong(&routineFrames));
    a->Invoke([&] { ++invoked; }, 100);
    keeper->InvokeRepeating([&] { ++invoked; }, 100, 1);
    Object::Destroy(child->gameObject());  // marked, never flushed
    Object::Destroy(a->gameObject(), 50);  // delayed
    // Shutdown callbacks that reach for the rest of the world must not crash it.
    Handle<Probe> keeperH(keeper);
    a->onDestroy = [keeperH, &routineFrames](Probe&) {
      if (Probe* k = keeperH.Get()) {
        k->Invoke([] {}, 1);
        // The third frame in the count of 3 below, after those started on a and keeper.
        k->StartCoroutine(WaitLong(&routineFrames));
      }
    };
    // An object made while the persistent objects go lands in the (already emptied) active scene.
    keeper->onDestroy = [](Probe&) {
      LifecycleHold hold;
      GameObject::Create("lateComer")->AddComponent<Probe>()->id = "late";
    };
    // From here the journal holds shutdown calls alone; the OnDisable from switching off the
    // inactive object goes with the rest.
    journal.clear();
  }
  // Reset after the block, so that messages logged during teardown still go to the silent sink.
  Log::ResetSink();
  Probe::journal = nullptr;

  for (const char* id : {"keeper", "a", "child", "inactive", "late"}) {
    EXPECT_EQ(std::count(journal.begin(), journal.end(), std::string(id) + ".OnDestroy"), 1) << id;
  }
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "template.OnDestroy"), 0) << "templates never woke";
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "inactive.OnDisable"), 0) << "it was disabled before";
  EXPECT_LT(std::find(journal.begin(), journal.end(), "a.OnDestroy"),
            std::find(journal.begin(), journal.end(), "keeper.OnDestroy"))
      << "the scene's objects go before the persistent ones";
  EXPECT_EQ(routineFrames, 3) << "every routine frame freed, the one started during shutdown too";
  EXPECT_EQ(invoked, 0);
  EXPECT_EQ(Object::LiveObjectCount(), liveBefore) << "every object freed";
  EXPECT_EQ(Engine::CurrentOrNull(), nullptr);
}

}  // namespace
