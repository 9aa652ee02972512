/*
 * Renders glyphs to grey bitmaps, packs them on square pages and returns their place and texture
 * coordinates. GetGlyph answers repeats from a map; a miss goes to Rasterise, which renders with
 * FreeType and asks Allocate for room on a page's shelves. When all pages are full, Allocate
 * clears the whole atlas, which makes every glyph returned earlier stale. generation_ changes only
 * on such a clear, while version_ also changes when a page or glyph is added.
 */
#include "engine/ui/text/GlyphAtlas.h"

#include FT_SYNTHESIS_H

#include <algorithm>
#include <cstring>

namespace engine {

std::size_t GlyphAtlas::KeyHash::operator()(const Key& k) const {
  std::uint64_t h = k.glyphIndex;
  h = h * 0x9E3779B97F4A7C15ull + k.font;
  h = h * 0x9E3779B97F4A7C15ull + k.pixelSize;
  h = h * 0x9E3779B97F4A7C15ull + (k.bold ? 1u : 0u);
  // Multiplication carries only towards the high bits, so the shift folds them back into the low
  // ones.
  return static_cast<std::size_t>(h ^ (h >> 29));
}

GlyphAtlas::GlyphAtlas(const FontLibrary& fonts, int pageSize, int maxPages, int padding)
    : fonts_(fonts),
      pageSize_(std::clamp(pageSize, 16, 8192)),
      maxPages_(std::max(1, maxPages)),
      padding_(std::clamp(padding, 0, 8)) {}

void GlyphAtlas::Clear() {
  pages_.clear();
  glyphs_.clear();
  ++generation_;
  ++version_;
}

AtlasGlyph GlyphAtlas::GetGlyph(FontId font, std::uint32_t glyphIndex, int pixelSize, bool bold) {
  // The upper limit is at most 8192, so the size fits the key's 16 bits.
  pixelSize = std::clamp(pixelSize, 1, pageSize_);
  const Font* face = fonts_.GetFont(font);
  // A real bold face is already bold; only the synthetic case needs its own bitmaps.
  const Key key{font, face && face->NeedsSyntheticBold(bold), static_cast<std::uint16_t>(pixelSize), glyphIndex};
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  const std::uint64_t before = generation_;
  AtlasGlyph glyph = Rasterise(key);
  if (generation_ != before && glyph.empty()) {
    // The atlas was full and has just been cleared: this glyph gets the fresh page.
    glyph = Rasterise(key);
  }
  // Inserted only after rasterising, because a clear on the way empties the map. Failed glyphs are
  // stored too, so they are not tried again until the next clear.
  glyphs_.emplace(key, glyph);
  return glyph;
}

AtlasGlyph GlyphAtlas::Rasterise(const Key& key) {
  AtlasGlyph glyph;
  const Font* font = fonts_.GetFont(key.font);
  if (!font) {
    ++failed_;
    return glyph;
  }
  FT_Face face = font->ftFace();
  // The pixel size stays set on the shared face, so it is set again for each glyph. Embedded
  // bitmaps are skipped so that there is an outline to embolden.
  if (FT_Set_Pixel_Sizes(face, 0, key.pixelSize) != 0 ||
      FT_Load_Glyph(face, key.glyphIndex, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) {
    ++failed_;
    return glyph;
  }
  FT_GlyphSlot slot = face->glyph;
  if (key.bold) FT_GlyphSlot_Embolden(slot);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
    ++failed_;
    return glyph;
  }
  const FT_Bitmap& bitmap = slot->bitmap;
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.height = static_cast<int>(bitmap.rows);
  if (glyph.width == 0 || glyph.height == 0) return glyph;  // nothing to draw, e.g. a space
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
    ++failed_;
    return glyph;
  }
  // Padding goes on both sides: a 10 by 12 glyph with padding 1 takes 12 by 14. The border keeps
  // the page's initial zeros, which separates neighbours.
  const int w = glyph.width + 2 * padding_;
  const int h = glyph.height + 2 * padding_;
  // Has to come before Allocate: a glyph larger than a page would fail on every page and clear the
  // atlas for nothing.
  if (w > pageSize_ || h > pageSize_) {
    ++failed_;
    return glyph;
  }
  int pageIndex = 0, x = 0, y = 0;
  if (!Allocate(w, h, pageIndex, x, y)) return glyph;  // cleared; the caller retries once

  AtlasPage& page = pages_[static_cast<std::size_t>(pageIndex)].page;
  glyph.page = pageIndex;
  glyph.x = x + padding_;
  glyph.y = y + padding_;
  for (int row = 0; row < glyph.height; ++row) {
    // A negative pitch means the bitmap is stored bottom-up.
    const std::uint8_t* src = bitmap.pitch >= 0
                                  ? bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch
                                  : bitmap.buffer + static_cast<std::ptrdiff_t>(glyph.height - 1 - row) * -bitmap.pitch;
    std::memcpy(&page.pixels[static_cast<std::size_t>(glyph.y + row) * static_cast<std::size_t>(page.width) +
                             static_cast<std::size_t>(glyph.x)],
                src, static_cast<std::size_t>(glyph.width));
  }
  const float invW = 1.0f / static_cast<float>(page.width);
  const float invH = 1.0f / static_cast<float>(page.height);
  // The coordinates cover the bitmap without its padding: x 128 and width 32 on a 1024 page give u
  // from 0.125 to 0.15625.
  glyph.u0 = static_cast<float>(glyph.x) * invW;
  glyph.v0 = static_cast<float>(glyph.y) * invH;
  glyph.u1 = static_cast<float>(glyph.x + glyph.width) * invW;
  glyph.v1 = static_cast<float>(glyph.y + glyph.height) * invH;
  ++page.version;
  ++version_;
  return glyph;
}

bool GlyphAtlas::AllocateOnPage(PageState& state, int w, int h, int& x, int& y) const {
  // Best-fitting shelf: the lowest one tall enough, wasting at most a third of its height.
  Shelf* best = nullptr;
  for (Shelf& shelf : state.shelves) {
    if (shelf.height < h || shelf.x + w > pageSize_) continue;
    // For h = 13 the limit is 47, so a shelf of 16 (32) is accepted and one of 32 (64) is passed
    // over. The added 8 gives small glyphs more leeway.
    if (shelf.height * 2 > h * 3 + 8) continue;
    if (!best || shelf.height < best->height) best = &shelf;
  }
  if (!best) {
    // Round shelf heights up a little so glyphs of neighbouring sizes share shelves.
    const int height = std::min(pageSize_, (h + 3) & ~3);
    if (state.nextShelfY + height > pageSize_) return false;
    state.shelves.push_back({state.nextShelfY, height, 0});
    state.nextShelfY += height;
    best = &state.shelves.back();
  }
  x = best->x;
  y = best->y;
  // Shelves fill from left to right and space is never given back singly; only Clear frees it.
  best->x += w;
  return true;
}

bool GlyphAtlas::Allocate(int w, int h, int& pageIndex, int& x, int& y) {
  // Earlier pages are tried first, so gaps left on them are used before a new page is made.
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (AllocateOnPage(pages_[i], w, h, x, y)) {
      pageIndex = static_cast<int>(i);
      return true;
    }
  }
  if (static_cast<int>(pages_.size()) >= maxPages_) {
    Clear();
    return false;
  }
  PageState state;
  state.page.width = pageSize_;
  state.page.height = pageSize_;
  state.page.pixels.assign(static_cast<std::size_t>(pageSize_) * static_cast<std::size_t>(pageSize_), 0);
  pages_.push_back(std::move(state));
  ++version_;
  pageIndex = static_cast<int>(pages_.size()) - 1;
  // Cannot run out of room, since Rasterise has already refused anything larger than an empty
  // page.
  return AllocateOnPage(pages_.back(), w, h, x, y);
}

}  // namespace engine
