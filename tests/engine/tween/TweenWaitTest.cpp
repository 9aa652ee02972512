/*
 * Checks that a routine can wait for a tween and goes on in the right frame, with the engine
 * running its real loop. Routines are started on a component and note their progress in variables
 * of the test. In a frame the routines run before the tweens, so a routine sees a tween's end one
 * frame later. The parameterised test crosses the ways a tween can end with the two awaitables;
 * the others check the exact frame, sequences and empty handles, and a long stall.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/routine/Waits.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/TweenTestSupport.h"

using namespace engine;

namespace {

// An empty component, needed because routines are started on one.
class Runner final : public MonoBehaviour {};

// Routines awaiting tweens, on the real frame loop (routines, then tweens, each frame).
class TweenWaitTest : public TweenTest {
 protected:
  void SetUp() override {
    TweenTest::SetUp();
    // The runner is a separate object, so destroying a tween's target leaves the waiting routine
    // alive.
    runner = GameObject::Create("runner")->AddComponent<Runner>();
  }
  void Step(int frames = 1) { engine().Step(frames); }

  Runner* runner = nullptr;
  std::vector<std::string> events;
};

// How the awaited tween ends, and which awaitable sees it.
enum class End { Complete, CompleteKeptAlive, Kill, KillWithComplete, TargetDestroyed };

struct WaitCase {
  const char* name;
  End end;
  bool waitForKill;  // else WaitForCompletion
  bool ends;         // the wait is over within a second of the end
};

// googletest finds this by its name and prints the case with it; otherwise it would dump the bytes
// of the struct.
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class TweenWaitEnds : public TweenWaitTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(TweenWaitEnds, TheRoutineGoesOnExactlyWhenTheTweenIsDoneFor) {
  const WaitCase& c = GetParam();
  GameObject* target = GameObject::Create("target");
  // Half a second is 30 frames at 60 a second, so the tween is still moving after the first 3 and
  // has run out well within the 60 that follow.
  Tweener t = MoveXTo(target->transform(), 5, 0.5f);
  if (c.end == End::CompleteKeptAlive) t.SetAutoKill(false);
  // The lambda captures nothing and takes what it needs as parameters: those are kept in the
  // coroutine's frame, while captures would stay in the lambda object.
  auto routine = [](Tweener tween, bool forKill, std::vector<std::string>& out) -> Routine {
    out.push_back("waiting");
    if (forKill) {
      co_await tween.WaitForKill();
    } else {
      co_await tween.WaitForCompletion();
    }
    out.push_back("done");
  };
  runner->StartCoroutine(routine(t, c.waitForKill, events));
  Step(3);
  // Stops here if the wait was already over, as the ways of ending below would then prove nothing.
  ASSERT_EQ(events, (std::vector<std::string>{"waiting"}));
  switch (c.end) {
    case End::Complete:
    case End::CompleteKeptAlive:
      break;  // runs out by itself
    case End::Kill:
      t.Kill();
      break;
    case End::KillWithComplete:
      t.Kill(true);
      break;
    case End::TargetDestroyed:
      Object::Destroy(target);
      break;
  }
  Step(60);
  // The second event is "done"; a routine that still waits has left just the first.
  EXPECT_EQ(events.size(), c.ends ? 2u : 1u);
}

// One case does not end: a tween with auto-kill off completes but stays alive, so waiting for its
// kill goes on. The case names become test names and must therefore consist of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Ends, TweenWaitEnds,
    ::testing::Values(WaitCase{"CompletionOfAnAutoKilledTween", End::Complete, false, true},
                      WaitCase{"CompletionOfAKeptTween", End::CompleteKeptAlive, false, true},
                      WaitCase{"CompletionWhenKilled", End::Kill, false, true},
                      WaitCase{"CompletionWhenKilledCompleting", End::KillWithComplete, false, true},
                      WaitCase{"CompletionWhenTheTargetGoes", End::TargetDestroyed, false, true},
                      WaitCase{"KillOfAnAutoKilledTween", End::Complete, true, true},
                      WaitCase{"KillWaitsWhileAKeptTweenLives", End::CompleteKeptAlive, true, false},
                      WaitCase{"KillWhenKilled", End::Kill, true, true},
                      WaitCase{"KillWhenTheTargetGoes", End::TargetDestroyed, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenWaitTest, MoveThenPlayASoundWhenItArrives) {
  GameObject* ball = GameObject::Create("ball");
  // Lies outside the path from 0 to 3, so it can only mean that the routine has not gone on.
  float xWhenSoundPlays = -1;
  auto routine = [](Transform* tr, float& seen) -> Routine {
    co_await MoveXTo(tr, 3, 0.25f).SetEase(Ease::Linear).WaitForCompletion();
    seen = tr->localPosition().x;
  };
  runner->StartCoroutine(routine(ball->transform(), xWhenSoundPlays));
  // The tween takes 0.25 s, or 15 frames. It arrives in frame 15 after the routines have run, and
  // the routine goes on in frame 16.
  Step(14);
  EXPECT_EQ(xWhenSoundPlays, -1.0f) << "still moving after 14 of its 15 frames";
  Step(2);
  EXPECT_FLOAT_EQ(xWhenSoundPlays, 3.0f) << "the frame after it arrived";
}

TEST_F(TweenWaitTest, ASequenceAndAnEmptyHandleCanBeAwaited) {
  int finished = 0;
  // Taking the common handle type lets the same routine wait for a sequence and for an empty
  // handle.
  auto routine = [](Tween tween, int& n) -> Routine {
    co_await tween.WaitForCompletion();
    ++n;
  };
  Sequence s = Tweens::Sequence();
  s.Append(Float(1, 0.2f)).AppendInterval(0.2f);
  runner->StartCoroutine(routine(s, finished));
  runner->StartCoroutine(routine(Tween(), finished));
  Step(2);
  EXPECT_EQ(finished, 1) << "an empty handle is done at once";
  // The sequence lasts 0.4 s, or 24 frames, so it ends within these.
  Step(30);
  EXPECT_EQ(finished, 2);
}

TEST_F(TweenWaitTest, AnUnscaledTweenAndARealTimeWaitStartedTogetherEndTogetherAfterAStall) {
  GameObject* toast = GameObject::Create("toast");
  int tweenDoneFrame = -1, waitDoneFrame = -1;
  MoveYTo(toast->transform(), 1, 1.0f).SetUpdate(true).OnComplete([&] { tweenDoneFrame = Time::frameCount(); });
  auto routine = [](int& frame) -> Routine {
    co_await WaitForSecondsRealtime(1.0f);
    frame = Time::frameCount();
  };
  runner->StartCoroutine(routine(waitDoneFrame));
  // Six frames are 0.1 s. The stalled frame then adds 0.58 s and its own 1/60 s, which brings real
  // time to 0.6967 s.
  Step(6);
  // A hitch of 0.6 s: over the maximum frame time, which holds game time only.
  engine().virtualClock()->Advance(0.58);
  Step();
  EXPECT_NEAR(Time::time(), 0.1f + Time::maximumDeltaTime(), 1e-4f) << "game time took the capped step";
  EXPECT_EQ(tweenDoneFrame, -1);
  EXPECT_EQ(waitDoneFrame, -1);
  Step(25);
  ASSERT_NE(tweenDoneFrame, -1);
  // Both run on real time, so the stall carries them forward by the same amount. The missing
  // 0.3033 s is 18.2 frames, which rounds up to 19: 6 + 1 + 19 = 26.
  EXPECT_EQ(tweenDoneFrame, waitDoneFrame);
  EXPECT_EQ(tweenDoneFrame, 26) << "0.6967 s after the hitch, 19 frames more";
}

}  // namespace
