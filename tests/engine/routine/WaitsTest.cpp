/*
 * Checks in which frame, and in which phase of it, a routine goes on after waiting. The small
 * routines at the top leave marks in a trace, a counter or a flag, and the tests drive the
 * fixture's scheduler by hand and compare those marks. Frames are counted from 1, as the clock is
 * reset before a test. A routine started after BeginFrame still has that frame's later phases
 * ahead of it, while one started before the first Frame has the whole of frame 1.
 */
#include <functional>

#include "engine/routine/RoutineTestSupport.h"

using namespace engine;

namespace {

Routine Steps(std::vector<std::string>& trace) {
  trace.push_back("a");
  co_await NextFrame();
  trace.push_back("b");
  co_await NextFrame();
  trace.push_back("c");
}

// Records the frame in which the wait ended.
Routine FrameOfResume(std::function<Routine()> waitBody, int& resumedAt) {
  // Awaiting another routine ends in the frame in which that routine ends, so the frame number
  // read next is that of the inner wait.
  co_await waitBody();
  resumedAt = Time::frameCount();
}

Routine SecondsWait(float s) { co_await WaitForSeconds(s); }
Routine RealtimeWait(float s) { co_await WaitForSecondsRealtime(s); }

Routine EveryFrame(int& count) {
  for (;;) {
    ++count;
    co_await NextFrame();
  }
}

Routine EndOfFrameLoop(std::vector<std::string>& trace) {
  for (;;) {
    co_await WaitForEndOfFrame();
    trace.push_back("eof" + std::to_string(Time::frameCount()));
  }
}

Routine FixedLoop(int& count) {
  for (;;) {
    co_await WaitForFixedUpdate();
    ++count;
  }
}

Routine Until(std::function<bool()> p, bool& done) {
  co_await WaitUntil(std::move(p));
  done = true;
}

Routine While(std::function<bool()> p, bool& done) {
  co_await WaitWhile(std::move(p));
  done = true;
}

Routine ReusedWait(int& count) {
  // One object is kept outside the loop and awaited three times, so any start time left in it from
  // an earlier await would shorten the later ones.
  const WaitForSeconds second(1);
  for (int i = 0; i < 3; ++i) {
    co_await second;
    ++count;
  }
}

}  // namespace

TEST_F(RoutineTest, CodeBeforeTheFirstWaitRunsInsideStart) {
  Coroutine c = sched.Start(1, Steps(trace));
  EXPECT_EQ(trace, (std::vector<std::string>{"a"}));
  EXPECT_TRUE(sched.IsRunning(c));
  EXPECT_EQ(sched.Count(), 1u);
}

TEST_F(RoutineTest, NextFrameResumesInTheNextFrameNotThisOne) {
  BeginFrame();
  sched.Start(1, Steps(trace));  // started during frame 1's Update
  // The update phase of the starting frame must pass over the new routine, or "b" would already be
  // in the trace.
  sched.ResumeAfterUpdate();
  sched.ResumeEndOfFrame();
  EXPECT_EQ(trace, (std::vector<std::string>{"a"}));
  Frame();
  EXPECT_EQ(trace, (std::vector<std::string>{"a", "b"}));
  Frame();
  EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(sched.Count(), 0u);
}

TEST_F(RoutineTest, ARoutineResumedInAPhaseRunsOnceInThatPhase) {
  int count = 0;
  sched.Start(1, EveryFrame(count));
  EXPECT_EQ(count, 1);
  Frames(5);
  // One count comes from Start and one from each of the five frames. If a routine that waits again
  // were picked up in the same pass, the count would be higher.
  EXPECT_EQ(count, 6);
}

struct TimedWaitCase {
  const char* name;
  float seconds;
  bool realtime;
  float timeScale;
  int expectedFrame;  // frames of 0.25 s real time
};

class TimedWaitTest : public RoutineTest, public ::testing::WithParamInterface<TimedWaitCase> {};

TEST_P(TimedWaitTest, EndsAfterItsClockHasRun) {
  const TimedWaitCase& c = GetParam();
  Time::SetTimeScale(c.timeScale);
  // The value -1 means "not resumed yet" and is also the expected result of the wait that does not
  // end.
  int resumedAt = -1;
  const float s = c.seconds;
  if (c.realtime) {
    sched.Start(1, FrameOfResume([s] { return RealtimeWait(s); }, resumedAt));
  } else {
    sched.Start(1, FrameOfResume([s] { return SecondsWait(s); }, resumedAt));
  }
  // The limit of 1000 frames stops the endless case and leaves room for the longest wait: 0.25 s
  // at scale 0.01 adds 0.0025 s a frame, so 1 s takes 400 frames.
  for (int i = 0; i < 1000 && resumedAt < 0; ++i) Frame(0.25f);
  // Scaled time is summed in floats, so allow a frame of drift on the long waits.
  EXPECT_NEAR(resumedAt, c.expectedFrame, c.expectedFrame > 100 ? 1 : 0) << c.name;
}

// Expected frames are the wait divided by 0.25 s, rounded up: 0.6 s is not over at 0.5 s (frame 2)
// but is at 0.75 s (frame 3).
INSTANTIATE_TEST_SUITE_P(
    Waits, TimedWaitTest,
    ::testing::Values(TimedWaitCase{"scaled 1 s", 1.0f, false, 1.0f, 4},
                      TimedWaitCase{"scaled 1 s at scale 0.01 takes 100 s", 1.0f, false, 0.01f, 400},
                      TimedWaitCase{"realtime 1 s at scale 0.01 takes 1 s", 1.0f, true, 0.01f, 4},
                      TimedWaitCase{"scaled 0 s still waits a frame", 0.0f, false, 1.0f, 1},
                      TimedWaitCase{"realtime 0 s still waits a frame", 0.0f, true, 1.0f, 1},
                      TimedWaitCase{"scaled wait at scale 0 never ends", 1.0f, false, 0.0f, -1},
                      TimedWaitCase{"realtime wait at scale 0 ends", 0.6f, true, 0.0f, 3}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(RoutineTest, AKeptWaitObjectRestartsItsClockAtEachAwait) {
  int count = 0;
  sched.Start(1, ReusedWait(count));
  // Four frames of 0.25 s make up one wait of 1 s.
  Frames(4);
  EXPECT_EQ(count, 1);
  Frames(4);
  EXPECT_EQ(count, 2);
  Frames(4);
  EXPECT_EQ(count, 3);
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrameAndThenOncePerFrame) {
  BeginFrame();
  sched.Start(1, EndOfFrameLoop(trace));
  sched.ResumeAfterUpdate();
  EXPECT_TRUE(trace.empty());
  sched.ResumeEndOfFrame();
  EXPECT_EQ(trace, (std::vector<std::string>{"eof1"}));
  Frame();
  Frame();
  EXPECT_EQ(trace, (std::vector<std::string>{"eof1", "eof2", "eof3"}));
}

TEST_F(RoutineTest, FixedUpdateResumesAfterEachFixedStep) {
  int count = 0;
  sched.Start(1, FixedLoop(count));
  Frame(0.25f, 0);
  EXPECT_EQ(count, 0);
  Frame(0.25f, 3);
  EXPECT_EQ(count, 3);  // once per fixed step, even several in one frame
  // These phases come without a fixed step, so the count must stand still.
  sched.ResumeAfterUpdate();
  sched.ResumeEndOfFrame();
  EXPECT_EQ(count, 3);
}

TEST_F(RoutineTest, WaitUntilAndWaitWhileAreCheckedFromTheNextFrame) {
  bool flag = true;
  int calls = 0;
  bool untilDone = false, whileDone = false;
  sched.Start(1, Until(
                     [&] {
                       ++calls;
                       return flag;
                     },
                     untilDone));
  sched.Start(1, While([&] { return !flag; }, whileDone));
  EXPECT_FALSE(untilDone);  // true at once, yet the wait still lasts a frame
  // Starting the routine does not call the predicate either.
  EXPECT_EQ(calls, 0);
  Frame();
  EXPECT_TRUE(untilDone);
  EXPECT_TRUE(whileDone);
  EXPECT_EQ(calls, 1);

  // The predicates capture the flag by reference, so changing it here steers the new pair of
  // routines; the first pair has already finished.
  flag = false;
  untilDone = whileDone = false;
  calls = 0;
  sched.Start(1, Until(
                     [&] {
                       ++calls;
                       return flag;
                     },
                     untilDone));
  sched.Start(1, While([&] { return !flag; }, whileDone));
  Frames(3);
  EXPECT_FALSE(untilDone);
  EXPECT_FALSE(whileDone);
  EXPECT_EQ(calls, 3);  // once per frame
  flag = true;
  Frame();
  EXPECT_TRUE(untilDone);
  EXPECT_TRUE(whileDone);
}
