#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"

namespace engine {

// A texture that cameras render into (their targetTexture) and that materials and UI images can
// show. The GPU side is made by the renderer on first use; changing the size re-creates it.
// With readbackEnabled the renderer copies the pixels to memory after each render into it (slow;
// for tests and previews that need them on the CPU).
class RenderTexture final : public Object, public std::enable_shared_from_this<RenderTexture> {
 public:
  // depth: 0 (no depth buffer), 16 or 24 bits.
  RenderTexture(int width, int height, int depth = 24);
  [[nodiscard]] static std::shared_ptr<RenderTexture> Create(int width, int height, int depth = 24) {
    return std::make_shared<RenderTexture>(width, height, depth);
  }

  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  [[nodiscard]] int depth() const { return depth_; }
  void SetSize(int width, int height);
  void SetDepth(int depth);

  // Asks for the GPU side now rather than at first use; always true here (the renderer makes it).
  bool Create() {
    created_ = true;
    return true;
  }
  void Release();
  [[nodiscard]] bool IsCreated() const { return created_; }

  bool readbackEnabled = false;
  // Last readback, rows bottom to top; empty until a render with readback enabled.
  [[nodiscard]] const std::vector<Color32>& pixels() const { return pixels_; }
  [[nodiscard]] Color GetPixel(int x, int y) const;

  // Changes when the size or depth changes (the renderer re-creates its buffers).
  [[nodiscard]] uint64_t version() const { return version_; }
  // Frame number (Time::frameCount) of the last render into this texture; -1 before.
  [[nodiscard]] int renderedFrame() const { return renderedFrame_; }

  // Renderer side.
  void SetReadback(std::vector<Color32> pixels) { pixels_ = std::move(pixels); }
  void MarkRendered(int frame) {
    renderedFrame_ = frame;
    created_ = true;
  }

 private:
  int width_;
  int height_;
  int depth_;
  bool created_ = false;
  std::vector<Color32> pixels_;
  uint64_t version_ = 1;
  int renderedFrame_ = -1;
};

}  // namespace engine
