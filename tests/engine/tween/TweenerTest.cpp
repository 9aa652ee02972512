/*
 * Covers a single tween from its first update to its end: value types, delay, time scale, loops,
 * jumps, callbacks, ids and failures. Most tests start a tween of the fixture's value, tick the
 * manager by exact amounts and compare the value with the curve at that time. Handles are also
 * used after their tween has gone, which has to be harmless. A few tests step the engine instead,
 * where real frames or the order of Update and LateUpdate matter.
 */
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenTestSupport.h"

using namespace engine;

TEST_F(TweenTest, DefaultEaseIsOutQuadAndAutoKillIsOn) {
  Tweener t = Float(10, 1);
  Tick(0.5f);
  // OutQuad gives 0.75 halfway, where a linear tween would stand at 5.
  EXPECT_FLOAT_EQ(value, 7.5f);
  Tick(0.5f);
  EXPECT_FLOAT_EQ(value, 10);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, EveryValueTypeInterpolates) {
  Vector2 v2;
  Vector3 v3(1, 1, 1);
  Vector4 v4;
  Color c = Color::black();
  int i = 0;
  Quaternion q = Quaternion::identity();
  Tweens::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2(2, 4), 1).SetEase(Ease::Linear);
  Tweens::To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3(3, 3, 3), 1).SetEase(Ease::Linear);
  Tweens::To([&] { return v4; }, [&](Vector4 v) { v4 = v; }, Vector4(4, 4, 4, 4), 1).SetEase(Ease::Linear);
  Tweens::To([&] { return c; }, [&](Color v) { c = v; }, Color::white(), 1).SetEase(Ease::Linear);
  Tweens::To([&] { return i; }, [&](int v) { i = v; }, 5, 1).SetEase(Ease::Linear);
  Tweens::To([&] { return q; }, [&](Quaternion v) { q = v; }, Quaternion::Euler(0, 90, 0), 1)
      .SetEase(Ease::Linear);
  Tick(0.5f);
  EXPECT_EQ(v2, Vector2(1, 2));
  EXPECT_EQ(v3, Vector3(2, 2, 2));
  EXPECT_EQ(v4, Vector4(2, 2, 2, 2));
  // Black already has alpha 1, so the alpha stays there while the other channels reach the middle.
  EXPECT_EQ(c, Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(i, 2);  // 2.5 rounds half to even
  EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(0, 45, 0)), 0, 0.05f);
  // Brings the time to 0.6 s, where 5 * 0.6 gives 3.
  Tick(0.1f);
  EXPECT_EQ(i, 3);
}

TEST_F(TweenTest, StartValueIsReadOnTheFirstUpdateAfterTheDelay) {
  bool started = false;
  Float(10, 1).SetEase(Ease::Linear).SetDelay(1).OnStart([&] { started = true; });
  Tick(0.5f);
  // During the delay the setter is not called at all, so others may change the value freely.
  EXPECT_EQ(sets, 0);
  EXPECT_FALSE(started);
  value = 4;  // changed by someone else during the delay
  // The delay is used up exactly here: the tween starts, reads 4 and has not moved yet.
  Tick(0.5f);
  EXPECT_TRUE(started);
  EXPECT_FLOAT_EQ(value, 4);
  Tick(0.5f);
  // Halfway from the late start value: 4 + 0.5 * (10 - 4).
  EXPECT_FLOAT_EQ(value, 7);
}

TEST_F(TweenTest, TimeLeftOverFromTheDelayMovesTheTween) {
  Float(10, 1).SetEase(Ease::Linear).SetDelay(0.4f);
  // The tick outlasts the delay by 0.1 s, and that remainder moves the tween a tenth of the way.
  Tick(0.5f);
  EXPECT_NEAR(value, 1, 1e-5f);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScaleInRealFrames) {
  float scaled = 0, unscaled = 0;
  bool unscaledDone = false;
  Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1).SetEase(Ease::Linear);
  Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1)
      .SetEase(Ease::Linear)
      .SetUpdate(true)
      .OnComplete([&] { unscaledDone = true; });
  Time::SetTimeScale(0.01f);
  engine().Step(61);  // a little over one second at 60 frames per second
  EXPECT_TRUE(unscaledDone);
  EXPECT_FLOAT_EQ(unscaled, 1);
  // About one second at scale 0.01 is roughly 0.01 s of game time, so the scaled tween has hardly
  // begun.
  EXPECT_NEAR(scaled, 0.0101f, 0.0005f);
}

TEST_F(TweenTest, KillDoesNotCompleteButKillTrueDoes) {
  int completes = 0, kills = 0;
  Tweener a = Float(10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
  Tick(0.5f);
  a.Kill();
  EXPECT_FALSE(a.IsActive());
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(kills, 1);
  Tick(0.5f);
  EXPECT_FLOAT_EQ(value, 5);  // left where it was

  value = 0;
  Tweener b = Float(10, 1).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
  Tick(0.25f);
  // Completing on kill jumps to the end value and runs OnComplete before the tween is gone. OnKill
  // follows as for a plain kill, which brings the shared count to 2.
  b.Kill(true);
  EXPECT_FLOAT_EQ(value, 10);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 2);
  b.Kill(true);  // gone: nothing happens
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, RestartNeedsATweenThatIsStillAlive) {
  int completes = 0;
  Tweener killedOnCompletion = Float(10, 1).OnComplete([&] { ++completes; });
  Ticks(4);
  EXPECT_FALSE(killedOnCompletion.IsActive());
  // The tween was killed when it completed, so this does nothing: the value stays at 10 and
  // OnComplete does not run again.
  killedOnCompletion.Restart();
  Ticks(2);
  EXPECT_FLOAT_EQ(value, 10);
  EXPECT_EQ(completes, 1);

  value = 2;
  // With auto-kill off the tween outlives its end: complete, no longer playing, but still there to
  // be restarted.
  Tweener kept = Linear(10, 1).SetAutoKill(false).OnComplete([&] { ++completes; });
  Ticks(4);
  EXPECT_TRUE(kept.IsActive());
  EXPECT_TRUE(kept.IsComplete());
  EXPECT_FALSE(kept.IsPlaying());
  EXPECT_EQ(completes, 2);
  value = 7;  // the start value read the first time is kept
  kept.Restart();
  EXPECT_FLOAT_EQ(value, 2);
  EXPECT_TRUE(kept.IsPlaying());
  Tick(0.5f);
  // Halfway from the kept start of 2 to 10; a start read again at 7 would give 8.5.
  EXPECT_FLOAT_EQ(value, 6);
  Tick(0.5f);
  EXPECT_EQ(completes, 3);
  EXPECT_TRUE(kept.IsActive());
}

TEST_F(TweenTest, RestartRunsTheDelayAgain) {
  Tweener t = Linear(10, 1).SetDelay(0.5f).SetAutoKill(false);
  // Six ticks are 1.5 s, the delay and the duration together.
  Ticks(6);
  ASSERT_TRUE(t.IsComplete());
  t.Restart();
  Tick(0.25f);
  EXPECT_FLOAT_EQ(value, 0);
  Tick(0.5f);
  // After the restart 0.75 s have passed, of which the delay took 0.5 s.
  EXPECT_FLOAT_EQ(value, 2.5f);
  // False leaves out the delay, so the next 0.5 s all go into the movement.
  t.Restart(false);
  Tick(0.5f);
  EXPECT_FLOAT_EQ(value, 5);
}

TEST_F(TweenTest, AHandleIsSafeAfterItsTweenAndItsEngineAreGone) {
  Tweener t = Float(1, 0.25f);
  Tick();
  ASSERT_FALSE(t.IsActive());
  // The tween is dead, so the settings are dropped. The callback would fail the test if one of the
  // calls below still reached it.
  t.SetEase(Ease::InBack).SetLoops(3).OnComplete([] { FAIL(); });
  t.Kill();
  t.Complete();
  t.Restart();
  t.Goto(0.1f, true);
  EXPECT_FALSE(t);
  // A dead handle reports 0 for its times.
  EXPECT_EQ(t.Elapsed(), 0);
  EXPECT_EQ(t.Duration(), 0);

  Tweener alive = Float(1, 10);
  // Takes the manager away while the tween is still running, so the handle has to find out by
  // itself that nothing is left behind it.
  DestroyEngine();
  EXPECT_FALSE(alive.IsActive());
  alive.Kill(true);
}

struct LoopCase {
  const char* name;
  LoopType type;
  int loops;
  float time;
  float expected;
  bool complete;
};

class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, PositionFollowsTheLoopType) {
  const LoopCase& c = GetParam();
  // Auto-kill is off so that IsComplete can still be asked after the last loop.
  Tweener t = Linear(10, 1).SetLoops(c.loops, c.type).SetAutoKill(false);
  // Ticks until the case's time is reached, six times for 1.5 s. The small margin keeps a rounding
  // error from adding a tick.
  for (float elapsed = 0; elapsed + 1e-4f < c.time; elapsed += 0.25f) Tick(0.25f);
  EXPECT_NEAR(value, c.expected, 1e-4f) << c.name;
  EXPECT_EQ(t.IsComplete(), c.complete) << c.name;
}

// At 2 s the restarting tween is already at the start of its third loop and reads 0, while at the
// end of the last loop it stays at 10. Yoyo ends at the start after an even number of loops.
// Incremental begins a loop where the one before ended, so 1.5 s gives 10 + 5.
INSTANTIATE_TEST_SUITE_P(
    Loops, TweenLoopTest,
    ::testing::Values(LoopCase{"restart mid second loop", LoopType::Restart, 3, 1.5f, 5, false},
                      LoopCase{"restart at a loop boundary", LoopType::Restart, 3, 2.0f, 0, false},
                      LoopCase{"restart done", LoopType::Restart, 3, 3.0f, 10, true},
                      LoopCase{"yoyo going back", LoopType::Yoyo, 2, 1.25f, 7.5f, false},
                      LoopCase{"yoyo two loops ends at the start", LoopType::Yoyo, 2, 2.0f, 0, true},
                      LoopCase{"yoyo three loops ends at the end", LoopType::Yoyo, 3, 3.0f, 10, true},
                      LoopCase{"incremental second loop", LoopType::Incremental, 3, 1.5f, 15, false},
                      LoopCase{"incremental done", LoopType::Incremental, 3, 3.0f, 30, true},
                      LoopCase{"infinite", LoopType::Restart, -1, 10.5f, 5, false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(TweenTest, YoyoRetracesTheEasedCurve) {
  std::vector<float> samples;
  // A loop lasts 0.5 s, so eight ticks of 0.125 s go out and back once, with the turning point at
  // index 3.
  Float(10, 0.5f).SetLoops(2, LoopType::Yoyo);
  for (int i = 0; i < 8; ++i) {
    Tick(0.125f);
    samples.push_back(value);
  }
  // OutQuad at 1/4, 2/4, 3/4 of the way out, then the same values in reverse on the way back.
  EXPECT_NEAR(samples[0], 10 * EvaluateEase(Ease::OutQuad, 0.25f), 1e-4f);
  EXPECT_NEAR(samples[2], 10 * EvaluateEase(Ease::OutQuad, 0.75f), 1e-4f);
  EXPECT_NEAR(samples[3], 10, 1e-4f);
  EXPECT_NEAR(samples[4], samples[2], 1e-4f);
  EXPECT_NEAR(samples[5], samples[1], 1e-4f);
  EXPECT_NEAR(samples[6], samples[0], 1e-4f);
  EXPECT_NEAR(samples[7], 0, 1e-5f);
}

TEST_F(TweenTest, InfiniteLoopsCannotBeCompleted) {
  Tweener t = Linear(10, 1).SetLoops(-1);
  Ticks(5);
  // There is no last loop to jump to, so the call is ignored and the tween plays on.
  t.Complete();
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_EQ(t.CompletedLoops(), 1);
  t.Kill(true);  // kills without completing
  EXPECT_FALSE(t.IsActive());
  // Five ticks are 1.25 s, a quarter into the second loop, and the kill leaves the value there.
  EXPECT_FLOAT_EQ(value, 2.5f);
}

TEST_F(TweenTest, FromStartsAtTheGivenValueAtOnce) {
  value = 10;
  // From swaps the roles: 3 becomes the start and the current 10 the end. The start value is
  // written without waiting for a tick.
  Linear(3, 1).From();
  EXPECT_FLOAT_EQ(value, 3);
  Tick(0.5f);
  EXPECT_FLOAT_EQ(value, 6.5f);
  Tick(0.5f);
  EXPECT_FLOAT_EQ(value, 10);

  value = 10;
  // With true the given value is an offset from the current one: 10 + 2.
  Linear(2, 1).From(true);
  EXPECT_FLOAT_EQ(value, 12);
}

TEST_F(TweenTest, RelativeEndIsAddedToTheStart) {
  value = 2;
  Linear(5, 1).SetRelative();
  Ticks(4);
  // The end is 2 + 5; without SetRelative it would be 5.
  EXPECT_FLOAT_EQ(value, 7);
}

TEST_F(TweenTest, GotoPausesUnlessAskedToPlay) {
  // Going to 10 in 2 s, the value moves by 5 a second, or 1.25 a tick.
  Tweener t = Linear(10, 2);
  t.Goto(0.5f);
  EXPECT_FLOAT_EQ(value, 2.5f);
  EXPECT_FALSE(t.IsPlaying());
  // Goto has left the tween paused, so this tick must not move it.
  Tick();
  EXPECT_FLOAT_EQ(value, 2.5f);
  t.Play();
  Tick();
  EXPECT_FLOAT_EQ(value, 3.75f);
  t.Pause();
  Tick();
  EXPECT_FLOAT_EQ(value, 3.75f);
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.75f);
  t.Goto(1.5f, true);
  Tick();
  // From 1.5 s the tween plays on by one tick to 1.75 s, and 1.75 * 5 is 8.75.
  EXPECT_FLOAT_EQ(value, 8.75f);
  t.Goto(2.0f);  // the end completes it, and auto-kill applies
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, CustomCurveEase) {
  Float(8, 1).SetEase([](float t) { return t * t * t; });
  Tick(0.5f);
  // The curve gives 0.125 at half time, an eighth of the way to 8.
  EXPECT_FLOAT_EQ(value, 1);
}

TEST_F(TweenTest, CallbacksFireInOrderAndOnce) {
  std::vector<std::string> log;
  Float(1, 0.5f)
      .OnStart([&] { log.push_back("start"); })
      .OnUpdate([&] { log.push_back("update"); })
      .OnComplete([&] { log.push_back("complete"); })
      .OnKill([&] { log.push_back("kill"); });
  // Two ticks finish the tween; the third shows that nothing fires afterwards.
  Ticks(3);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "update", "complete", "kill"}));
}

TEST_F(TweenTest, ATweenMayKillItselfOrOthersFromItsCallbacks) {
  Tweener other = Linear(10, 1);
  float mine = 0;
  // Declared first because the callback captures the variable by reference and needs the handle
  // that is assigned to it below.
  Tweener self;
  self = Tweens::To([&] { return mine; }, [&](float v) { mine = v; }, 1.0f, 1).OnUpdate([&] {
    self.Kill();
    other.Kill();
  });
  // Both tweens die while the manager is going through its tweens, so removing them must not upset
  // the pass. The second tick shows that it still works.
  Tick();
  EXPECT_FALSE(self.IsActive());
  EXPECT_FALSE(other.IsActive());
  Tick();
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, TweensMadeDuringAnUpdateStartNextFrame) {
  Tweener inner;
  // Creates a tween while the manager is updating; this one must not receive the rest of the
  // current tick.
  Float(1, 0.25f).OnComplete([&] { inner = Linear(5, 1); });
  Tick();
  EXPECT_TRUE(inner.IsActive());
  EXPECT_EQ(inner.Elapsed(), 0);
  Tick();
  EXPECT_FLOAT_EQ(inner.Elapsed(), 0.25f);
}

TEST_F(TweenTest, ExceptionsAreLoggedAndTheFrameGoesOn) {
  Tweener noisy = Linear(10, 1).OnUpdate([] { throw std::runtime_error("callback broke"); });
  Tweens::To([] { return 0.0f; }, [](float) { throw std::runtime_error("setter broke"); }, 1.0f, 1);
  float other = 0;
  Tweener healthy = Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1);
  Tick();
  // The two failures end differently: a throwing callback is logged and the tween goes on, while a
  // throwing setter ends its tween.
  EXPECT_EQ(problems, (std::vector<std::string>{"Tween callback failed: callback broke",
                                                "Tween failed: setter broke"}));
  EXPECT_TRUE(healthy.IsActive());
  EXPECT_GT(other, 0);
  EXPECT_TRUE(noisy.IsActive());  // a failing callback does not stop its tween
  EXPECT_FLOAT_EQ(value, 2.5f);
  // Left are the tween with the noisy callback and the healthy one.
  EXPECT_EQ(Tweens::TotalActiveTweens(), 2);

  // Calls through a handle are contained the same way.
  problems.clear();
  Tweener late =
      Tweens::To([] { return 0.0f; }, [](float) { throw std::runtime_error("late setter"); }, 1.0f, 1);
  // Complete calls the setter straight from the test, outside the manager's update. The exception
  // must not reach the caller, and the tween is removed all the same.
  late.Complete();
  EXPECT_FALSE(late.IsActive());
  EXPECT_EQ(problems, (std::vector<std::string>{"Tween failed: late setter"}));
}

TEST_F(TweenTest, IdsSelectTweens) {
  Float(1, 1).SetId("fade");
  Float(1, 1).SetId(7);
  Float(1, 1).SetId("other");
  // Ids may be strings or numbers, and the result is the number of tweens killed.
  EXPECT_EQ(Tweens::Kill("fade"), 1);
  EXPECT_EQ(Tweens::Kill(7), 1);
  EXPECT_EQ(Tweens::TotalActiveTweens(), 1);
  EXPECT_EQ(Tweens::KillAll(), 1);
}

namespace {
// Starts a tween of its own value in its first Update and records that value in LateUpdate, which
// shows where the tweens run in between.
class TweenStarter final : public MonoBehaviour {
 public:
  float value = 0;
  std::vector<float> seenInLateUpdate;
  bool started = false;
  void Update() override {
    // Without this check every frame would start another tween of the same value.
    if (started) return;
    started = true;
    Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1).SetEase(Ease::Linear);
  }
  void LateUpdate() override { seenInLateUpdate.push_back(value); }
};
}  // namespace

TEST_F(TweenTest, TweensMoveAfterUpdateAndBeforeLateUpdate) {
  auto* s = GameObject::Create("starter")->AddComponent<TweenStarter>();
  engine().Step(2);
  ASSERT_EQ(s->seenInLateUpdate.size(), 2u);
  // The first entry is already one frame along. A tween started in Update moves in that same
  // frame, unlike one made while the tweens are being updated.
  EXPECT_NEAR(s->seenInLateUpdate[0], 1.0f / 60, 1e-5f);
  EXPECT_NEAR(s->seenInLateUpdate[1], 2.0f / 60, 1e-5f);
}
