/*
 * Checks the ordinary lifecycle order, deferred and delayed destruction, scene loading, Invoke,
 * lookups and sibling order, and that an exception or a newly added subsystem does not upset the
 * frame. Recorder components report their callbacks through Note into the fixture's log, which the
 * file-level journal pointer makes reachable. Tests advance time with Step, whose frames last 1/60
 * s, and compare the log, often after clearing the setup entries.
 */
#include <gtest/gtest.h>

#include "engine/core/FindObjects.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "support/SceneTest.h"

using namespace engine;

namespace {

// Points at the running fixture's log between SetUp and TearDown and is null otherwise, in which
// case Note drops the entry.
std::vector<std::string>* journal = nullptr;

void Note(const std::string& who, const char* what) {
  if (journal) journal->push_back(who + "." + what);
}

class Recorder : public MonoBehaviour {
 public:
  void Awake() override { Note(id, "Awake"); }
  void OnEnable() override { Note(id, "OnEnable"); }
  void Start() override { Note(id, "Start"); }
  void Update() override { Note(id, "Update"); }
  void LateUpdate() override { Note(id, "LateUpdate"); }
  void OnDisable() override { Note(id, "OnDisable"); }
  void OnDestroy() override { Note(id, "OnDestroy"); }
  // Calls the base version first, so the base class's fields stay reflected next to id.
  void Reflect(Reflector& r) override {
    MonoBehaviour::Reflect(r);
    r.Field("id", id);
  }
  std::string id = "?";
};

class LifecycleTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    journal = &log;
  }
  void TearDown() override {
    // The base teardown goes first, so callbacks that it may trigger still find a live log; the
    // pointer is cleared before the log dies with the fixture.
    SceneTest::TearDown();
    journal = nullptr;
  }
  // The hold ends on return, so an active object has logged Awake and OnEnable under its proper id
  // before the caller gets the pointer.
  Recorder* Make(const std::string& id, Transform* parent = nullptr) {
    LifecycleHold hold;  // set the id before Awake
    auto* r = GameObject::Create(id, parent)->AddComponent<Recorder>();
    r->id = id;
    return r;
  }
  std::vector<std::string> log;
};

TEST_F(LifecycleTest, OrderOverFirstFrames) {
  Make("a");
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  log.clear();
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
  log.clear();
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledBehaviourAwakesButDoesNotStartUntilEnabled) {
  GameObject* go = GameObject::Create("b");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  r->id = "b";
  EXPECT_TRUE(log.empty()) << "inactive object: no Awake yet";
  // Awake depends only on the object being active, while OnEnable and Start also need the enabled
  // flag. Clearing the flag before activation separates the two conditions.
  r->SetEnabled(false);
  go->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"b.Awake"}));
  Step();
  EXPECT_EQ(log.size(), 1u);
  r->SetEnabled(true);
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"b.Awake", "b.OnEnable", "b.Start", "b.Update", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndReactivatingEnablesThem) {
  Recorder* p = Make("p");
  Make("c", p->transform());
  Step();
  log.clear();
  p->gameObject()->SetActive(false);
  EXPECT_EQ(log, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
  log.clear();
  Step();
  EXPECT_TRUE(log.empty());
  p->gameObject()->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndHandlesTurnNull) {
  Recorder* a = Make("a");
  Handle<Recorder> h(a);
  Handle<GameObject> g(a->gameObject());
  Step();
  log.clear();
  // Logs nothing yet: OnDisable, too, waits for the flush at the end of the next Step.
  Object::Destroy(a->gameObject());
  EXPECT_TRUE(h) << "still alive until the flush";
  EXPECT_TRUE(log.empty());
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"})) << "no Update once marked";
  EXPECT_TRUE(h == nullptr);
  EXPECT_TRUE(g == nullptr);
  EXPECT_EQ(h.Get(), nullptr);
}

TEST_F(LifecycleTest, DestroyWithDelayWaitsGameTime) {
  Recorder* a = Make("a");
  Handle<Recorder> h(a);
  Object::Destroy(a->gameObject(), 0.5f);
  Step(20);  // 0.33 s
  EXPECT_TRUE(h);
  // 40 frames in all make about 0.67 s, past the 0.5 s delay.
  Step(20);
  EXPECT_FALSE(h);
}

TEST_F(LifecycleTest, DestroyOfAComponentLeavesTheObject) {
  Recorder* a = Make("a");
  Handle<GameObject> g(a->gameObject());
  Object::Destroy(a);
  Step();
  EXPECT_TRUE(g);
  EXPECT_EQ(g->GetComponent<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, SceneLoadRunsEveryAwakeBeforeAnyStartAndKeepsPersistentObjects) {
  Recorder* keep = Make("keep");
  Object::DontDestroyOnLoad(keep->gameObject());
  Recorder* gone = Make("gone");
  Handle<Recorder> keepH(keep), goneH(gone);
  SceneManager::RegisterScene("Level", [](Scene&) {
    // Two objects are needed to show the order: y.Awake must come before x.Start, which a single
    // object could not prove.
    for (const char* id : {"x", "y"}) {
      auto* r = GameObject::Create(id)->AddComponent<Recorder>();
      r->id = id;  // the scene is built under a lifecycle hold: Awake comes after this
    }
  });
  int loadedCalls = 0;
  SceneManager::AddSceneLoaded([&](Scene& s, LoadSceneMode) {
    ++loadedCalls;
    EXPECT_EQ(s.name(), "Level");
    log.push_back("sceneLoaded");
  });
  Step();
  log.clear();
  SceneManager::LoadScene("Level");
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Untitled") << "loads at the next frame";
  Step();
  // Guards the fixed indexes below. Seven entries cover unloading, waking and the callback, and
  // the eighth is the first Start; what follows is left open.
  ASSERT_GE(log.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 7),
            (std::vector<std::string>{"gone.OnDisable", "gone.OnDestroy", "x.Awake", "x.OnEnable", "y.Awake",
                                      "y.OnEnable", "sceneLoaded"}));
  EXPECT_EQ(log[7], "x.Start");
  EXPECT_EQ(loadedCalls, 1);
  EXPECT_TRUE(keepH);
  EXPECT_FALSE(goneH);
  EXPECT_NE(GameObject::Find("keep"), nullptr);
  EXPECT_NE(GameObject::Find("x"), nullptr);
}

TEST_F(LifecycleTest, AsyncLoadWaitsForActivationPermission) {
  SceneManager::RegisterScene("Big", [](Scene&) { GameObject::Create("BigRoot"); });
  AsyncOperation* op = SceneManager::LoadSceneAsync("Big");
  ASSERT_NE(op, nullptr);
  // Without permission the load stops at a progress of 0.9 with none of the scene's objects
  // findable; granting it lets the next frame finish the job.
  op->allowSceneActivation = false;
  Step(3);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(GameObject::Find("BigRoot"), nullptr);
  op->allowSceneActivation = true;
  Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_NE(GameObject::Find("BigRoot"), nullptr);
}

TEST_F(LifecycleTest, UnknownSceneIsAnErrorAndChangesNothing) {
  GameObject::Create("stay");
  // "stay" is not marked persistent, so a real scene change would have removed it. Its survival
  // shows that a failed load leaves the current scene in place.
  SceneManager::LoadScene("Nowhere");
  Step();
  EXPECT_NE(GameObject::Find("stay"), nullptr);
  EXPECT_TRUE(Logged("Nowhere"));
}

TEST_F(LifecycleTest, InvokeRunsAfterDelayAndSurvivesDeactivationButNotDestroy) {
  Recorder* a = Make("a");
  int calls = 0;
  a->Invoke([&] { ++calls; }, 0.1f);
  a->gameObject()->SetActive(false);
  // 10 frames are about 0.17 s, so the 0.1 s call falls due while the object is inactive.
  Step(10);
  EXPECT_EQ(calls, 1);
  a->gameObject()->SetActive(true);
  a->InvokeRepeating([&] { ++calls; }, 0, 0.1f);
  // Repeats fall due at 0, 0.1 and 0.2 s, which brings the total to about 4; the looser bound of 3
  // tolerates rounding at the edges.
  Step(13);  // about 0.22 s
  EXPECT_GE(calls, 3);
  const int before = calls;
  Object::Destroy(a->gameObject());
  // Half a second would be enough for about five more repeats if the destroyed object still got
  // them.
  Step(30);
  EXPECT_EQ(calls, before);
}

TEST_F(LifecycleTest, FindByNamePathTagAndType) {
  GameObject* canvas = GameObject::Create("UICanvas");
  GameObject* bg = GameObject::Create("bg", canvas->transform());
  GameObject* pop = GameObject::Create("PopPanel", bg->transform());
  pop->SetTag("Player");
  Make("r", pop->transform());
  EXPECT_EQ(GameObject::Find("UICanvas/bg/PopPanel"), pop);
  EXPECT_EQ(GameObject::Find("/UICanvas/bg/PopPanel"), pop);
  EXPECT_EQ(GameObject::Find("bg/PopPanel"), pop) << "a relative path may start below a root";
  EXPECT_EQ(GameObject::Find("/bg/PopPanel"), nullptr) << "a leading slash starts at a root";
  EXPECT_EQ(GameObject::Find("PopPanel"), pop);
  EXPECT_EQ(GameObject::Find("UICanvas/nothing"), nullptr);
  EXPECT_EQ(canvas->transform()->Find("bg/PopPanel"), pop->transform());
  EXPECT_EQ(GameObject::FindWithTag("Player"), pop);
  EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
  // Hides everything below bg too, so pop and the Recorder under it stop being found although
  // their own flags are unchanged.
  bg->SetActive(false);
  EXPECT_EQ(GameObject::Find("UICanvas/bg/PopPanel"), nullptr) << "Find skips inactive objects";
  EXPECT_EQ(canvas->transform()->Find("bg/PopPanel"), pop->transform()) << "Transform.Find does not";
  EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 0u);
  EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 1u);
}

TEST_F(LifecycleTest, SiblingOrder) {
  GameObject* p = GameObject::Create("p");
  GameObject* a = GameObject::Create("a", p->transform());
  GameObject* b = GameObject::Create("b", p->transform());
  GameObject* c = GameObject::Create("c", p->transform());
  EXPECT_EQ(c->transform()->GetSiblingIndex(), 2);
  // Turns a, b, c into b, c, a; moving c to the front afterwards gives c, b, a.
  a->transform()->SetAsLastSibling();
  EXPECT_EQ(p->transform()->GetChild(0), b->transform());
  EXPECT_EQ(p->transform()->GetChild(2), a->transform());
  EXPECT_EQ(p->transform()->childCount(), 3);
  c->transform()->SetAsFirstSibling();
  EXPECT_EQ(p->transform()->GetChild(0), c->transform());
}

class Boom : public MonoBehaviour {
 public:
  void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, AnExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
  // Created before the Recorder, so with updates in creation order the throw comes ahead of ok's
  // Update, which must still run.
  GameObject::Create("bad")->AddComponent<Boom>();
  Recorder* ok = Make("ok");
  Step();
  log.clear();
  Step();
  EXPECT_TRUE(Logged("boom"));
  EXPECT_NE(std::find(log.begin(), log.end(), "ok.Update"), log.end());
  (void)ok;
}

}  // namespace

namespace {

struct LateComer final : engine::Subsystem {
  int ticks = 0;
  void OnTweens() override { ++ticks; }
};

// Adds a subsystem from inside a hook, which grows the engine's list while it is being walked.
struct Spawner final : engine::Subsystem {
  void OnInput() override {
    for (int i = 0; i < 8 && !added; ++i) engine::Engine::Current().GetOrAddSubsystem<LateComer>();
    // Makes the hook a one-time action, so later frames leave the subsystem list alone.
    added = true;
  }
  bool added = false;
};

TEST_F(LifecycleTest, ASubsystemAddedFromAHookRunsFromTheNextPhase) {
  engine().GetOrAddSubsystem<Spawner>();
  Step();
  ASSERT_NE(engine().GetSubsystem<LateComer>(), nullptr);
  // OnTweens follows OnInput within a frame, so the subsystem added during input already gets its
  // first tick in that same frame.
  EXPECT_EQ(engine().GetSubsystem<LateComer>()->ticks, 1);
  Step();
  EXPECT_EQ(engine().GetSubsystem<LateComer>()->ticks, 2);
}

}  // namespace
