#include "app/Program.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

#include <fmt/ranges.h>

#include "BuildSettings.h"
#include "app/Automation.h"
#include "app/InputCommands.h"
#include "app/AimCommand.h"
#include "app/Autoplay.h"
#include "app/BenchReport.h"
#include "app/HubReadiness.h"
#include "app/ObjectPaths.h"
#include "app/Replay.h"
#include "app/ScriptReader.h"
#include "app/StopSignals.h"
#include "content/PersistentRoot.h"
#include "animals/AnmBase.h"
#include "battle/BattleLauncher.h"
#include "screens/StagePanel.h"
#include "battle/GameManager.h"
#include "battle/WaveManager.h"
#include "content/RenderTestOverlay.h"
#include "content/scenes/BattleScene.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/backend/al/OpenALBackend.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/gl/GlRenderer.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UIBase.h"
#include "ui/UIManager.h"
#include "engine/platform/DeepLinkPlugin.h"
#include "engine/platform/Files.h"
#include "profile/SaveData.h"
#include "services/ConfigManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/StartupTimeline.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "engine/time/Recording.h"

namespace fs = std::filesystem;

namespace {

// Half a second of game time: about what a scene's preparation takes on a slow machine.
constexpr int kHeadlessHandOverFrames = 30;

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

// Why a picture cannot be written to `path`, or empty when its folder takes it.
std::string ScreenshotProblem(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return "it is a folder";
  fs::path folder = fs::path(path).parent_path();
  if (folder.empty()) folder = ".";
  if (!fs::is_directory(folder, ec)) return "the folder " + folder.string() + " does not exist";
  if (::access(folder.c_str(), W_OK) != 0) return "the folder " + folder.string() + " is not writable";
  return {};
}

}  // namespace

Program::Program(Options options) : options_(std::move(options)) {}

Program::~Program() {
  if (!replayFolder_.empty()) {
    std::error_code ec;
    fs::remove_all(replayFolder_, ec);
  }
}

bool Program::PrepareReplay() {
  auto fail = [&](const std::string& why) {
    std::cerr << "tarnwick: cannot replay " << options_.replay << ": " << why << "\n";
    return false;
  };
  std::error_code ec;
  const auto size = fs::file_size(options_.replay, ec);
  if (ec) return fail(ec.message());
  if (size > (uintmax_t{1} << 30)) return fail("the file is bigger than 1 GiB");
  auto text = engine::Files::ReadAll(options_.replay);
  if (!text.ok()) return fail(text.error());
  std::string error;
  auto log = engine::Recording::Parse(*text, &error);
  if (!log) return fail(error);
  auto start = replay::StartOf(log->header);
  if (!start.ok()) return fail(start.error());
  // The replay starts from the recorded profile in a folder of its own: the player's is never
  // read or written.
  std::string folder = (fs::temp_directory_path(ec) / "tarnwick-replay-XXXXXX").string();
  if (!::mkdtemp(folder.data())) return fail("cannot make a temporary data folder");
  replayFolder_ = folder;
  if (auto restored = replay::RestoreFolder(start->files, folder); !restored.ok()) return fail(restored.error());
  options_.headless = true;
  options_.dataDir = folder;
  options_.seed = start->seed;
  options_.scene = start->scene;
  options_.level = start->level;
  options_.width = start->width;
  options_.height = start->height;
  replayFrameStep_ = start->frameStep;
  replayLog_ = std::move(*log);
  return true;
}

bool Program::StartRecording(uint32_t seed, double frameStep) {
  auto files = replay::SnapshotFolder(engine::Application::persistentDataPath());
  if (!files.ok()) {
    std::cerr << "tarnwick: cannot record: " << files.error() << "\n";
    return false;
  }
  recordFile_ = std::make_unique<std::ofstream>(options_.record, std::ios::binary | std::ios::trunc);
  if (!*recordFile_) {
    std::cerr << "tarnwick: cannot write the recording " << options_.record << "\n";
    return false;
  }
  replay::Start start;
  start.seed = seed;
  start.frameStep = frameStep;
  start.scene = options_.scene;
  start.level = options_.level;
  start.width = options_.width;
  start.height = options_.height;
  start.files = std::move(*files);
  engine::Recording::StartRecording(*recordFile_, replay::HeaderOf(start));
  return true;
}

int Program::FinishRecording(int exitCode) {
  if (driver_) driver_->Finish();
  const engine::Recording::Mode mode = engine::Recording::mode();
  if (mode == engine::Recording::Mode::Record) {
    engine::Recording::Stop();
    recordFile_->close();
    if (!*recordFile_) {
      std::cerr << "tarnwick: the recording " << options_.record << " could not be written in full\n";
      return 1;
    }
    engine::Log::Info("Recording of {} frames written to {}", engine::Time::frameCount(), options_.record);
    return exitCode;
  }
  if (mode != engine::Recording::Mode::Replay) return exitCode;
  const int end = engine::Recording::EndFrame();
  const int frame = engine::Time::frameCount();
  const auto mismatches = engine::Recording::Mismatches();
  engine::Recording::Stop();
  for (const auto& m : mismatches) std::cout << "replay: " << m << "\n";
  const bool same = driver_ && driver_->firstMismatch() < 0 && driver_->hashesChecked() > 0 && frame == end;
  if (same) {
    std::cout << fmt::format("replay: {} frames, {} state hashes match the recording\n", frame,
                             driver_->hashesChecked());
  } else if (frame != end) {
    std::cout << fmt::format("replay: stopped at frame {}, the recording at frame {}\n", frame, end);
  } else if (driver_ && driver_->firstMismatch() >= 0) {
    std::cout << fmt::format("replay: the state first differs at frame {}\n", driver_->firstMismatch());
  } else {
    std::cout << "replay: the recording holds no state hash to check\n";
  }
  std::cout.flush();
  return same ? exitCode : 3;
}

bool Program::SetUpFolders() {
  const std::string assets = FindAssets(options_.assetsDir);
  std::error_code ec;
  if (!fs::is_directory(assets, ec)) {
    std::cerr << "tarnwick: the assets folder " << assets << " does not exist\n";
    return false;
  }
  engine::Resources::SetAssetsRoot(assets);
  if (!options_.dataDir.empty()) engine::Application::SetPersistentDataPath(options_.dataDir);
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

bool Program::LoadConfiguration() {
  if (options_.configFile.empty()) {
    engine::Log::Info("Configuration: the shipped {}", ConfigManager::kResourceName);
    (void)ConfigManager::Instance();  // read now, so a broken one shows at start
    return true;
  }
  // A file of the user's, never a resource of the same name.
  const std::string path = fs::absolute(options_.configFile).lexically_normal().string();
  auto config = std::make_unique<ConfigManager>();
  if (!config->LoadFromFile(path)) {
    std::cerr << "tarnwick: cannot use the configuration " << options_.configFile
              << ": it cannot be read or is not a configuration (the log says why)\n";
    return false;
  }
  ConfigManager::SetConfigFile(path);
  ConfigManager::ResetInstance(std::move(config));
  engine::Log::Info("Configuration: {}", path);
  return true;
}

std::unique_ptr<automation::ScriptReader> Program::StartScript(int input) {
  SetUpAutomation(std::cout);
  return std::make_unique<automation::ScriptReader>(input, *automation_);
}

void Program::SetUpAutomation(std::ostream& out) {
  auto owned = std::make_unique<automation::Automation>(out);
  automation_ = owned.get();
  engine::Engine::Current().AddSubsystem(std::move(owned));
  automation::Automation* a = automation_;
  automation::RegisterInputCommands(*a);
  automation::RegisterAimCommand(*a);
  a->Register("deeplink", [](const automation::Json& args) {
    if (!args.contains("uri") || !args["uri"].is_string()) {
      return automation::Result::Fail("badRequest", "deeplink needs a \"uri\" text");
    }
    engine::DeepLinkPlugin::Deliver(args["uri"].get<std::string>());
    return automation::Result::Ok();
  });
  a->Register("screenshot", [this](const automation::Json& args) {
    if (!args.contains("path") || !args["path"].is_string()) {
      return automation::Result::Fail("badRequest", "screenshot needs a \"path\"");
    }
    engine::GlRenderer* renderer = Renderer();
    if (!renderer) return automation::Result::Fail("noRenderer", "no renderer could be made for the picture");
    auto shot = std::make_shared<std::optional<engine::FrameCapture>>();
    renderer->RequestCapture([shot](engine::FrameCapture&& c) { *shot = std::move(c); });
    const std::string path = args["path"].get<std::string>();
    return automation::Result::Later([shot, path]() -> std::optional<automation::Result> {
      if (!*shot) return std::nullopt;  // drawn at this frame's render step
      std::string error;
      if (!engine::GlRenderer::WritePng(**shot, path, &error)) {
        return automation::Result::Fail("badRequest", "cannot write " + path + ": " + error);
      }
      return automation::Result::Ok(automation::Json{{"path", path}, {"width", (*shot)->width}, {"height", (*shot)->height}});
    });
  });
  // A widget by path, pressed and released at its centre through the input system.
  a->Register("click", [](const automation::Json& args) {
    if (!args.contains("path") || !args["path"].is_string()) {
      return automation::Result::Fail("badRequest", "click needs a \"path\"");
    }
    engine::GameObject* go = engine::GameObject::Find(args["path"].get<std::string>());
    if (!go) go = automation::Resolve(args["path"].get<std::string>());
    if (!go) return automation::Result::Fail("objectNotFound", "no object at '" + args["path"].get<std::string>() + "'");
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return automation::Result::Fail("objectNotFound", "there is no event system");
    std::string error;
    if (!events->ClickObject(go, &error)) return automation::Result::Fail("badRequest", error);
    // The press and the release reach the game in the next two frames; reply after both.
    auto frames = std::make_shared<int>(0);
    return automation::Result::Later([frames]() -> std::optional<automation::Result> {
      if (++*frames < 2) return std::nullopt;
      return automation::Result::Ok();
    });
  });
  a->SetTextOf([](engine::GameObject& go) -> std::optional<std::string> {
    if (auto* text = go.GetComponent<engine::Text>()) return text->text();
    return std::nullopt;
  });
  a->SetObjectDescriber([](engine::GameObject& go, automation::Json& o) {
    // Where it is on screen, in pixels from the bottom-left: widgets by their rectangle, scene
    // objects through the main camera.
    if (auto* rt = go.GetComponent<engine::RectTransform>()) {
      const engine::Vector3 c = rt->worldCenter();
      o["screen"] = automation::Json::array({c.x, c.y});
    } else if (engine::Camera* cam = engine::Camera::main()) {
      const engine::Vector3 p = cam->WorldToScreenPoint(go.transform()->position());
      if (p.z > 0) o["screen"] = automation::Json::array({p.x, p.y});
    }
  });
  a->AddStateProvider([](automation::Json& s) {
    automation::Json panels = automation::Json::array();
    if (UIManager* ui = engine::FindObjectOfType<UIManager>()) {
      for (UIBase* p : ui->stack()) panels.push_back(p->gameObject()->name());
    }
    s["panels"] = panels;
  });
  a->AddStateProvider([](automation::Json& s) {
    // The battle as a player sees it: state, level, bullets, score, stars and the animals alive.
    GameManager* gm = engine::FindObjectOfType<GameManager>();
    if (!gm) return;
    s["gameState"] = GameStateName(gm->gameState);
    s["level"] = gm->NowLevel();
    s["levelType"] = LevelTypeName(GameManager::Leveltype());
    s["bullets"] = gm->BulletNumber();
    s["score"] = gm->NowScore();
    s["stars"] = gm->nowStar;
    if (WaveManager* wave = WaveManager::instance()) {
      int alive = 0;
      for (const auto& animal : wave->AnmBaseList) alive += animal && animal->hp > 0 ? 1 : 0;
      s["animals"] = alive;
      s["goal"] = wave->sumAttack;
    }
  });
  a->AddStateProvider([](automation::Json& s) {
    if (!SaveData::HasInstance()) return;
    s["money"] = SaveData::Instance().Money();
    s["playerName"] = SaveData::Instance().PlayerName();
  });
}

bool Program::SetUpBackends(engine::Engine& engine) {
  // A replay of a windowed run draws too (into a hidden window): what the cameras saw last frame
  // steers the game (animals out of view are not posed).
  const bool replayDraws = !options_.replay.empty() && replayFrameStep_ == 0;
  if (options_.headless && options_.screenshot.empty() && !replayDraws) {
    engine::HeadlessBackend::Install(engine, options_.width, options_.height);
    return true;  // the audio subsystem keeps its null backend: no sound device
  }
  engine::SdlWindowOptions window;
  window.width = options_.width;
  window.height = options_.height;
  window.fullscreen = options_.fullscreen;
  // A headless run that wants a picture draws into a hidden window (offscreen without a display).
  window.hidden = options_.headless;
  // A benchmark draws as fast as it can.
  window.vsync = !options_.headless && !options_.bench;
  std::string error;
  if (!engine::SdlBackend::Install(engine, window, &error)) {
    engine::Log::Error("Cannot open the game's window: {}", error);
    std::cerr << "tarnwick: cannot open a window: " << error << "\n(--headless runs without one)\n";
    return false;
  }
  if (options_.headless) return true;
  engine::StartupTimeline::Global().MarkDone("window");
  engine::AudioSubsystem* audio = engine::AudioSubsystem::Current();
  audio->SetBackend(engine::OpenALBackend::Create());
  // Sounds are heard from the main camera unless the scene has its own listener.
  audio->SetListenerFallback([](engine::Vector3& position, engine::Quaternion& rotation) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    position = cam->transform()->position();
    rotation = cam->transform()->rotation();
    return true;
  });
  return true;
}

engine::GlRenderer* Program::Renderer() {
  engine::Engine& engine = engine::Engine::Current();
  engine::SdlBackend* sdl = engine.GetSubsystem<engine::SdlBackend>();
  if (!sdl) {
    engine::SdlWindowOptions window;
    window.width = options_.width;
    window.height = options_.height;
    window.hidden = true;
    window.vsync = false;
    std::string error;
    sdl = engine::SdlBackend::Install(engine, window, &error);
    if (!sdl) {
      engine::Log::Error("No renderer for a screenshot: {}", error);
      return nullptr;
    }
  }
  return &sdl->renderer();
}

bool Program::WriteScreenshot() {
  engine::GlRenderer* renderer = Renderer();
  if (!renderer) {
    std::cerr << "tarnwick: no screenshot: no renderer could be made (the log says why)\n";
    return false;
  }
  std::optional<engine::FrameCapture> shot;
  renderer->RequestCapture([&shot](engine::FrameCapture&& c) { shot = std::move(c); });
  engine::Engine& engine = engine::Engine::Current();
  if (engine.virtualClock()) {
    engine.Step(1);
  } else {
    engine.Tick();
  }
  std::string error;
  if (!shot) {
    error = "the frame was not drawn";
  } else if (!engine::GlRenderer::WritePng(*shot, options_.screenshot, &error)) {
    if (error.empty()) error = "the file cannot be written";
  } else {
    engine::Log::Info("Screenshot written to {}", options_.screenshot);
    return true;
  }
  engine::Log::Error("Screenshot failed: {}", error);
  std::cerr << "tarnwick: cannot write the screenshot " << options_.screenshot << ": " << error << "\n";
  return false;
}

std::optional<Program::Stop> Program::ShouldStop(int framesRun) const {
  if (StopSignals::Received() != 0) return Stop::Signal;
  if (automation_ && automation_->QuitRequested() && !automation_->Busy()) return Stop::Quit;
  if (engine::Application::quitRequested()) return Stop::Quit;
  if (options_.frames >= 0 && framesRun >= options_.frames) return Stop::FrameLimit;
  if (!options_.replay.empty() && engine::Time::frameCount() >= engine::Recording::EndFrame()) return Stop::FrameLimit;
  return std::nullopt;
}

Program::Stop Program::RunFrames(engine::Engine& engine, int& framesRun) {
  for (;;) {
    if (auto stop = ShouldStop(framesRun)) return *stop;
    if (automation_ && options_.headless && options_.replay.empty()) {
      // Frames advance only while the script asks for them, so a run is reproducible. The wait
      // is bounded so a stop signal is seen while the script is silent.
      if (!automation_->WaitForWork(std::chrono::milliseconds(100))) continue;
      if (automation_->QuitRequested() && !automation_->Busy()) return Stop::Quit;
      if (automation_->InputEnded() && !automation_->Busy()) return Stop::InputEnded;
    }
    if (options_.headless) {
      engine.Step(1);  // the virtual clock moves one frame step
    } else {
      engine.Tick();
    }
    ++framesRun;
    if (framesRun == 1) engine::StartupTimeline::Global().MarkDone("first frame");
    NoteHubInteractive();
  }
}

void Program::NoteHubInteractive() {
  if (hubNoted_ || !options_.scene.empty()) return;
  if (!startup::HubInteractive()) return;
  hubNoted_ = true;
  engine::StartupTimeline::Global().MarkDone("hub interactive");
}

int Program::RunBench(engine::Engine& engine) {
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
  engine::StartupTimeline& timeline = engine::StartupTimeline::Global();
  const char* mode = options_.headless ? "headless" : "windowed";
  // The start ends after the first frame (drawn and shown in a window) at whose end a click on
  // the hub's Play would start a battle; with a scene asked for, after that scene's first frame.
  engine.Step(1);
  timeline.MarkDone("first frame");
  std::string why;
  if (options_.scene.empty()) {
    for (int frame = 1; frame < 600 && !startup::HubInteractive(&why); ++frame) engine.Step(1);
  }
  if (options_.scene.empty() && !startup::HubInteractive(&why)) {
    std::cout << fmt::format("start-up: the hub was not interactive after 600 frames ({})\n", why);
  } else {
    const double seconds = timeline.SecondsSinceStart();
    timeline.MarkDone(options_.scene.empty() ? "hub interactive" : "start scene's first frame");
    std::cout << fmt::format("start-up: {:.3f} s, process start to {} ({}, {} frames)\n", seconds,
                             options_.scene.empty() ? "the interactive hub" : "the first frame of " + options_.scene,
                             mode, engine::Time::frameCount());
  }
  std::cout << bench::DescribeStartup(timeline.marks());
  engine.Step(1);  // a battle starts after its first frame
  GameManager* gm = engine::FindObjectOfType<GameManager>();
  if (const WaveManager* wave = WaveManager::instance(); gm && wave) {
    std::cout << fmt::format("battle: level {} ({}), {}, {} animals\n", gm->NowLevel(), LevelTypeName(GameManager::Leveltype()),
                             GameStateName(gm->gameState), wave->AnmBaseList.size());
  }
  const int simFrames = 600;
  auto t0 = Clock::now();
  double sim = 0;
  if (engine.GetSubsystem<engine::SdlBackend>()) {
    // In a window every frame is drawn too: count only each frame's simulation part.
    auto owned = std::make_unique<bench::FrameProbe>();
    bench::FrameProbe* probe = owned.get();
    engine.AddSubsystem(std::move(owned));
    for (int i = 0; i < simFrames; ++i) {
      t0 = Clock::now();
      engine.Step(1);
      sim += ms(t0, probe->simulated);
    }
  } else {
    engine.Step(simFrames);
    sim = ms(t0, Clock::now());
  }
  std::cout << fmt::format("simulation: {} frames in {:.3f} s = {:.4f} ms a frame, {:.0f}x real time\n", simFrames,
                           sim / 1000, sim / simFrames, (1000.0 / 60.0) / (sim / simFrames));
  if (engine::GlRenderer* renderer = Renderer()) {
    bench::FrameProbe* probe = engine.GetSubsystem<bench::FrameProbe>();
    if (!probe) {
      auto owned = std::make_unique<bench::FrameProbe>();
      probe = owned.get();
      engine.AddSubsystem(std::move(owned));
    }
    const int renderFrames = 300;
    engine.Step(5);  // uploads and first-frame work outside the measurement
    double simulate = 0, submit = 0, gpu = 0, total = 0;
    long long drawCalls = 0, triangles = 0;
    for (int i = 0; i < renderFrames; ++i) {
      t0 = Clock::now();
      engine.Step(1);
      const auto t1 = Clock::now();
      simulate += ms(t0, probe->simulated);
      submit += ms(probe->simulated, probe->submitted);
      gpu += ms(probe->submitted, probe->presented);
      total += ms(t0, t1);
      drawCalls += renderer->lastFrameStats().drawCalls;
      triangles += renderer->lastFrameStats().triangles;
    }
    const double n = renderFrames;
    std::cout << fmt::format("rendering: {} frames at {}x{} in {:.3f} s = {:.1f} fps ({})\n", renderFrames, options_.width,
                             options_.height, total / 1000, 1000 * n / total, renderer->rendererName());
    std::cout << fmt::format("per frame: {:.0f} draw calls, {:.0f} triangles\n", drawCalls / n, triangles / n);
    std::cout << fmt::format(
        "frame time: {:.2f} ms = simulation {:.2f} ms + render submit {:.2f} ms + GPU wait {:.2f} ms + other {:.2f} ms\n",
        total / n, simulate / n, submit / n, gpu / n, (total - simulate - submit - gpu) / n);
  } else {
    std::cout << "rendering: no renderer could be made\n";
  }
  std::cout << bench::Describe(bench::MeasureMemory());
  std::cout.flush();
  return 0;
}

int Program::Run() {
  if (!options_.replay.empty() && !PrepareReplay()) return 1;
  if (!SetUpFolders()) return 1;
  if (!options_.screenshot.empty()) {
    if (const std::string problem = ScreenshotProblem(options_.screenshot); !problem.empty()) {
      std::cerr << "tarnwick: cannot write the screenshot " << options_.screenshot << ": " << problem << "\n";
      return 1;
    }
  }
  int scriptInput = -1;
  if (!options_.script.empty()) {
    auto opened = automation::ScriptReader::Open(options_.script);
    if (!opened) {
      std::cerr << "tarnwick: cannot read the script " << options_.script << ": " << opened.error() << "\n";
      return 1;
    }
    scriptInput = *opened;
  }
  SetUpLog();
  StopSignals::Install();  // before the window backend, which would take the signals otherwise
  // A script's replies go to standard output; log lines stay on standard error and in the file.
  engine::Engine::Options engineOptions;
  // Benchmarks step a virtual clock as fast as they can, like headless runs.
  engineOptions.fixedFrameStep = options_.headless || options_.bench ? 1.0 / 60.0 : 0.0;
  // A replay keeps the recording run's step (its first frame's length follows from it); the frame
  // times themselves come from the recording.
  if (!options_.replay.empty()) engineOptions.fixedFrameStep = replayFrameStep_;
  engineOptions.seed = options_.seed ? *options_.seed : engine::Recording::Entropy();
  // Headless, a worker's result (a scene's preparation) is taken a fixed number of frames after it
  // was asked for, so a seeded run does not depend on how fast the machine is; a window takes it
  // when it is ready.
  engine::Recording::SetHandOverDelay(options_.headless && !options_.bench ? kHeadlessHandOverFrames : 0);
  // Everything from here on that reads the outside world goes into the recording (or comes from it).
  if (!options_.record.empty() && !StartRecording(engineOptions.seed, engineOptions.fixedFrameStep)) return 1;
  if (replayLog_) {
    engine::Recording::StartReplay(std::move(*replayLog_));
    replayLog_.reset();
  }
  // The bot outlives the engine: the protocol writes its replies into the bot's channel.
  std::unique_ptr<autoplay::Bot> bot;
  engine::Engine engine(engineOptions);
  engine::Log::Info("Tarnwick {} starting ({}), data in {}", tw::settings::kVersion,
                    options_.headless ? "headless" : "windowed", engine::Application::persistentDataPath());
  engine::PlayerPrefs::Load(engine::Application::persistentDataPath());
  if (!LoadConfiguration()) return 1;
  engine::DeepLinkPlugin::Register();
  engine::StartupTimeline::Global().MarkDone("engine and configuration");

  // A benchmark starts as a player's run does, in a window with sound, unless it is headless (its
  // rendering is then measured in a hidden window made after the start).
  if (options_.bench && options_.headless) {
    engine::HeadlessBackend::Install(engine, options_.width, options_.height);
  } else if (!SetUpBackends(engine)) {
    return 1;
  }
  engine::StartupTimeline::Global().MarkDone("backends");
  RegisterRenderTestSceneWithOverlay();
  content::RegisterBattleScenes();
  engine::StartupTimeline::Global().MarkDone("scenes registered");
  // Declared after the engine so it is stopped and joined before the protocol object it feeds
  // goes with the engine.
  std::unique_ptr<automation::ScriptReader> script;
  if (scriptInput >= 0) script = StartScript(scriptInput);
  if (options_.autoplay > 0) {
    bot = std::make_unique<autoplay::Bot>(options_.autoplay, options_.autoplayUnaimed ? autoplay::Bot::Aim::Unaimed
                                                                                     : autoplay::Bot::Aim::Aimed);
    SetUpAutomation(bot->replies());
  }
  if (!options_.replay.empty()) SetUpAutomation(nullOut_);  // the recorded requests, replies unread
  if (!options_.record.empty() || !options_.replay.empty()) {
    auto driver = std::make_unique<replay::Driver>(automation_, std::cout);
    driver_ = driver.get();
    engine.AddSubsystem(std::move(driver));
  }
  // A battle scene asked for is known now: its navigation mesh builds on a worker while the root
  // and the hub are made, and the stage page does not build a scene of its own to be replaced.
  StagePanel::programOpensStartScene = !options_.scene.empty();
  StagePanel::beforeLoadNow = [](const std::string& scene) { (void)content::PrepareNavigationAhead(scene); };
  if (!options_.scene.empty()) (void)content::PrepareNavigationAhead(options_.scene);
  const auto failed = PersistentRoot::Build();
  StagePanel::programOpensStartScene = false;
  if (!failed.empty()) engine::Log::Warn("Start-up went on without: {}", fmt::join(failed, ", "));
  // The next level's battle scene behind the menu, or the scene (and level) asked for.
  const BattleLauncher::StartPlan start = BattleLauncher::PlanStart(options_.scene, options_.level);
  if (!start.error.empty()) {
    std::cerr << "tarnwick: " << start.error << "\n";
    return 2;
  }
  // Without a scene asked for, the stage page has loaded the next level's scene as it was made.
  const bool stageLoaded = options_.scene.empty() && StagePanel::instance() != nullptr;
  if (!stageLoaded && !BattleLauncher::OpenStart(start)) return 1;
  engine::StartupTimeline::Global().MarkDone("start scene");
  for (const auto& uri : options_.deeplinks) engine::DeepLinkPlugin::Deliver(uri);
  if (options_.bench) return RunBench(engine);

  int framesRun = 0;
  if (bot) bot->Start(*automation_);
  const Stop stop = RunFrames(engine, framesRun);
  if (script) script->Stop();
  if (bot) bot->Stop();
  if (automation_) {
    // Every request gets its reply, even those the run ends before.
    if (stop == Stop::FrameLimit) {
      automation_->Abandon("frameLimit", fmt::format("the run reached its frame limit ({} frames) first", options_.frames));
    } else if (stop == Stop::Signal) {
      automation_->Abandon("stopped", fmt::format("the game was stopped by {}", StopSignals::Name(StopSignals::Received())));
    } else {
      automation_->Abandon("stopped", "the game is quitting");
    }
  }
  if (stop == Stop::Signal) engine::Log::Info("Stopping on {}", StopSignals::Name(StopSignals::Received()));
  int autoplayCode = 0;
  if (bot) {
    std::cout << autoplay::Describe(bot->rows());
    if (auto written = autoplay::WriteReport(engine::Application::persistentDataPath(), bot->rows()); !written.ok()) {
      std::cerr << "tarnwick: cannot write the autoplay report: " << written.error() << "\n";
      autoplayCode = 1;
    }
    if (!bot->error().empty()) {
      std::cerr << "tarnwick: autoplay stopped: " << bot->error() << "\n";
      autoplayCode = 1;
    }
    std::cout.flush();
  }
  const int recordingCode = FinishRecording(0);
  const bool pictureOk = options_.screenshot.empty() || WriteScreenshot();
  engine::Application::RaiseQuit();  // the quit event: the profile is saved
  engine::PlayerPrefs::Save();
  engine::Log::Info("Tarnwick stopped after {} frames", framesRun);
  StopSignals::Uninstall();
  if (recordingCode != 0) return recordingCode;
  if (autoplayCode != 0) return autoplayCode;
  return pictureOk ? 0 : 1;
}
