#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "battle/EventCenter.h"
#include "engine/audio/AudioListener.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "sdk/Adjust.h"
#include "sdk/Loom.h"
#include "sdk/MaxSdk.h"
#include "sdk/ZDebug.h"
#include "sdk/ZError.h"
#include "services/ConfigManager.h"
#include "support/SceneTest.h"

// A fresh framework for each test: empty preferences, the ad and attribution layers reset, and a
// configuration with both sections whose simulated network always fills after half a second.
class SdkTest : public SceneTest {
 protected:
  static constexpr const char* kSdkKey = "SECRET-sdk-key-0123456789abcdefghij";
  static constexpr const char* kAppToken = "SECRETapptok9";

  void SetUp() override {
    SceneTest::SetUp();
    ResetLayers();
    // The attribution layer's install record and outbox start afresh too.
    (void)engine::Files::RemoveAll(
        engine::Files::Join(engine::Application::persistentDataPath(), "attribution"));
    engine::PlayerPrefs::DeleteAll();
    UseConfig(ConfigText());
  }
  void TearDown() override {
    ResetLayers();
    ConfigManager::ResetInstance();
    engine::PlayerPrefs::DeleteAll();
    SceneTest::TearDown();
  }

  static void ResetLayers() {
    Zelk::MaxSdk::Shutdown();
    Zelk::AdjustSdk::Adjust::Reset();
    Zelk::Loom::Reset();
    Zelk::ZDebug::Reset();
    Zelk::ZError::ResetTextChoice();
    EventCenter::Clear();
    engine::Time::SetTimeScale(1);
    engine::AudioListener::ResetGlobals();
  }

  // `maxExtra` and `adjustExtra` are added to those sections (",\"key\": value" ...).
  static std::string ConfigText(const std::string& maxExtra = "", const std::string& adjustExtra = "",
                                bool withAdjust = true) {
    std::string adjust = std::string(R"("adjust": {"app_id": ")") + kAppToken +
                         R"(", "sim_attribution_seconds": 0, "events": {"open": "tok_open", "ad": "tok_ad",
        "noads": "tok_noads", "ad_analysis": "tok_analysis", "deeplink": "tok_deeplink",
        "stage_start": "tok_stage"})" +
                         adjustExtra + "},";
    return std::string(R"({"device_list": ["test-device-1"], "libs": {)") + (withAdjust ? adjust : "") +
           R"("max": {"sdk_key": ")" + kSdkKey +
           R"(", "interstitial_ad_unit_id": "iv-unit", "rewarded_ad_unit_id": "rv-unit",
        "max_banner_ad_unit_id": "banner-unit", "max_mrec_ad_unit_id": "mrec-unit",
        "sim_fill_rate": 1, "sim_load_seconds": 0.5, "sim_init_seconds": 0.1,
        "sim_interstitial_seconds": 3, "sim_rewarded_seconds": 5)" +
           maxExtra + "}}}";
  }

  static void UseConfig(const std::string& text) {
    auto config = std::make_unique<ConfigManager>();
    ASSERT_TRUE(config->LoadFromText(text));
    ConfigManager::ResetInstance(std::move(config));
  }

  // Steps frames until `done` holds; false after `seconds` of game frames.
  bool StepUntil(const std::function<bool()>& done, double seconds = 30) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  // For answers from the network: frames pass until `done` holds or `realSeconds` of wall-clock
  // time are over (a generous limit; the answer normally takes milliseconds).
  bool StepUntilAnswered(const std::function<bool()>& done, double realSeconds = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }

  [[nodiscard]] int CountLogged(std::string_view text) const {
    int n = 0;
    for (const auto& l : logLines) n += l.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
};
