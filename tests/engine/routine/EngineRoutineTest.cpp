/*
 * Checks how routines fit into the engine's frame, using a behaviour that logs its callbacks next
 * to routines that log each resume. Entries carry the frame number, so one list shows both the
 * order within a frame and the frame itself.
 */
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/routine/Waits.h"
#include "engine/time/Time.h"
#include "support/SceneTest.h"

using namespace engine;

namespace {

using Trace = std::vector<std::string>;

std::string At(const char* what) { return std::string(what) + " " + std::to_string(Time::frameCount()); }

class Recorder final : public MonoBehaviour {
 public:
  // Has to be set before the first Step, since both callbacks write through it.
  Trace* trace = nullptr;
  void Update() override { trace->push_back(At("update")); }
  void LateUpdate() override { trace->push_back(At("late")); }
};

Routine Phases(Trace& t) {
  t.push_back(At("started"));
  co_await NextFrame();
  t.push_back(At("next frame"));
  co_await WaitForFixedUpdate();
  t.push_back(At("fixed"));
  co_await WaitForEndOfFrame();
  t.push_back(At("end of frame"));
}

Routine Forever(int& n) {
  for (;;) {
    // Counts before waiting, so starting the routine already gives 1.
    ++n;
    co_await NextFrame();
  }
}

}  // namespace

class EngineRoutineTest : public SceneTest {};

TEST_F(EngineRoutineTest, EachWaitResumesAtItsPlaceInTheFrame) {
  Trace trace;
  auto* r = GameObject::Create("r")->AddComponent<Recorder>();
  r->trace = &trace;
  Step();  // frame 1
  trace.clear();
  r->StartCoroutine(Phases(trace));
  Step(2);
  // "started" runs inside StartCoroutine, still in frame 1. NextFrame resumes between Update and
  // LateUpdate; the fixed wait begun there has to wait for frame 3, where it comes before Update.
  EXPECT_EQ(trace, (Trace{"started 1", "update 2", "next frame 2", "late 2", "fixed 3", "update 3", "late 3",
                          "end of frame 3"}));
}

TEST_F(EngineRoutineTest, RoutinesStopWithTheirObjectNotWithTheBehaviour) {
  auto* go = GameObject::Create("owner");
  auto* r = go->AddComponent<Recorder>();
  Trace trace;
  r->trace = &trace;
  int n = 0;
  r->StartCoroutine(Forever(n));
  Step(2);
  EXPECT_EQ(n, 3);
  r->SetEnabled(false);
  Step(2);
  EXPECT_EQ(n, 5);
  go->SetActive(false);
  Step(2);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(engine().routines().Count(), 0u);
}
