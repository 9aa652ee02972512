#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "analytics/LogServerManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Resources.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/SystemInfo.h"
#include "engine/time/Time.h"
#include "profile/SaveData.h"
#include "profile/SaveData2.h"
#include "profile/SaveManager.h"
#include "services/ConfigManager.h"

// A data folder, a configuration naming the endpoint, an engine on the virtual clock and a
// settable wall clock: Unix time = base + the run's virtual time. Restart() ends the run and starts
// another on the same data folder, as quitting and launching the game again would.
class AnalyticsTest : public ::testing::Test {
 protected:
  static constexpr double kBase = 1'760'000'000;  // a Unix time in 2025

  void SetUp() override {
    std::string pattern = engine::Files::Join(testing::TempDir(), "tw-analytics-XXXXXX");
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    engine::Application::SetPersistentDataPath(folder_);
    engine::SystemInfo::ResetForTesting();
    ResetProfile();
    engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
      logLines.emplace_back(line);
      if (level == engine::LogLevel::Error) errorLines.emplace_back(line);
    });
    LogServerManager::SetClockForTesting(
        [this] { return clockBase + engine::Time::realtimeSinceStartupAsDouble(); });
    NewEngine();
  }

  void TearDown() override {
    engine_.reset();
    LogServerManager::SetClockForTesting(nullptr);
    ConfigManager::ResetInstance();
    ResetProfile();
    engine::Log::ResetSink();
    (void)engine::Files::RemoveAll(folder_);
  }

  static void ResetProfile() {
    SaveData::ResetInstance();
    SaveData2::ResetInstance();
    SaveManager::donsave = false;
  }

  // The configuration of this run: clear JSON with the given endpoint setting.
  static void UseEndpoint(const std::string& analyticsUrl) {
    nlohmann::json config = {{"analytics_url", analyticsUrl}, {"libs", nlohmann::json::object()}};
    ConfigManager::ResetInstance(ConfigManager::FromText(config.dump()));
  }

  // The manager on its own root object; its Start (the launch) runs in the next frame.
  LogServerManager* MakeManager() {
    engine::GameObject* go = engine::GameObject::Create("LogServerManager");
    engine::Object::DontDestroyOnLoad(go);
    return go->AddComponent<LogServerManager>();
  }

  // Ends this run and starts the next one `offlineSeconds` later; the profile is read from disk.
  void Restart(double offlineSeconds) {
    clockBase += engine::Time::realtimeSinceStartupAsDouble() + offlineSeconds;
    engine_.reset();
    ResetProfile();
    NewEngine();
  }

  void Step(int frames = 1) { engine_->Step(frames); }
  void Advance(double seconds) { engine_->Advance(seconds); }
  [[nodiscard]] int64_t Now() const { return LogServerManager::Now(); }

  // Lets answers of the network worker arrive (no frame passes) until `done` or ten seconds.
  static bool WaitFor(const std::function<bool()>& done, double seconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      engine::MainThreadQueue::Drain();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  [[nodiscard]] size_t Count(std::string_view text) const {
    size_t n = 0;
    for (const auto& l : logLines) n += l.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
  [[nodiscard]] const std::string& folder() const { return folder_; }
  [[nodiscard]] std::string unsentFile() const {
    return folder_ + "/Data/" + LogServerManager::kUnsentFileName;
  }

  double clockBase = kBase;
  std::vector<std::string> logLines;
  std::vector<std::string> errorLines;

 private:
  void NewEngine() {
    engine_ = std::make_unique<engine::Engine>();
    if (const char* assets = std::getenv("TW_ASSETS_DIR")) engine::Resources::SetAssetsRoot(assets);
  }

  std::string folder_;
  std::unique_ptr<engine::Engine> engine_;
};
