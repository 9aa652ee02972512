#pragma once
#include <memory>
#include <thread>

#include "app/Options.h"

namespace automation {
class Automation;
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
  int Run();

 private:
  bool SetUpFolders();
  void SetUpLog();
  void StartScript();
  bool SetUpBackends(engine::Engine& engine);
  void WriteScreenshot();
  // --bench: simulation and rendering speed of the start scene, start-up time, peak memory.
  int RunBench(engine::Engine& engine, double startupSeconds);
  // The renderer of the window, or of a hidden one made now for a picture.
  engine::GlRenderer* Renderer();
  [[nodiscard]] bool ShouldStop(int framesRun) const;

  Options options_;
  automation::Automation* automation_ = nullptr;  // owned by the engine as a subsystem
  std::thread scriptReader_;
};
