/*
 * Base fixture for engine tests: SetUp builds the engine and routes log lines into two vectors, a
 * test moves time with Step or Advance, and Logged searches what was captured.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

// A fresh engine with a virtual clock (1/60 s per frame) for each test, and the log captured.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<engine::Engine>();
    if (const char* assets = std::getenv("TW_ASSETS_DIR")) engine::Resources::SetAssetsRoot(assets);
    // An error line goes into both vectors, so logLines stays the complete record in order.
    engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
      logLines.emplace_back(line);
      if (level == engine::LogLevel::Error) errorLines.emplace_back(line);
    });
  }
  void TearDown() override {
    // The engine goes first, so lines logged during its destruction are still captured.
    engine_.reset();
    engine::Log::ResetSink();
  }

  void Step(int frames = 1) { engine_->Step(frames); }
  void Advance(double seconds) { engine_->Advance(seconds); }
  engine::Engine& engine() { return *engine_; }

  [[nodiscard]] bool Logged(std::string_view text) const {
    for (const auto& l : logLines) {
      if (l.find(text) != std::string::npos) return true;
    }
    return false;
  }

  std::vector<std::string> logLines;
  std::vector<std::string> errorLines;

 private:
  std::unique_ptr<engine::Engine> engine_;
};
