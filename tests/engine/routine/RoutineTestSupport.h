#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Waits.h"
#include "engine/time/Time.h"

// A scheduler driven by hand through the frame's phases, with the clock set directly and the
// log captured. No scene objects are involved.
class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    engine::RoutineScheduler::SetCurrent(&sched);
    engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
  }
  void TearDown() override {
    sched.StopAllRoutines();
    engine::RoutineScheduler::SetCurrent(nullptr);
    engine::Log::ResetSink();
    engine::Time::Reset();
  }

  // Starts a frame: the clock moves by `dt` seconds of real time.
  void BeginFrame(float dt = 0.25f) {
    real_ += dt;
    engine::Time::BeginFrame(real_, dt);
  }
  void FixedStep() {
    engine::Time::BeginFixedStep();
    sched.ResumeAfterFixedStep();
    engine::Time::EndFixedStep();
  }
  // One whole frame as the engine runs it (fixed steps, update phase, end of frame).
  void Frame(float dt = 0.25f, int fixedSteps = 0) {
    BeginFrame(dt);
    for (int i = 0; i < fixedSteps; ++i) FixedStep();
    sched.ResumeAfterUpdate();
    sched.ResumeEndOfFrame();
  }
  void Frames(int n, float dt = 0.25f) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }

  engine::RoutineScheduler sched;
  std::vector<std::string> trace;
  std::vector<std::string> errors;

 private:
  double real_ = 0;
};

// Sets a flag when destroyed: shows whether a routine's frame was freed.
struct FrameGuard {
  bool* destroyed;
  explicit FrameGuard(bool* flag) : destroyed(flag) {}
  FrameGuard(const FrameGuard&) = delete;
  FrameGuard& operator=(const FrameGuard&) = delete;
  ~FrameGuard() { *destroyed = true; }
};
