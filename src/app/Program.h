#pragma once
#include <fstream>
#include <memory>
#include <ostream>
#include <optional>
#include <string>

#include "app/Options.h"
#include "engine/time/Recording.h"

namespace automation {
class Automation;
class ScriptReader;
}
namespace replay {
class Driver;
}
namespace engine {
class Engine;
class GlRenderer;
}

// The tarnwick program: sets up the engine, its backends and the game, runs the frame loop and
// shuts down cleanly.
class Program final {
 public:
  explicit Program(Options options);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  int Run();

 private:
  bool SetUpFolders();
  void SetUpLog();
  // The run's configuration: the --config file, else the shipped one. False when the file given
  // cannot be used.
  bool LoadConfiguration();
  // Registers the protocol's game commands and starts reading requests from `input`.
  std::unique_ptr<automation::ScriptReader> StartScript(int input);
  // The protocol with the game's commands, replying to `out`.
  void SetUpAutomation(std::ostream& out);
  // --replay: reads the recording, sets the run up as it was recorded, in a data folder of its own.
  bool PrepareReplay();
  // --record: opens the file and starts writing (before the engine exists).
  bool StartRecording(uint32_t seed, double frameStep);
  // Ends a record or replay run; the exit code of a replay (0 when every state matched).
  int FinishRecording(int exitCode);
  bool SetUpBackends(engine::Engine& engine);
  bool WriteScreenshot();
  enum class Stop { FrameLimit, Quit, InputEnded, Signal };
  // Frames until a limit, a quit, the end of the script or a stop signal; says which it was.
  Stop RunFrames(engine::Engine& engine, int& framesRun);
  // --bench: start-up time, simulation and rendering speed of the start scene, peak memory.
  int RunBench(engine::Engine& engine);
  // Marks the start-up's end the first time the hub is interactive after a frame (a run that
  // opens a battle scene has no hub to wait for).
  void NoteHubInteractive();
  // The renderer of the window, or of a hidden one made now for a picture.
  engine::GlRenderer* Renderer();
  [[nodiscard]] std::optional<Stop> ShouldStop(int framesRun) const;

  Options options_;
  automation::Automation* automation_ = nullptr;  // owned by the engine as a subsystem
  std::unique_ptr<std::ofstream> recordFile_;
  std::optional<engine::Recording::Log> replayLog_;
  double replayFrameStep_ = 1.0 / 60.0;
  std::string replayFolder_;  // the replay's own data folder, removed at the end
  replay::Driver* driver_ = nullptr;  // owned by the engine as a subsystem
  std::ostream nullOut_{nullptr};  // a replay's protocol replies
  bool hubNoted_ = false;
};
