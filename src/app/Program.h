#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"

namespace automation {
class Automation;
class ScriptReader;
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
  int Run();

 private:
  bool SetUpFolders();
  void SetUpLog();
  // The run's configuration: the --config file, else the shipped one. False when the file given
  // cannot be used.
  bool LoadConfiguration();
  // Registers the protocol's game commands and starts reading requests from `input`.
  std::unique_ptr<automation::ScriptReader> StartScript(int input);
  bool SetUpBackends(engine::Engine& engine);
  bool WriteScreenshot();
  enum class Stop { FrameLimit, Quit, InputEnded, Signal };
  // Frames until a limit, a quit, the end of the script or a stop signal; says which it was.
  Stop RunFrames(engine::Engine& engine, int& framesRun);
  // --bench: simulation and rendering speed of the start scene, start-up time, peak memory.
  int RunBench(engine::Engine& engine, double startupSeconds);
  // The renderer of the window, or of a hidden one made now for a picture.
  engine::GlRenderer* Renderer();
  [[nodiscard]] std::optional<Stop> ShouldStop(int framesRun) const;

  Options options_;
  automation::Automation* automation_ = nullptr;  // owned by the engine as a subsystem
};
