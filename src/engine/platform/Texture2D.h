#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"

namespace engine {

enum class TextureFormat { RGBA32 = 4 };
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };

// An RGBA8 image in memory. Row 0 is the bottom row, as the engine's texture coordinates have
// it. Changes become visible to the renderer only after Apply(), which bumps `version()`; the
// renderer re-uploads when the version it holds is older.
class Texture2D final : public Object {
 public:
  // Largest side accepted from an image file; keeps a hostile header from asking for gigabytes.
  static constexpr int kMaxSize = 16384;

  Texture2D(int width, int height);
  Texture2D() : Texture2D(2, 2) {}

  // Makes the pixels of a picture drawn in code: width × height, rows bottom first. It must not
  // touch the scene (it may run on the background baker); it runs at most once.
  using PixelSource = std::function<std::vector<Color32>()>;
  // A texture whose pixels come from `source` the first time anything reads or changes them (the
  // renderer's upload included), so a picture that is never shown is never drawn. With `bakeAhead`
  // the background baker draws it in the meantime, in the order asked; a read before it is done
  // waits for it, or draws it on the spot when the baker has not started on it.
  [[nodiscard]] static std::shared_ptr<Texture2D> Deferred(int width, int height, PixelSource source,
                                                           bool bakeAhead = false);
  // True while the pixels of a deferred texture have not been made.
  [[nodiscard]] bool pixelsPending() const { return pending_ != nullptr; }
  // Makes the pending pixels now (a no-op for any other texture).
  void MakePixels() const { Realize(); }
  // Waits until the background baker has nothing left (tests and benchmarks).
  static void WaitForBaker();

  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  [[nodiscard]] TextureFormat format() const { return TextureFormat::RGBA32; }

  // Decodes PNG or JPEG bytes into this texture, which takes the image's size. On failure the
  // texture is unchanged and `error` (if given) says why.
  bool LoadImage(std::string_view bytes, std::string* error = nullptr);
  // PNG file bytes of the current pixels; empty if encoding failed.
  [[nodiscard]] std::string EncodeToPNG() const;

  // Coordinates outside the texture follow wrapMode (Repeat or Clamp; mirrors as the engine does).
  [[nodiscard]] Color GetPixel(int x, int y) const;
  [[nodiscard]] Color32 GetPixel32(int x, int y) const;
  // Bilinear sample at normalised coordinates.
  [[nodiscard]] Color GetPixelBilinear(float u, float v) const;
  [[nodiscard]] const std::vector<Color32>& GetPixels32() const {
    Realize();
    return pixels_;
  }
  [[nodiscard]] std::vector<Color> GetPixels() const;
  void SetPixel(int x, int y, const Color& color);
  void SetPixel32(int x, int y, const Color32& color);
  // Whole-texture replacement; false when the count is not width × height.
  bool SetPixels32(const std::vector<Color32>& pixels);
  bool SetPixels(const std::vector<Color>& pixels);
  // Raw RGBA bytes, rows bottom to top; same length as width × height × 4.
  [[nodiscard]] const uint8_t* GetRawTextureData() const;
  bool LoadRawTextureData(std::string_view rgba);
  // New size, pixels cleared to transparent black.
  bool Reinitialize(int width, int height);

  void Apply() { ++version_; }
  [[nodiscard]] uint64_t version() const { return version_; }

  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;
  int anisoLevel = 1;

 private:
  struct PendingPixels;
  struct DeferredSize {
    int width, height;
  };
  explicit Texture2D(DeferredSize size);
  [[nodiscard]] int Wrap(int v, int size) const;
  // Moves the pixels of a deferred texture in, making them first if no one has yet.
  void Realize() const {
    if (pending_) RealizePending();
  }
  void RealizePending() const;

  int width_ = 0;
  int height_ = 0;
  // Mutable for deferred pixels only: reading them the first time makes them.
  mutable std::vector<Color32> pixels_;
  mutable std::shared_ptr<PendingPixels> pending_;
  uint64_t version_ = 1;
};

}  // namespace engine
