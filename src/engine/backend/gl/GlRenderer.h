#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;
class GlResourceCache;
class GlProgram;
class Renderer;
class ParticleSystem;
class UiDrawList;
struct RenderState;

// An image read back from the GPU: RGBA bytes, rows from the top.
struct FrameCapture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  // Pixel (x, y) with y from the bottom, as the engine's screen coordinates count.
  [[nodiscard]] const uint8_t* At(int x, int y) const {
    return &rgba[(static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                 4];
  }
};

// The OpenGL 3.3 renderer. Each frame (OnRender) it draws the enabled cameras in depth order —
// each with its culling mask, viewport, clear mode and target (the screen or a render texture)
// — with the sky gradient, lit flat-shaded meshes, fog, blob shadows, particles and trails,
// calls OnRenderObject and draws its immediate-mode lines in the main view, applies the cameras'
// image effects, and draws the UI overlay on top. Needs a current GL context for its whole
// life; the window backend makes one and presents the frame after the engine's end of frame.
class GlRenderer final : public Subsystem {
 public:
  struct Stats {
    int cameras = 0;
    // Cameras left out because a later one cleared over all of their viewport.
    int camerasOverdrawn = 0;
    int drawCalls = 0;
    int triangles = 0;
    int particles = 0;
    int renderersDrawn = 0;
    int renderersCulled = 0;
    int uiQuads = 0;
  };

  // Null (with the reason) when the context lacks what the renderer needs. `gles`: the current
  // context is OpenGL ES 3.0 (the same renderer, shaders built with the ES version line).
  [[nodiscard]] static std::unique_ptr<GlRenderer> Create(std::string* error, bool gles = false);
  ~GlRenderer() override;

  void OnRender() override;

  // The size of the window's drawable, which the screen target has (defaults to Screen's).
  void SetDrawableSize(int width, int height);
  [[nodiscard]] int drawableWidth() const;
  [[nodiscard]] int drawableHeight() const;

  // The finished frame (scene and UI) of the current or last render, read from the screen
  // target. Valid until the window backend presents the frame (after the engine's end of frame).
  [[nodiscard]] FrameCapture ReadScreen() const;
  // Calls `done` with the screen at the end of the next render.
  void RequestCapture(std::function<void(FrameCapture&&)> done);
  // PNG of a capture, written atomically.
  static bool WritePng(const FrameCapture& capture, const std::string& path, std::string* error);

  [[nodiscard]] const Stats& lastFrameStats() const { return stats_; }
  [[nodiscard]] std::string rendererName() const;

 private:
  struct Impl;
  explicit GlRenderer(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl_;
  Stats stats_;
  std::vector<std::function<void(FrameCapture&&)>> captures_;
};

}  // namespace engine
