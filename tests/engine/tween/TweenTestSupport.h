#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/TweenManager.h"

// A fresh engine per test. Tween maths is stepped by hand through the manager (exact frame
// times); frame-order tests step the engine itself.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<engine::Engine>();
    engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
      if (level != engine::LogLevel::Info) problems.emplace_back(line);
    });
  }
  void TearDown() override {
    engine_.reset();
    engine::Log::ResetSink();
  }

  void Tick(float dt, float unscaledDt) { engine::TweenManager::Current().Update(dt, unscaledDt); }
  void Tick(float dt = 0.25f) { Tick(dt, dt); }
  void Ticks(int n, float dt = 0.25f) {
    for (int i = 0; i < n; ++i) Tick(dt);
  }
  engine::Engine& engine() { return *engine_; }
  void DestroyEngine() { engine_.reset(); }

  // A float tween of `value`, counting setter calls.
  engine::Tweener Float(float end, float duration) {
    return engine::Tweens::To([this] { return value; },
                               [this](float v) {
                                 value = v;
                                 ++sets;
                               },
                               end, duration);
  }
  engine::Tweener Linear(float end, float duration) {
    return Float(end, duration).SetEase(engine::Ease::Linear);
  }

  float value = 0;
  int sets = 0;
  std::vector<std::string> problems;

 private:
  std::unique_ptr<engine::Engine> engine_;
};
