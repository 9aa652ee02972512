/*
 * Draws short number strings as textured quads cut from one glyph strip. The strip is built from
 * the string table on first use and then shared by image() and Draw. Each character becomes a cell
 * index, the index becomes a uv rectangle, and Draw advances by the same step that Width measures,
 * which keeps the text centred.
 */
#include "engine/render/BitmapDigits.h"

#include <array>
#include <cstring>
#include <vector>

namespace engine {
namespace {

constexpr int kGlyphW = 5;
constexpr int kGlyphH = 7;
constexpr int kCellW = kGlyphW + 2;  // one empty column each side keeps bilinear edges clean
constexpr int kCellH = kGlyphH + 2;
// A character's position here is both its row in kGlyphs and its cell in the strip, so the two
// lists must keep the same order and length. The space stays last because IndexOf falls back to
// the last entry.
constexpr const char* kChars = "0123456789+-.:x! ";

// Rows top to bottom, '1' = ink.
constexpr const char* kGlyphs[] = {
    "01110100011001110101110011000101110",  // 0
    "00100011000010000100001000010001110",  // 1
    "01110100010000100010001000100011111",  // 2
    "11110000010000101110000010000111110",  // 3
    "00010001100101010010111110001000010",  // 4
    "11111100001111000001000011000101110",  // 5
    "00110010001000011110100011000101110",  // 6
    "11111000010001000100010000100001000",  // 7
    "01110100011000101110100011000101110",  // 8
    "01110100011000101111000010001001100",  // 9
    "00000001000010011111001000010000000",  // +
    "00000000000000011111000000000000000",  // -
    "00000000000000000000000000110001100",  // .
    "00000011000110000000011000110000000",  // :
    "00000000001000101010001000101010001",  // x
    "00100001000010000100001000000000100",  // !
    "00000000000000000000000000000000000",  // space
};

struct Strip {
  std::vector<uint8_t> pixels;
  UiImage image;
  Strip() {
    const int count = static_cast<int>(std::strlen(kChars));
    const int w = count * kCellW;
    pixels.assign(static_cast<size_t>(w * kCellH), 0);
    for (int g = 0; g < count; ++g) {
      for (int row = 0; row < kGlyphH; ++row) {
        for (int col = 0; col < kGlyphW; ++col) {
          if (kGlyphs[g][row * kGlyphW + col] != '1') continue;
          // Stored bottom row first, so v = 0 is the bottom of the glyph.
          const int y = kCellH - 2 - row;
          // With kCellH = 9, row 0 lands on y = 7 and row 6 on y = 1, so the bottom and top pixel
          // rows stay empty. Glyph 2 starts at x = 2 * 7 + 1 = 15.
          const int x = g * kCellW + 1 + col;
          pixels[static_cast<size_t>(y * w + x)] = 255;
        }
      }
    }
    // The image points into this object's own vector, so the pixels must not be resized after
    // this.
    image.pixels = pixels.data();
    image.width = w;
    image.height = kCellH;
    image.channels = 1;
    image.key = 0x0b17d1617ull;  // fixed: there is one strip per process
    image.version = 1;
  }
};

const Strip& TheStrip() {
  static const Strip s;
  return s;
}

int IndexOf(char c) {
  const char* p = std::strchr(kChars, c);
  // strchr also finds the terminating zero, hence the extra test. Unknown characters get the index
  // of the space.
  return p && c != '\0' ? static_cast<int>(p - kChars) : static_cast<int>(std::strlen(kChars)) - 1;
}

}  // namespace

const UiImage& BitmapDigits::image() { return TheStrip().image; }

float BitmapDigits::Width(std::string_view text, float height) {
  const float cell = height / kGlyphH;
  // Glyphs are 5 cells wide with a 1-cell gap, and the gap after the last one is taken off: two
  // characters at height 14 have cell = 2 and measure 2 * 6 * 2 - 2 = 22.
  return static_cast<float>(text.size()) * (kGlyphW + 1) * cell - (text.empty() ? 0.0f : cell);
}

void BitmapDigits::Draw(UiDrawList& list, std::string_view text, Vector2 center, float height,
                        const Color& color) {
  const Strip& s = TheStrip();
  const float cell = height / kGlyphH;
  float x = center.x - Width(text, height) * 0.5f;
  const float y = center.y - height * 0.5f;
  UiTexture tex = UiTexture::Of(s.image, true);
  tex.pointFilter = true;
  const float uw = 1.0f / static_cast<float>(s.image.width);
  const float vh = 1.0f / static_cast<float>(s.image.height);
  for (char c : text) {
    const int g = IndexOf(c);
    if (c != ' ') {
      const Rect uv(static_cast<float>(g * kCellW + 1) * uw, vh, kGlyphW * uw, kGlyphH * vh);
      list.AddImage(Rect(x, y, kGlyphW * cell, height), tex, color, uv);
    }
    x += (kGlyphW + 1) * cell;
  }
}

}  // namespace engine
