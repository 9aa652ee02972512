/*
 * Checks how a sequence places tweens, intervals and callbacks on one timeline and then plays them
 * as a unit. The fixture offers linear tweens of two floats and callbacks that note the time at
 * which they fire. Tests build a sequence, move the clock in steps of mostly 0.25 s and compare
 * the values with what the timeline gives at that moment. Later tests cover who controls a nested
 * tween, what is refused, and how loops, completion and restart treat the contents.
 */
#include <string>
#include <utility>

#include "engine/tween/TweenTestSupport.h"

using namespace engine;

namespace {

// Two values and a clock, with linear tweens of each value.
class SequenceTest : public TweenTest {
 protected:
  // Linear easing lets the tests read a value straight off the elapsed time.
  Tweener X(float end, float d) {
    return Tweens::To([this] { return x; }, [this](float v) { x = v; }, end, d).SetEase(Ease::Linear);
  }
  Tweener Y(float end, float d) {
    return Tweens::To([this] { return y; }, [this](float v) { y = v; }, end, d).SetEase(Ease::Linear);
  }
  // The time noted is the fixture's clock when the callback runs, not a time reported by the
  // sequence.
  TweenCallback Mark(std::string name) {
    return [this, name] { calls.emplace_back(name, clock); };
  }
  void Step(float dt = 0.25f) {
    // The clock moves before the tick, so that a callback fired in it notes the time at the end of
    // the step.
    clock += dt;
    Tick(dt);
  }

  float x = 0, y = 0, clock = 0;
  std::vector<std::pair<std::string, float>> calls;
};

}  // namespace

TEST_F(SequenceTest, AppendJoinIntervalAndCallbacksKeepTheirTimes) {
  Sequence s = Tweens::Sequence();
  s.Append(X(10, 1))
      .Append(X(20, 1))  // reads its start (10) when it is reached
      .Join(Y(1, 0.5f))  // with the tween before
      .AppendInterval(0.5f)
      .AppendCallback(Mark("end"))
      .InsertCallback(0.75f, Mark("mid"));
  // The two X tweens take 1 s each and the interval 0.5 s; the joined Y runs from 1 s to 1.5 s and
  // adds nothing.
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

  Step();
  Step();
  EXPECT_FLOAT_EQ(x, 5);
  EXPECT_FLOAT_EQ(y, 0);
  Step();
  EXPECT_EQ(calls, (std::vector<std::pair<std::string, float>>{{"mid", 0.75f}}));
  Step();
  Step();
  // At 1.25 s the second X is a quarter of the way from 10 to 20, and Y is half through its 0.5 s.
  EXPECT_FLOAT_EQ(x, 12.5f);
  EXPECT_FLOAT_EQ(y, 0.5f);
  Step();
  Step();
  Step();
  EXPECT_FLOAT_EQ(x, 20);
  EXPECT_FLOAT_EQ(y, 1);
  // At 2 s the tweens are done, but the closing interval still keeps the sequence alive.
  EXPECT_TRUE(s.IsActive());
  Step();
  Step();
  EXPECT_EQ(calls.back(), (std::pair<std::string, float>{"end", 2.5f}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, PrependAndDelaysMoveTweensLater) {
  Sequence s = Tweens::Sequence();
  // Each prepend pushes back what is already there: X moves to 0.5 s and then to 0.75 s, while Y
  // takes the first 0.25 s.
  s.Append(X(10, 1)).PrependInterval(0.5f).Prepend(Y(1, 0.25f));
  EXPECT_FLOAT_EQ(s.Duration(), 1.75f);
  Step();
  EXPECT_FLOAT_EQ(y, 1);
  Step();
  EXPECT_FLOAT_EQ(x, 0);
  Step();
  Step();
  EXPECT_FLOAT_EQ(x, 2.5f);
  s.Kill();

  x = 0;
  Sequence delayed = Tweens::Sequence().Append(X(5, 1).SetDelay(0.5f)).Insert(0, Y(3, 0.5f));
  // A nested tween's delay counts towards the length: 0.5 + 1 s.
  EXPECT_FLOAT_EQ(delayed.Duration(), 1.5f);
  Step();
  Step();
  EXPECT_FLOAT_EQ(x, 0);
  Step();
  EXPECT_FLOAT_EQ(x, 1.25f);
}

TEST_F(SequenceTest, TheSequenceIsLinearAndItsTweensKeepTheirOwnEase) {
  float v = 0, w = 0;
  Tweens::Sequence().Append(Tweens::To([&] { return v; }, [&](float a) { v = a; }, 10.0f, 1));
  Tweens::Sequence()
      .SetEase(Ease::InQuad)
      .Append(Tweens::To([&] { return w; }, [&](float a) { w = a; }, 10.0f, 1));
  Step(0.5f);
  EXPECT_FLOAT_EQ(v, 7.5f);                                     // nested OutQuad at 0.5
  // InQuad turns 0.5 into 0.25, and OutQuad turns that into 0.4375, so the value is 4.375.
  EXPECT_FLOAT_EQ(w, 10 * EvaluateEase(Ease::OutQuad, 0.25f));  // sequence InQuad first
}

TEST_F(SequenceTest, LoopsRewindOrRetraceTheNestedTweens) {
  Sequence restart = Tweens::Sequence().Append(X(10, 1)).SetLoops(2);
  Sequence yoyo =
      Tweens::Sequence().Append(Y(10, 1)).InsertCallback(0.5f, Mark("half")).SetLoops(2, LoopType::Yoyo);
  for (int i = 0; i < 5; ++i) Step();
  // At 1.25 s both are a quarter into their second loop: X has started again from 0, and Y is on
  // its way back from 10.
  EXPECT_FLOAT_EQ(x, 2.5f);
  EXPECT_FLOAT_EQ(y, 7.5f);
  Step();
  Step();
  Step();
  EXPECT_FLOAT_EQ(x, 10);
  EXPECT_FLOAT_EQ(y, 0);
  // The callback fires on the way out and on the way back.
  EXPECT_EQ(calls, (std::vector<std::pair<std::string, float>>{{"half", 0.5f}, {"half", 1.5f}}));
  EXPECT_FALSE(restart.IsActive());
  EXPECT_FALSE(yoyo.IsActive());
}

TEST_F(SequenceTest, NestedTweensAreControlledByTheirSequence) {
  Tweener nested = X(10, 1);
  Sequence s = Tweens::Sequence().Append(nested).SetAutoKill(false);
  // These three calls on the nested handle have no effect, as the tween belongs to the sequence
  // now.
  nested.Kill();
  nested.Pause();
  nested.Complete();
  Step();
  EXPECT_TRUE(nested.IsActive());
  EXPECT_FLOAT_EQ(x, 2.5f);
  EXPECT_EQ(Tweens::TotalActiveTweens(), 1);  // only the sequence is a root tween
  bool nestedKilled = false;
  // Callbacks can still be set through the nested handle, and killing the sequence runs this one.
  nested.OnKill([&] { nestedKilled = true; });
  s.Kill();
  EXPECT_FALSE(nested.IsActive());
  EXPECT_TRUE(nestedKilled);
}

TEST_F(SequenceTest, NothingCanBeAddedOnceItHasStarted) {
  Sequence s = Tweens::Sequence().Append(X(10, 1));
  Step();
  Tweener late = Y(1, 1);
  // Both additions are refused with a log entry, so the length stays at 1 s.
  s.Append(late).AppendInterval(5);
  EXPECT_FLOAT_EQ(s.Duration(), 1);
  EXPECT_FALSE(problems.empty());
  Step();
  EXPECT_FLOAT_EQ(y, 0.25f);  // it stayed a tween of its own

  // Nor can a tween join two sequences, or a sequence itself.
  Tweener t = X(1, 1);
  Sequence a = Tweens::Sequence().Append(t);
  Sequence b = Tweens::Sequence();
  // The tween is already inside the first sequence, and a sequence cannot hold itself, so two of
  // these three calls change nothing.
  b.Append(t).Append(b).Append(a);
  EXPECT_FLOAT_EQ(b.Duration(), 1);  // only `a` went in
  // Refused as well, since it would close a circle: the first sequence is already nested in the
  // second.
  a.Append(b);
  EXPECT_FLOAT_EQ(a.Duration(), 1);
}

TEST_F(SequenceTest, CompleteJumpsToTheEndAndFiresCallbacksOnlyWhenAsked) {
  bool done = false;
  Sequence s =
      Tweens::Sequence().Append(X(10, 1)).Append(X(20, 1)).AppendCallback(Mark("cb")).OnComplete([&] {
        done = true;
      });
  s.Complete();
  EXPECT_FLOAT_EQ(x, 20);
  EXPECT_TRUE(done);
  // Complete without an argument skips the callbacks placed on the timeline, though OnComplete
  // still runs.
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(s.IsActive());

  x = 0;
  Sequence t = Tweens::Sequence().Append(X(10, 1)).AppendCallback(Mark("cb"));
  t.Complete(true);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SequenceTest, RestartRewindsTheNestedValues) {
  Sequence s = Tweens::Sequence().Append(X(10, 1)).Append(X(4, 1)).SetAutoKill(false);
  for (int i = 0; i < 8; ++i) Step();
  EXPECT_FLOAT_EQ(x, 4);
  s.Restart();
  // Both tweens write the same value, and their starts are 0 and 10. The rewind has to leave the
  // first tween's start in place.
  EXPECT_FLOAT_EQ(x, 0);  // the earliest start wins
  Step(1.5f);
  // A single step of 1.5 s crosses the first tween, which ends at 10, and takes the second halfway
  // from there to 4.
  EXPECT_FLOAT_EQ(x, 7);
}

TEST_F(SequenceTest, UnscaledSequenceAndNestedSequences) {
  Sequence inner = Tweens::Sequence().Append(Y(1, 0.5f)).AppendCallback(Mark("inner"));
  Tweens::Sequence().Append(X(1, 0.5f)).Append(inner).SetUpdate(true);
  // The sequence runs on the second, unscaled time, and what is nested follows it: 0.25 s is half
  // of X, whereas the scaled 0.0025 s would barely move it.
  Tick(0.0025f, 0.25f);
  EXPECT_FLOAT_EQ(x, 0.5f);
  Tick(0.0025f, 0.5f);
  EXPECT_FLOAT_EQ(x, 1);
  EXPECT_FLOAT_EQ(y, 0.5f);
  Tick(0.0025f, 0.25f);
  EXPECT_FLOAT_EQ(y, 1);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SequenceTest, ASequenceOfCallbacksOnlyRunsThemOnItsFirstUpdate) {
  Sequence s = Tweens::Sequence().AppendCallback(Mark("a")).InsertCallback(0, Mark("b"));
  // Even at length 0, building the sequence does not run the callbacks; that waits for an update.
  EXPECT_TRUE(calls.empty());
  Step();
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_FALSE(s.IsActive());
}
