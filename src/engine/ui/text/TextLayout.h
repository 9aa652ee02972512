#pragma once

#include "engine/math/Rect.h"
#include "engine/ui/text/GlyphAtlas.h"
#include "engine/ui/text/LineBreaker.h"
#include "engine/ui/text/LruCache.h"
#include "engine/ui/text/ShapedText.h"
#include "engine/ui/text/TextShaper.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Upper, Middle, Lower };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings final {
  float fontSize = 14.0f;  // pixels per em
  bool bold = false;
  float width = 160.0f;  // the box, in pixels
  float height = 30.0f;
  HorizontalAlignment horizontalAlignment = HorizontalAlignment::Left;
  VerticalAlignment verticalAlignment = VerticalAlignment::Upper;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  // Truncate drops every line that does not fit whole, as the engine's text does (a box lower than
  // one line shows nothing).
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1.0f;  // multiplies the distance between baselines; negative counts as 0
  // Best fit ignores fontSize and takes the largest whole size in [minSize, maxSize] at which the
  // text fits the box (minSize if none does).
  bool bestFit = false;
  int minSize = 10;
  int maxSize = 40;
  TextDirection direction = TextDirection::Auto;
  std::string language;  // BCP 47; empty picks by script
};

// One glyph to draw: a textured rectangle in box-local pixels.
struct GlyphQuad final {
  // Box-local pixels, y up, origin at the box's bottom-left corner (the box spans [0, width] x [0, height]).
  Rect rect;
  // Atlas coordinates of the page: (u0, v0) belongs at the rect's top-left corner (xMin, yMax) and
  // (u1, v1) at its bottom-right corner (xMax, yMin). v grows down the page's rows.
  float u0 = 0.0f;
  float v0 = 0.0f;
  float u1 = 0.0f;
  float v1 = 0.0f;
  std::uint32_t page = 0;
  std::uint32_t cluster = 0;  // byte offset into the text of the character drawn
  std::uint32_t line = 0;     // index into TextLayoutResult::lines
};

struct TextLayoutLine final {
  std::uint32_t begin = 0;  // byte range of the text shown on the line (hanging spaces left out)
  std::uint32_t end = 0;
  float x = 0.0f;         // left edge of the line in the box
  float baseline = 0.0f;  // y of the baseline in the box
  float width = 0.0f;
};

struct TextLayoutResult final {
  std::vector<GlyphQuad> quads;
  std::vector<TextLayoutLine> lines;  // the lines shown, top to bottom
  float fontSize = 0.0f;              // the size used (best fit may have chosen it)
  float width = 0.0f;                 // widest line shown
  float height = 0.0f;                // from the first line's ascender to the last line's descender
  int missingGlyphs = 0;              // characters no loaded font has
  bool truncated = false;             // lines were dropped because the box is too low
  std::vector<FontId> fonts;          // faces used, in order of first use
  std::uint64_t atlasGeneration = 0;  // the atlas generation the quads' coordinates belong to
};

// Wraps, aligns and rasterises text into glyph quads for a box. Results are cached by text and
// settings in a bounded LRU cache, so a UI drawn every frame shapes each string once; an entry made
// before the atlas dropped its glyphs, or before fonts were added, is rebuilt.
class TextLayout final {
 public:
  static constexpr std::size_t kDefaultCacheCapacity = 512;
  // Larger text is rasterised at this size and its quads scaled up.
  static constexpr int kMaxRasterSize = 256;

  TextLayout(const FontLibrary& fonts, GlyphAtlas& atlas, std::size_t cacheCapacity = kDefaultCacheCapacity);

  [[nodiscard]] std::shared_ptr<const TextLayoutResult> Layout(std::string_view text, const TextSettings& settings);
  // Width of the widest line with no wrapping, at settings.fontSize.
  [[nodiscard]] float PreferredWidth(std::string_view text, const TextSettings& settings);
  // Height of all lines when wrapped to settings.width (unless the wrap mode is Overflow), at
  // settings.fontSize, nothing truncated.
  [[nodiscard]] float PreferredHeight(std::string_view text, const TextSettings& settings);

  void ClearCache();
  [[nodiscard]] std::size_t cacheSize() const { return layouts_.size() + measures_.size(); }
  [[nodiscard]] const TextShaper& shaper() const { return shaper_; }

 private:
  struct Measure final {
    float width = 0.0f;
    float height = 0.0f;
  };
  struct Fitted final {
    ShapedText shaped;
    std::vector<BrokenLine> lines;
  };

  [[nodiscard]] Fitted ShapeAndBreak(std::string_view text, const TextSettings& settings, float size) const;
  [[nodiscard]] std::shared_ptr<const TextLayoutResult> Build(std::string_view text, const TextSettings& settings);
  void Place(const Fitted& fitted, const TextSettings& settings, TextLayoutResult& result);
  void DropStaleCaches();

  const FontLibrary& fonts_;
  GlyphAtlas& atlas_;
  TextShaper shaper_;
  LruCache<std::shared_ptr<const TextLayoutResult>> layouts_;
  LruCache<Measure> measures_;
  std::uint64_t fontsGeneration_ = 0;
};

}  // namespace engine
