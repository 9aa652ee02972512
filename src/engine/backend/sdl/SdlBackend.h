#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/core/Subsystem.h"
#include "engine/math/Vector2.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

class Engine;
class GlRenderer;
class InputSystem;

struct SdlWindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool resizable = true;
  // Not shown on screen (screenshots, benchmarks); with no display the window is offscreen anyway.
  bool hidden = false;
  bool vsync = true;
  // An OpenGL ES 3.0 context instead of desktop OpenGL 3.3 core (the renderer is the same).
  bool gles = false;
  std::string title = "Tarnwick";
};

// The window backend: an SDL window with an OpenGL 3.3 core context, the GL renderer drawing
// into it, and the window's events turned into engine input and application events. Without
// DISPLAY or WAYLAND_DISPLAY (and no SDL_VIDEODRIVER chosen) it uses SDL's offscreen driver, which
// renders through EGL without any display.
//
// Frame order: the renderer draws in the engine's render step; this backend presents the frame
// at the end of the frame (after WaitForEndOfFrame routines, which may still read it back) and
// then collects window events for the next frame's input step.
class SdlBackend final : public Subsystem {
 public:
  // Opens the window and installs the renderer and this backend into `engine`, which owns both.
  // Null with the reason when no window or GL context can be made.
  static SdlBackend* Install(Engine& engine, const SdlWindowOptions& options, std::string* error);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // Applies resolution and full-screen requests made through Screen.
  void OnInput() override;
  void OnEndOfFrame() override;

  [[nodiscard]] GlRenderer& renderer() { return *renderer_; }
  [[nodiscard]] bool offscreen() const { return offscreen_; }
  [[nodiscard]] const std::string& videoDriver() const { return driver_; }
  [[nodiscard]] bool fullscreen() const { return fullscreen_; }
  void SetFullscreen(bool fullscreen);
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  void SetWindowSize(int width, int height);
  // Reads pending window events now (the end of each frame does it too).
  void PumpEvents();

 private:
  SdlBackend() = default;
  void HandleEvent(const SDL_Event& e);
  void UpdateSize();
  [[nodiscard]] Vector2 ToScreen(float windowX, float windowY) const;
  [[nodiscard]] int PointerForFinger(long long fingerId, bool create);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  GlRenderer* renderer_ = nullptr;
  bool offscreen_ = false;
  bool fullscreen_ = false;
  bool minimized_ = false;
  bool mouseDown_ = false;
  std::string driver_;
  // Finger of each pointer slot (pointer 0 is shared with the mouse); -1 when free.
  std::array<long long, 10> fingers_{};
};

}  // namespace engine
