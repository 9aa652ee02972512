#pragma once

#include "engine/ui/text/FontLibrary.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

// Where a rasterised glyph sits in the atlas and how to place it.
struct AtlasGlyph final {
  int page = -1;  // -1: nothing to draw (a space, or a glyph that could not be rasterised)
  int x = 0;      // texel rectangle in the page; row 0 is the first row of the page's pixels
  int y = 0;
  int width = 0;
  int height = 0;
  int left = 0;  // bitmap's left edge right of the pen, in pixels at the raster size
  int top = 0;   // bitmap's top edge above the baseline
  // Normalised texture coordinates; (u0, v0) is the bitmap's top-left corner, v grows with the rows.
  float u0 = 0.0f;
  float v0 = 0.0f;
  float u1 = 0.0f;
  float v1 = 0.0f;
  [[nodiscard]] bool empty() const { return page < 0; }
};

// One atlas texture: single-channel 8-bit coverage (0 = empty, 255 = fully inside the glyph),
// width * height bytes, rows top to bottom with no padding between them.
struct AtlasPage final {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  std::uint64_t version = 0;  // changes whenever this page's pixels change
};

// Glyph bitmaps rasterised by FreeType on first use and packed onto shelves. Pages have a fixed size,
// so a glyph's coordinates never move while it is in the atlas; a full page starts a new one, and
// past maxPages everything is dropped and rasterised again on demand (generation() changes).
class GlyphAtlas final {
 public:
  static constexpr int kDefaultPageSize = 1024;
  static constexpr int kDefaultMaxPages = 4;

  explicit GlyphAtlas(const FontLibrary& fonts, int pageSize = kDefaultPageSize, int maxPages = kDefaultMaxPages,
                      int padding = 1);

  // The glyph rasterised at pixelSize (1 .. pageSize); bold emboldens faces without a bold design.
  // Failures are remembered too, so a glyph that cannot be drawn costs one lookup per use.
  [[nodiscard]] AtlasGlyph GetGlyph(FontId font, std::uint32_t glyphIndex, int pixelSize, bool bold);
  // Drops every glyph and page.
  void Clear();

  // Changes when any pixel changes: the renderer re-uploads the pages whose version it has not seen.
  [[nodiscard]] std::uint64_t version() const { return version_; }
  // Changes when glyphs are dropped; coordinates handed out before are then stale.
  [[nodiscard]] std::uint64_t generation() const { return generation_; }
  [[nodiscard]] std::size_t pageCount() const { return pages_.size(); }
  [[nodiscard]] const AtlasPage& page(std::size_t index) const { return pages_[index].page; }
  [[nodiscard]] std::size_t glyphCount() const { return glyphs_.size(); }
  [[nodiscard]] int pageSize() const { return pageSize_; }
  [[nodiscard]] int padding() const { return padding_; }
  [[nodiscard]] int failedGlyphs() const { return failed_; }

 private:
  struct Key final {
    FontId font;
    bool bold;
    std::uint16_t pixelSize;
    std::uint32_t glyphIndex;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash final {
    std::size_t operator()(const Key& k) const;
  };
  struct Shelf final {
    int y = 0;
    int height = 0;
    int x = 0;  // next free column
  };
  struct PageState final {
    AtlasPage page;
    std::vector<Shelf> shelves;
    int nextShelfY = 0;
  };

  // Finds room for a w x h rectangle (padding included); false when the atlas is at maxPages and full.
  [[nodiscard]] bool Allocate(int w, int h, int& pageIndex, int& x, int& y);
  [[nodiscard]] bool AllocateOnPage(PageState& state, int w, int h, int& x, int& y) const;
  [[nodiscard]] AtlasGlyph Rasterise(const Key& key);

  const FontLibrary& fonts_;
  int pageSize_;
  int maxPages_;
  int padding_;
  std::vector<PageState> pages_;
  std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs_;
  std::uint64_t version_ = 0;
  std::uint64_t generation_ = 0;
  int failed_ = 0;
};

}  // namespace engine
