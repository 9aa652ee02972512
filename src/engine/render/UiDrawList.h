#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Texture2D;
class RenderTexture;

// Pixels in memory that a UI quad can sample (a glyph atlas page, a video frame). `pixels` holds
// width × height × channels bytes with no padding; v = row / height addresses the rows in their
// stored order. Channels: 1 (coverage, for alpha-only drawing) or 4 (RGBA).
struct UiImage final {
  const uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int channels = 4;
  // Identifies the image for the renderer's texture cache: unique for the image's lifetime and
  // never reused by another image.
  uint64_t key = 0;
  // Changes whenever the pixels change; the renderer uploads again when it sees a new value.
  uint64_t version = 0;
};

// What a quad samples. The pointers are only read while the frame's list is drawn.
struct UiTexture final {
  enum class Kind : uint8_t { None, Texture2D, RenderTexture, Image };
  Kind kind = Kind::None;
  const Texture2D* texture2D = nullptr;
  const RenderTexture* renderTexture = nullptr;
  UiImage image;
  // Only the first channel is read, as coverage: the quad's colour gives RGB, colour alpha ×
  // coverage gives alpha. For glyph atlases (single-channel or RGBA).
  bool alphaOnly = false;
  // Nearest-texel sampling (pixel fonts, pixel art); bilinear otherwise.
  bool pointFilter = false;

  [[nodiscard]] static UiTexture Of(const Texture2D* t) {
    UiTexture u;
    u.kind = t ? Kind::Texture2D : Kind::None;
    u.texture2D = t;
    return u;
  }
  [[nodiscard]] static UiTexture Of(const RenderTexture* t) {
    UiTexture u;
    u.kind = t ? Kind::RenderTexture : Kind::None;
    u.renderTexture = t;
    return u;
  }
  [[nodiscard]] static UiTexture Of(const UiImage& image, bool alphaOnly) {
    UiTexture u;
    u.kind = image.pixels ? Kind::Image : Kind::None;
    u.image = image;
    u.alphaOnly = alphaOnly;
    return u;
  }
};

// One textured, tinted quad of the interface, in screen pixels from the bottom-left corner (the
// engine's screen convention). Corners go bottom-left, top-left, top-right, bottom-right; any
// four points work (rotated and skewed quads too).
struct UiQuad final {
  Vector2 corners[4];
  Vector2 uvs[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
  Color color = Color::white();
  UiTexture texture;
  // Pixels outside clipRect are not drawn when clip is set.
  bool clip = false;
  Rect clipRect;

  // An axis-aligned rectangle with the part `uv` of its texture.
  [[nodiscard]] static UiQuad FromRect(const Rect& rect, const Color& color, const UiTexture& texture = {},
                                       const Rect& uv = Rect(0.0f, 0.0f, 1.0f, 1.0f));
};

// The interface of one frame: quads in drawing order (later ones on top), filled by the UI
// toolkit and drawn by the renderer last, over every camera, with alpha blending.
class UiDrawList final {
 public:
  void Clear();
  void Reserve(size_t quads) { quads_.reserve(quads); }

  // The quad is clipped by the current clip rectangle (PushClip), if any, on top of its own.
  void AddQuad(const UiQuad& quad);
  // An axis-aligned rectangle, untextured or with a texture and its UV rectangle.
  void AddRect(const Rect& rect, const Color& color);
  void AddImage(const Rect& rect, const UiTexture& texture, const Color& color = Color::white(),
                const Rect& uv = Rect(0.0f, 0.0f, 1.0f, 1.0f));

  // Clip rectangles nest: each push intersects with the one before.
  void PushClip(const Rect& rect);
  void PopClip();
  [[nodiscard]] bool hasClip() const { return !clips_.empty(); }

  [[nodiscard]] const std::vector<UiQuad>& quads() const { return quads_; }
  [[nodiscard]] size_t size() const { return quads_.size(); }
  [[nodiscard]] bool empty() const { return quads_.empty(); }

  // Screen size the list was built for.
  int width = 0;
  int height = 0;

 private:
  std::vector<UiQuad> quads_;
  std::vector<Rect> clips_;
};

}  // namespace engine
