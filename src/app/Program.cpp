#include "app/Program.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

#include <fmt/ranges.h>

#include "BuildSettings.h"
#include "app/Automation.h"
#include "content/PersistentRoot.h"
#include "engine/platform/DeepLinkPlugin.h"
#include "profile/SaveData.h"
#include "services/ConfigManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/random/Random.h"

namespace fs = std::filesystem;

namespace {

// The assets folder: the one given, else next to an installed program, else the source tree's.
std::string FindAssets(const std::string& given) {
  if (!given.empty()) return given;
  if (const char* env = std::getenv("TW_ASSETS_DIR"); env && *env) return env;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (const fs::path& candidate : {exe.parent_path() / "assets", exe.parent_path() / "../share/tarnwick/assets"}) {
      if (fs::is_directory(candidate / "Datas", ec)) return candidate.lexically_normal().string();
    }
  }
  return tw::settings::kSourceAssetsDir;
}

// Keeps the last few runs' logs: tarnwick.log is this run, tarnwick.1.log the one before, ...
void RotateLogs(const fs::path& folder, int keep) {
  std::error_code ec;
  for (int i = keep - 1; i >= 1; --i) {
    const fs::path from = folder / (i == 1 ? "tarnwick.log" : "tarnwick." + std::to_string(i - 1) + ".log");
    const fs::path to = folder / ("tarnwick." + std::to_string(i) + ".log");
    if (fs::exists(from, ec)) fs::rename(from, to, ec);
  }
}

}  // namespace

Program::Program(Options options) : options_(std::move(options)) {}

Program::~Program() {
  if (scriptReader_.joinable()) scriptReader_.detach();  // blocked on input that will not come
}

bool Program::SetUpFolders() {
  engine::Resources::SetAssetsRoot(FindAssets(options_.assetsDir));
  if (!options_.dataDir.empty()) engine::Application::SetPersistentDataPath(options_.dataDir);
  std::error_code ec;
  const std::string data = engine::Application::persistentDataPath();
  fs::create_directories(data, ec);
  if (!fs::is_directory(data, ec)) {
    std::cerr << "tarnwick: cannot use the data folder " << data << "\n";
    return false;
  }
  return true;
}

void Program::SetUpLog() {
  if (options_.logLevel == "warn") engine::Log::SetMinimumLevel(engine::LogLevel::Warn);
  if (options_.logLevel == "error") engine::Log::SetMinimumLevel(engine::LogLevel::Error);
  const fs::path logs = fs::path(engine::Application::persistentDataPath()) / "logs";
  std::error_code ec;
  fs::create_directories(logs, ec);
  RotateLogs(logs, 5);
  engine::Log::SetFile((logs / "tarnwick.log").string());
}

void Program::StartScript() {
  auto owned = std::make_unique<automation::Automation>(std::cout);
  automation_ = owned.get();
  engine::Engine::Current().AddSubsystem(std::move(owned));
  automation::Automation* a = automation_;
  a->Register("deeplink", [](const automation::Json& args) {
    if (!args.contains("uri") || !args["uri"].is_string()) {
      return automation::Result::Fail("badRequest", "deeplink needs a \"uri\" text");
    }
    engine::DeepLinkPlugin::Deliver(args["uri"].get<std::string>());
    return automation::Result::Ok();
  });
  a->AddStateProvider([](automation::Json& s) {
    if (!SaveData::HasInstance()) return;
    s["money"] = SaveData::Instance().Money();
    s["playerName"] = SaveData::Instance().PlayerName();
  });
  const std::string source = options_.script;
  scriptReader_ = std::thread([a, source] {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (source != "-") {
      file.open(source);
      in = &file;
    }
    std::string line;
    while (std::getline(*in, line)) a->Feed(line);
    a->EndOfInput();
  });
}

bool Program::ShouldStop(int framesRun) const {
  if (options_.frames >= 0 && framesRun >= options_.frames) return true;
  if (engine::Application::quitRequested()) return true;
  if (automation_ && automation_->QuitRequested() && !automation_->Busy()) return true;
  return false;
}

int Program::Run() {
  if (!SetUpFolders()) return 1;
  SetUpLog();
  // A script's replies go to standard output; log lines stay on standard error and in the file.
  engine::Engine::Options engineOptions;
  engineOptions.fixedFrameStep = options_.headless ? 1.0 / 60.0 : 0.0;
  engineOptions.seed = options_.seed ? *options_.seed : std::random_device{}();
  engine::Engine engine(engineOptions);
  engine::Log::Info("Tarnwick {} starting ({}), data in {}", tw::settings::kVersion,
                    options_.headless ? "headless" : "windowed", engine::Application::persistentDataPath());
  engine::PlayerPrefs::Load(engine::Application::persistentDataPath());
  if (!options_.configFile.empty()) ConfigManager::SetConfigFile(options_.configFile);
  engine::DeepLinkPlugin::Register();

  if (!options_.script.empty()) StartScript();
  const auto failed = PersistentRoot::Build();
  if (!failed.empty()) engine::Log::Warn("Start-up went on without: {}", fmt::join(failed, ", "));
  if (!options_.scene.empty() && !engine.LoadSceneNow(options_.scene)) return 1;
  for (const auto& uri : options_.deeplinks) engine::DeepLinkPlugin::Deliver(uri);

  int framesRun = 0;
  while (!ShouldStop(framesRun)) {
    if (automation_ && options_.headless) {
      // Frames advance only while the script asks for them, so a run is reproducible.
      automation_->WaitForWork();
      if (automation_->InputEnded() && !automation_->Busy()) break;
      if (automation_->QuitRequested() && !automation_->Busy()) break;
    }
    if (options_.headless) {
      engine.Step(1);  // the virtual clock moves one frame step
    } else {
      engine.Tick();
    }
    ++framesRun;
    if (!options_.headless && !automation_ && options_.frames < 0 && options_.screenshot.empty()) {
      // Until the window lands there is nothing to show: one frame proves the loop and stops.
      break;
    }
  }
  engine::Application::RaiseQuit();
  engine::PlayerPrefs::Save();
  engine::Log::Info("Tarnwick stopped after {} frames", framesRun);
  return 0;
}
