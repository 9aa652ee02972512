// Writes the atlas and a rendered layout to PNG files so a person can look at them, and checks the
// rendering has ink where the layout put glyphs.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/ui/text/TextLayout.h"
#include "engine/ui/text/TextTestFonts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

namespace engine {
namespace {

using texttest::FreshTempFolder;
using texttest::ShippedFonts;

// A grey canvas, y down like the PNG; boxes are placed by their bottom-left corner.
struct Canvas {
  int width;
  int height;
  std::vector<std::uint8_t> pixels;
  Canvas(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), 160) {}

  // Blends the quads as dark text. Quads at 1:1 are whole pixels, so texels map one to one.
  void Draw(const GlyphAtlas& atlas, const TextLayoutResult& layout, int boxLeft, int boxBottom) {
    for (const GlyphQuad& q : layout.quads) {
      const AtlasPage& page = atlas.page(q.page);
      // u0 and v0 are fractions of the page, so scaling by its size gives back the texel corner;
      // rounding absorbs float error that a plain cast would turn into an off-by-one.
      const int tx = static_cast<int>(std::lround(q.u0 * page.width));
      const int ty = static_cast<int>(std::lround(q.v0 * page.height));
      const int w = static_cast<int>(std::lround(q.rect.width));
      const int h = static_cast<int>(std::lround(q.rect.height));
      const int left = boxLeft + static_cast<int>(std::lround(q.rect.xMin()));
      // Layout y grows upwards while rows grow downwards, so the quad's top edge picks its first
      // row. With a box bottom of 240 and yMax of 40 the row is 300 - 280 = 20.
      const int topRow = height - (boxBottom + static_cast<int>(std::lround(q.rect.yMax())));
      for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
          const int x = left + i, y = topRow + j;
          // Clips against the canvas only. The texel index below relies on the quad being no
          // larger than its texel rectangle.
          if (x < 0 || y < 0 || x >= width || y >= height) continue;
          const int coverage = page.pixels[static_cast<std::size_t>((ty + j) * page.width + tx + i)];
          std::uint8_t& p = pixels[static_cast<std::size_t>(y * width + x)];
          // Full coverage turns the background 160 into 20 and zero coverage leaves it alone;
          // coverage 128 gives 79 + 10 = 89.
          p = static_cast<std::uint8_t>(p * (255 - coverage) / 255 + 20 * coverage / 255);
        }
      }
    }
  }
  // Counts over a half-open rectangle clipped to the canvas, so an inverted one gives 0. On
  // untouched background a pixel counts as dark from coverage 109 up (91 + 8 = 99).
  [[nodiscard]] int DarkPixels(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y) {
      for (int x = std::max(0, x0); x < std::min(width, x1); ++x) n += pixels[static_cast<std::size_t>(y * width + x)] < 100;
    }
    return n;
  }
};

TEST(TextImageTest, WritesTheAtlasAndARenderedLayout) {
  const FontLibrary& fonts = ShippedFonts();
  GlyphAtlas atlas(fonts, 512, 4);
  TextLayout layout(fonts, atlas);
  const auto dir = FreshTempFolder("images");

  const std::string mixed = "Hunter 猎人的奖杯 مرحبا بالعالم";
  TextSettings line;
  line.fontSize = 32.0f;
  line.width = 760.0f;
  line.height = 50.0f;
  const auto first = layout.Layout(mixed, line);
  EXPECT_EQ(first->missingGlyphs, 0);
  EXPECT_EQ(first->fonts.size(), 2u);
  ASSERT_EQ(first->lines.size(), 1u);

  TextSettings bold = line;
  bold.bold = true;
  bold.horizontalAlignment = HorizontalAlignment::Right;
  const auto second = layout.Layout("Bold 奖杯 ×3 ハンター 사냥꾼", bold);

  TextSettings para;
  para.fontSize = 18.0f;
  para.width = 300.0f;
  para.height = 150.0f;
  para.horizontalAlignment = HorizontalAlignment::Center;
  para.verticalAlignment = VerticalAlignment::Middle;
  const auto third =
      layout.Layout("The hunter waited by the river until the deer came down to drink at first light.", para);

  // Drawing starts after all three layouts exist, so the atlas must still hold the glyphs of the
  // first one; had it started over in between, those quads would sample other texels.
  Canvas canvas(800, 300);
  canvas.Draw(atlas, *first, 20, 240);
  canvas.Draw(atlas, *second, 20, 180);
  canvas.Draw(atlas, *third, 250, 10);

  // Ink where each script of the first line was laid out: Latin on the left, then Chinese, Arabic right.
  auto inkOf = [&](std::uint32_t from, std::uint32_t to) {
    // If no quad falls in the byte range, these start values stay inverted, DarkPixels scans
    // nothing and the ink check fails with 0.
    float lo = 1e9f, hi = -1e9f;
    for (const GlyphQuad& q : first->quads) {
      if (q.cluster < from || q.cluster >= to) continue;
      lo = std::min(lo, q.rect.xMin());
      hi = std::max(hi, q.rect.xMax());
    }
    const int top = 300 - (240 + 50);
    return std::make_pair(lo, canvas.DarkPixels(20 + static_cast<int>(lo), top, 20 + static_cast<int>(hi), top + 50));
  };
  // Clusters are byte offsets, as find returns: "Hunter " takes 7 bytes, so the Chinese starts at
  // 7; five characters of 3 bytes and a space put the Arabic at 23.
  const auto han = static_cast<std::uint32_t>(mixed.find("猎"));
  const auto arabic = static_cast<std::uint32_t>(mixed.find("م"));
  const auto [latinX, latinInk] = inkOf(0, han);
  const auto [hanX, hanInk] = inkOf(han, arabic);
  const auto [arabicX, arabicInk] = inkOf(arabic, static_cast<std::uint32_t>(mixed.size()));
  EXPECT_GT(latinInk, 100);
  EXPECT_GT(hanInk, 100);
  EXPECT_GT(arabicInk, 100);
  EXPECT_LT(latinX, hanX);
  EXPECT_LT(hanX, arabicX);
  // The second box spans y 180 to 230 from the bottom, which is rows 70 to 120.
  EXPECT_GT(canvas.DarkPixels(0, 300 - 230, 800, 300 - 180), 200);  // the bold line
  EXPECT_GT(canvas.DarkPixels(250, 300 - 160, 550, 300 - 10), 500);  // the paragraph

  ASSERT_GE(atlas.pageCount(), 1u);
  const AtlasPage& page = atlas.page(0);
  const std::string atlasPng = (dir / "atlas.png").string();
  const std::string renderPng = (dir / "render.png").string();
  // One grey byte per pixel makes the row stride equal to the width. The writer returns 0 on
  // failure, and stopping there keeps file_size from throwing on a missing file.
  ASSERT_NE(stbi_write_png(atlasPng.c_str(), page.width, page.height, 1, page.pixels.data(), page.width), 0);
  ASSERT_NE(stbi_write_png(renderPng.c_str(), canvas.width, canvas.height, 1, canvas.pixels.data(), canvas.width), 0);
  EXPECT_TRUE(std::filesystem::file_size(atlasPng) > 1000);
  std::cout << "atlas: " << atlasPng << "\nrender: " << renderPng << "\n";
}

}  // namespace
}  // namespace engine
