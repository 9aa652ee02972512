#pragma once
#include "engine/core/Subsystem.h"

namespace engine {

class Engine;
class InputSystem;

// The backend of tests, bots and benchmarks: no window and no GL. It keeps Screen at the size it
// was given, runs the render step's script callbacks (OnRenderObject) so scripts behave as with
// a window, and offers the input feed for tests. It builds no interface list (UiOverlay::Build
// makes one for whoever wants to inspect what would be drawn).
class HeadlessBackend final : public Subsystem {
 public:
  static HeadlessBackend& Install(Engine& engine, int width = 1280, int height = 720);

  void SetScreenSize(int width, int height);
  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  // Where tests deliver pointer, key and text events (applied at the next frame's input step).
  [[nodiscard]] InputSystem& input();

  void OnInput() override;
  void OnRender() override;

 private:
  int width_ = 1280;
  int height_ = 720;
};

}  // namespace engine
