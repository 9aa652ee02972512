#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "CrossSample.h"
#include "CrossSampleServer.h"
#include "crosspromo/CrossDownManager.h"
#include "crosspromo/CrossPanelTemplates.h"
#include "crosspromo/CrossSaveData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/render/Screen.h"
#include "services/ConfigManager.h"

// Material of the five sample games, made once per test program (ffmpeg takes a moment).
struct SampleZips {
  std::string video;
  std::string frames;
};
inline const std::vector<SampleZips>& Samples() {
  static const std::vector<SampleZips> zips = [] {
    std::vector<SampleZips> out;
    std::string error;
    const std::string work = testing::TempDir();
    for (const auto& g : cross_sample::Games()) {
      SampleZips z{cross_sample::VideoZip(g, work, &error), cross_sample::FrameZip(g, work, &error, 6)};
      EXPECT_FALSE(z.video.empty() || z.frames.empty()) << error;
      out.push_back(std::move(z));
    }
    return out;
  }();
  return zips;
}

// A data folder, a real endpoint on 127.0.0.1 named by the configuration, and an engine on the
// virtual clock. Restart() ends the run (no quit event: as if the program were killed) and starts
// another on the same folder.
class CrossTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = engine::Files::Join(testing::TempDir(), "tw-cross-XXXXXX");
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    engine::Application::SetPersistentDataPath(folder);
    engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
      logLines.emplace_back(line);
      if (level == engine::LogLevel::Error) errorLines.emplace_back(line);
    });
    UseEndpoint(server.Base());
    CrossSaveData::ResetInstance();
    NewEngine();
  }

  void TearDown() override {
    server.Release();
    engine_.reset();
    CrossSaveData::ResetInstance();
    ConfigManager::ResetInstance();
    engine::Screen::ResetForTesting();
    engine::Application::SetUrlOpener("");
    engine::Log::ResetSink();
    (void)engine::Files::RemoveAll(folder);
  }

  static void UseEndpoint(const std::string& url, nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json config = {{"cross_promotion_url", url}, {"libs", nlohmann::json::object()}};
    config.update(extra);
    ConfigManager::ResetInstance(ConfigManager::FromText(config.dump()));
  }

  void NewEngine() {
    engine_ = std::make_unique<engine::Engine>();
    if (const char* assets = std::getenv("TW_ASSETS_DIR")) engine::Resources::SetAssetsRoot(assets);
    RegisterCrossPanelTemplates();
  }
  void Restart() {
    manager = nullptr;
    engine_.reset();
    CrossSaveData::ResetInstance();
    NewEngine();
  }

  // Serves `games` of the samples: their zips and a list naming them, in this order.
  nlohmann::json Serve(const std::vector<int>& games) {
    std::vector<cross_sample::Game> list;
    for (int i : games) {
      list.push_back(cross_sample::Games()[i]);
      server.SetFile(Slug(i) + ".video.zip", Samples()[i].video);
      server.SetFile(Slug(i) + ".gif.zip", Samples()[i].frames);
    }
    nlohmann::json doc = server.ListOf(list);
    server.SetList(doc.dump());
    return doc;
  }
  static std::string Slug(int i) { return cross_sample::Games()[i].slug; }
  static std::string Name(int i) { return cross_sample::Games()[i].name; }
  // An entry naming this game's own package.
  nlohmann::json OwnEntry() const {
    return {{"package_name", engine::Application::identifier()},
            {"game_name", "Tarnwick"},
            {"download_url", server.FileUrl("self.video.zip")},
            {"gif_download_url", server.FileUrl("self.gif.zip")},
            {"adjust_name", "tarnwick"}};
  }

  // The manager on its own object; it starts at the next frame.
  CrossDownManager* MakeManager() {
    engine::GameObject* go = engine::GameObject::Create("CrossDownManager");
    engine::Object::DontDestroyOnLoad(go);
    manager = go->AddComponent<CrossDownManager>();
    manager->App_Name = "Tarnwick";
    manager->adid = "ifa-test";
    return manager;
  }

  // Runs frames (1/60 s of game time each) while letting the network and the unpacking threads
  // answer, until `done` or 60 s of real time.
  bool RunUntil(const std::function<bool()>& done, double seconds = 60) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      engine_->Step(1);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return false;
  }
  bool RunToEnd() {
    return RunUntil([this] { return manager && manager->finished(); });
  }
  void Step(int frames = 1) { engine_->Step(frames); }
  void Advance(double seconds) { engine_->Advance(seconds); }

  [[nodiscard]] size_t Count(std::string_view text) const {
    size_t n = 0;
    for (const auto& l : logLines) n += l.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
  [[nodiscard]] size_t Gets(const std::string& file) const {
    size_t n = 0;
    for (const auto& r : server.Requests("/files/" + file)) n += r.method == "GET" ? 1 : 0;
    return n;
  }
  [[nodiscard]] std::string Path(const std::string& relative) const { return folder + "/" + relative; }

  cross_sample::Server server;
  std::string folder;
  CrossDownManager* manager = nullptr;
  std::vector<std::string> logLines;
  std::vector<std::string> errorLines;

 private:
  std::unique_ptr<engine::Engine> engine_;
};
