#include "engine/platform/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace engine {

static_assert(sizeof(Color32) == 4, "pixels are uploaded as packed RGBA8");

Texture2D::Texture2D(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32{});
}

bool Texture2D::LoadImage(std::string_view bytes, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (bytes.empty()) return fail("no image data");
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) return fail("image data too large");
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, length, &w, &h, &channels))
    return fail(std::string("not a PNG or JPEG image: ") + stbi_failure_reason());
  if (w <= 0 || h <= 0 || w > kMaxSize || h > kMaxSize)
    return fail("image size " + std::to_string(w) + "x" + std::to_string(h) + " is not supported");
  stbi_uc* decoded = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
  if (!decoded) return fail(std::string("cannot decode image: ") + stbi_failure_reason());

  width_ = w;
  height_ = h;
  pixels_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  // Files store the top row first; textures keep the bottom row first.
  const size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::memcpy(&pixels_[static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w)],
                decoded + row * static_cast<size_t>(y), row);
  stbi_image_free(decoded);
  Apply();
  return true;
}

std::string Texture2D::EncodeToPNG() const {
  std::string out;
  const int stride = width_ * 4;
  // Point at the top row and walk down: a negative stride writes the file top-first.
  const auto* top = reinterpret_cast<const uint8_t*>(pixels_.data()) +
                    static_cast<size_t>(height_ - 1) * static_cast<size_t>(stride);
  auto sink = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(sink, &out, width_, height_, 4, top, -stride)) return {};
  return out;
}

int Texture2D::Wrap(int v, int size) const {
  switch (wrapMode) {
    case TextureWrapMode::Clamp:
      return std::clamp(v, 0, size - 1);
    case TextureWrapMode::Mirror: {
      int period = 2 * size;
      int m = ((v % period) + period) % period;
      return m < size ? m : period - 1 - m;
    }
    case TextureWrapMode::MirrorOnce: {
      int m = v < 0 ? -v - 1 : v;
      return std::clamp(m, 0, size - 1);
    }
    case TextureWrapMode::Repeat:
    default:
      return ((v % size) + size) % size;
  }
}

Color32 Texture2D::GetPixel32(int x, int y) const {
  return pixels_[static_cast<size_t>(Wrap(y, height_)) * static_cast<size_t>(width_) +
                 static_cast<size_t>(Wrap(x, width_))];
}

Color Texture2D::GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }

Color Texture2D::GetPixelBilinear(float u, float v) const {
  const float fx = u * static_cast<float>(width_) - 0.5f;
  const float fy = v * static_cast<float>(height_) - 0.5f;
  const int x0 = static_cast<int>(std::floor(fx));
  const int y0 = static_cast<int>(std::floor(fy));
  const float tx = fx - static_cast<float>(x0);
  const float ty = fy - static_cast<float>(y0);
  const Color a = Color::LerpUnclamped(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
  const Color b = Color::LerpUnclamped(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
  return Color::LerpUnclamped(a, b, ty);
}

std::vector<Color> Texture2D::GetPixels() const {
  std::vector<Color> out;
  out.reserve(pixels_.size());
  for (const Color32& c : pixels_) out.push_back(c.ToColor());
  return out;
}

void Texture2D::SetPixel32(int x, int y, const Color32& color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = color;
}

void Texture2D::SetPixel(int x, int y, const Color& color) { SetPixel32(x, y, Color32(color)); }

bool Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
  if (pixels.size() != pixels_.size()) return false;
  pixels_ = pixels;
  return true;
}

bool Texture2D::SetPixels(const std::vector<Color>& pixels) {
  if (pixels.size() != pixels_.size()) return false;
  for (size_t i = 0; i < pixels.size(); ++i) pixels_[i] = Color32(pixels[i]);
  return true;
}

const uint8_t* Texture2D::GetRawTextureData() const {
  return reinterpret_cast<const uint8_t*>(pixels_.data());
}

bool Texture2D::LoadRawTextureData(std::string_view rgba) {
  if (rgba.size() != pixels_.size() * 4) return false;
  std::memcpy(pixels_.data(), rgba.data(), rgba.size());
  return true;
}

bool Texture2D::Reinitialize(int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxSize || height > kMaxSize) return false;
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color32{});
  return true;
}

}  // namespace engine
