/*
 * Tracks a render target's size, depth and pixel copy, raising version_ on each release and each
 * effective size or depth change.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace engine {
namespace {
constexpr int kMaxSide = 8192;
int ClampSide(int v) { return std::clamp(v, 1, kMaxSide); }
// Zero or less means no depth; 1 to 16 gives 16, and anything above, such as 32, gives 24.
int ClampDepth(int d) { return d <= 0 ? 0 : (d <= 16 ? 16 : 24); }
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth)
    : Object("RenderTexture"),
      width_(ClampSide(width)),
      height_(ClampSide(height)),
      depth_(ClampDepth(depth)) {}

void RenderTexture::SetSize(int width, int height) {
  width = ClampSide(width);
  height = ClampSide(height);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  // The old pixels are laid out by the old width, so GetPixel would read wrong rows from them.
  pixels_.clear();
  ++version_;
}

void RenderTexture::SetDepth(int depth) {
  depth = ClampDepth(depth);
  if (depth == depth_) return;
  depth_ = depth;
  ++version_;
}

void RenderTexture::Release() {
  created_ = false;
  pixels_.clear();
  ++version_;
}

Color RenderTexture::GetPixel(int x, int y) const {
  // Without pixels the result is clear; otherwise outside coordinates read the nearest edge.
  if (pixels_.empty()) return Color::clear();
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)].ToColor();
}

}  // namespace engine
