/*
 * Checks how the engine's clocks relate: scaled game time, unscaled time, and the fixed clock that
 * drives FixedUpdate. The fixture spawns a probe that counts fixed steps and notes what Time
 * reports from inside them. Tests change the time scale or push the virtual clock forward, run
 * frames, and compare the clocks. The last test covers the main-thread queue, whose actions run
 * within a frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "CoreTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/time/Time.h"

using namespace engine;
using coretest::Probe;

namespace {

class TimeTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    probe = Spawn("p", nullptr, [this](Probe& p) {
      p.onFixedUpdate = [this](Probe&) {
        ++fixedSteps;
        // Recorded here because Time answers differently inside a fixed step: deltaTime gives the
        // fixed step, as against the frame's delta outside.
        fixedDeltaSeen = Time::deltaTime();
        fixedTimeSeen = Time::time();
        EXPECT_TRUE(Time::inFixedTimeStep());
      };
    });
  }
  // Steps `frames` frames; returns the most fixed steps seen in one of them.
  int StepCountingFixed(int frames) {
    int most = 0;
    for (int i = 0; i < frames; ++i) {
      const int before = fixedSteps;
      Step();
      most = std::max(most, fixedSteps - before);
    }
    return most;
  }
  // The rule after any frame: the fixed clock is not ahead of game time and lags it by less than
  // one fixed step. The 1e-4 allows for float rounding.
  void ExpectFixedClockCaughtUp() const {
    EXPECT_LE(Time::fixedTime(), Time::time() + 1e-4f);
    EXPECT_LT(Time::time() - Time::fixedTime(), Time::fixedDeltaTime() + 1e-4f);
  }

  Probe* probe = nullptr;
  int fixedSteps = 0;
  float fixedDeltaSeen = 0;
  float fixedTimeSeen = 0;
};

TEST_F(TimeTest, NormalSpeedRunsFiftyFixedStepsPerSecond) {
  StepCountingFixed(60);
  EXPECT_NEAR(Time::time(), 1.0f, 1e-4f);
  EXPECT_NEAR(Time::deltaTime(), 1.0f / 60, 1e-6f);
  // One second at 50 steps per second; the tolerance of 1 covers a step that falls just before or
  // after the end.
  EXPECT_NEAR(fixedSteps, 50, 1);
  EXPECT_FLOAT_EQ(fixedDeltaSeen, Time::fixedDeltaTime()) << "deltaTime inside FixedUpdate is the fixed step";
  EXPECT_FLOAT_EQ(fixedTimeSeen, Time::fixedTime());
  EXPECT_FALSE(Time::inFixedTimeStep());
  ExpectFixedClockCaughtUp();
}

TEST_F(TimeTest, TimeScaleZeroStopsGameTimeAndFixedSteps) {
  Step();
  Time::SetTimeScale(0);
  const float t0 = Time::time();
  const int frame0 = Time::frameCount();
  const float unscaled0 = Time::unscaledTime();
  const int before = fixedSteps;
  StepCountingFixed(120);
  EXPECT_EQ(fixedSteps, before) << "no FixedUpdate while time stands still";
  EXPECT_FLOAT_EQ(Time::time(), t0);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 60, 1e-6f);
  EXPECT_NEAR(Time::unscaledTime() - unscaled0, 2.0f, 1e-3f);
  EXPECT_EQ(Time::frameCount(), frame0 + 120);
  // One frame before the scale was set to 0 plus the 120 after it.
  EXPECT_EQ(Count("p.Update"), 121) << "Update still runs every frame";
}

TEST_F(TimeTest, SlowMotionRunsFixedStepsInGameTime) {
  Time::SetTimeScale(0.01f);
  const int most = StepCountingFixed(600);  // 10 s of real time, 0.1 s of game time
  EXPECT_NEAR(Time::time(), 0.1f, 1e-4f);
  EXPECT_NEAR(Time::deltaTime(), 0.01f / 60, 1e-7f);
  EXPECT_NEAR(fixedSteps, 5, 1);
  // A frame adds only 0.01/60 s of game time, far less than a fixed step, so no frame can owe two.
  EXPECT_EQ(most, 1);
  ExpectFixedClockCaughtUp();
}

TEST_F(TimeTest, AStallCapsGameTimeButNotUnscaledTime) {
  Step();
  const float t0 = Time::time();
  const float unscaled0 = Time::unscaledTime();
  const double real0 = Time::realtimeSinceStartupAsDouble();
  const int before = fixedSteps;
  // The clock is moved and Tick called directly, so that a single frame sees the whole 5 s gap.
  engine().virtualClock()->Advance(5.0);
  engine().Tick();
  EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime());
  EXPECT_NEAR(Time::time() - t0, Time::maximumDeltaTime(), 1e-5f);
  // Unscaled time keeps step with the real clock, which real-time waits read.
  EXPECT_NEAR(Time::unscaledDeltaTime(), 5.0f, 1e-4f);
  EXPECT_NEAR(Time::unscaledTime() - unscaled0, Time::realtimeSinceStartupAsDouble() - real0, 1e-4);
  // At 50 steps per second, 17 steps cover 0.34 s; catching up on the full 5 s would take about
  // 250.
  EXPECT_LE(fixedSteps - before, 17);
  ExpectFixedClockCaughtUp();
}

TEST_F(TimeTest, FastForwardWithSlowFramesKeepsTheFixedClockInStep) {
  Step();
  Time::SetTimeScale(4);
  for (int i = 0; i < 10; ++i) {
    // Uncapped, 0.3 s at scale 4 would be 1.2 s of game time in one frame.
    engine().virtualClock()->Advance(0.3);
    engine().Tick();
    EXPECT_LE(Time::deltaTime(), Time::maximumDeltaTime() + 1e-6f) << "game time never jumps further";
  }
  ExpectFixedClockCaughtUp();
  // Back at speed, frames run the usual one or two fixed steps, no backlog.
  Time::SetTimeScale(1);
  EXPECT_LE(StepCountingFixed(30), 2);
  ExpectFixedClockCaughtUp();
}

TEST_F(TimeTest, AdvanceRunsAtLeastTheTimeAsked) {
  for (double seconds : {0.02, 0.1, 0.5, 1.0 / 60}) {
    const float t0 = Time::time();
    const int f0 = Time::frameCount();
    Advance(seconds);
    // Whole frames are run, so time may overshoot by less than one. For 0.02 s at 60 frames per
    // second that means two frames, 0.0333 s, below the limit of 0.0367.
    EXPECT_GE(Time::time() - t0, seconds - 1e-5) << seconds;
    EXPECT_LT(Time::time() - t0, seconds + 1.0 / 60) << seconds;
    EXPECT_GE(Time::frameCount() - f0, 1);
  }
}

TEST_F(TimeTest, AThrowingMainThreadActionIsLoggedAndTheRestRun) {
  int ran = 0;
  // Posted first, so the second action runs only if the exception does not end the draining of the
  // queue.
  MainThreadQueue::Post([] { throw std::runtime_error("late reply broke"); });
  MainThreadQueue::Post([&] { ++ran; });
  EXPECT_NO_THROW(Step());
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(Logged("late reply broke"));
  EXPECT_EQ(Count("p.Update"), 1) << "the frame went on";
}

}  // namespace
