/*
 * Checks how glyph bitmaps are packed into atlas pages, cached, refused and dropped. The fixture
 * takes faces from the shipped fonts and offers two helpers: one maps a character to a glyph
 * index, the other sums the pixels of a placed glyph to show that something was drawn. Version
 * numbers tell when pixels changed, and the generation tells when the atlas started over.
 * Placements from an earlier generation no longer describe what is on the pages, so the tests
 * watch it wherever an atlas may fill up.
 */
#include "engine/ui/text/GlyphAtlas.h"

#include "engine/ui/text/TextTestFonts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using texttest::ShippedFonts;

// Keeps a description beside each placement, so that a failed check can say which glyph it
// concerns.
struct Placed {
  AtlasGlyph glyph;
  std::string what;
};

class GlyphAtlasTest : public ::testing::Test {
 protected:
  // Must stay declared before the faces below, as members are initialized in declaration order and
  // each face is looked up through it.
  const FontLibrary& fonts_ = ShippedFonts();
  const Font* latin_ = fonts_.FaceFor(FontRole::Primary, false);
  const Font* latinBold_ = fonts_.FaceFor(FontRole::Primary, true);
  const Font* cjk_ = fonts_.FaceFor(FontRole::Cjk, false);

  // FreeType returns 0, the missing glyph, for a character that the font does not map.
  [[nodiscard]] static std::uint32_t GlyphOf(const Font* font, char32_t c) {
    return FT_Get_Char_Index(font->ftFace(), c);
  }
  // The sum covers the glyph's own rectangle without padding. Zero means that nothing was drawn
  // there.
  [[nodiscard]] static long Ink(const GlyphAtlas& atlas, const AtlasGlyph& g) {
    const AtlasPage& page = atlas.page(static_cast<std::size_t>(g.page));
    long sum = 0;
    for (int y = g.y; y < g.y + g.height; ++y) {
      for (int x = g.x; x < g.x + g.width; ++x) sum += page.pixels[static_cast<std::size_t>(y * page.width + x)];
    }
    return sum;
  }
};

TEST_F(GlyphAtlasTest, PacksManyGlyphsWithoutOverlap) {
  // Pages of 256 px, at most 16 of them. All glyphs below must fit without the atlas starting
  // over, or rectangles recorded earlier would be stale and could appear to overlap.
  GlyphAtlas atlas(fonts_, 256, 16);
  std::vector<Placed> placed;
  for (int size : {11, 20, 33}) {
    // From "!" to "~", which leaves out the space because it has no ink and would fail the check
    // for empty glyphs.
    for (char32_t c = 33; c < 127; ++c) {
      for (const Font* font : {latin_, latinBold_}) {
        placed.push_back({atlas.GetGlyph(font->id(), GlyphOf(font, c), size, false),
                          font->styleName() + " " + std::to_string(c) + " @" + std::to_string(size)});
      }
    }
  }
  for (char32_t c : U"猎人的奖杯狩獲物사냥꾼트로피ハンターのです") {
    // Iterating over a string literal includes its terminating zero.
    if (c == 0) continue;
    for (bool bold : {false, true}) {
      placed.push_back({atlas.GetGlyph(cjk_->id(), GlyphOf(cjk_, c), 28, bold),
                        "cjk " + std::to_string(c) + (bold ? " bold" : "")});
    }
  }
  ASSERT_GT(atlas.pageCount(), 1u);  // 256 px pages: the glyphs needed several
  const int pad = atlas.padding();
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const AtlasGlyph& a = placed[i].glyph;
    ASSERT_FALSE(a.empty()) << placed[i].what;
    // The padding around a glyph has to lie within the page as well, not just the glyph.
    EXPECT_GE(a.x - pad, 0);
    EXPECT_GE(a.y - pad, 0);
    EXPECT_LE(a.x + a.width + pad, atlas.pageSize());
    EXPECT_LE(a.y + a.height + pad, atlas.pageSize());
    EXPECT_GT(Ink(atlas, a), 0) << placed[i].what;
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      // With a padding of 1, a glyph at x = 1 that is 10 wide occupies 0 to 12, so a neighbour on
      // its right may start at x = 13. One separated side is enough.
      const AtlasGlyph& b = placed[j].glyph;
      if (a.page != b.page) continue;
      // Padded rectangles may touch but not overlap, so sampling never bleeds between glyphs.
      const bool apart = a.x + a.width + pad <= b.x - pad || b.x + b.width + pad <= a.x - pad ||
                         a.y + a.height + pad <= b.y - pad || b.y + b.height + pad <= a.y - pad;
      EXPECT_TRUE(apart) << placed[i].what << " overlaps " << placed[j].what;
    }
  }
  // Outside the glyph rectangles every texel is still empty.
  for (std::size_t p = 0; p < atlas.pageCount(); ++p) {
    // Marks the rectangles without their padding, so the padding itself is also required to be
    // zero.
    std::vector<bool> covered(static_cast<std::size_t>(atlas.pageSize() * atlas.pageSize()), false);
    for (const Placed& g : placed) {
      if (g.glyph.page != static_cast<int>(p)) continue;
      for (int y = g.glyph.y; y < g.glyph.y + g.glyph.height; ++y) {
        for (int x = g.glyph.x; x < g.glyph.x + g.glyph.width; ++x) covered[static_cast<std::size_t>(y * atlas.pageSize() + x)] = true;
      }
    }
    const AtlasPage& page = atlas.page(p);
    for (std::size_t t = 0; t < page.pixels.size(); ++t) {
      if (!covered[t]) {
        ASSERT_EQ(page.pixels[t], 0) << "page " << p << " texel " << t;
      }
    }
    EXPECT_GT(page.version, 0u);
  }
}

TEST_F(GlyphAtlasTest, CachesByFontGlyphSizeAndBold) {
  GlyphAtlas atlas(fonts_);
  const std::uint32_t a = GlyphOf(latin_, U'a');
  const AtlasGlyph first = atlas.GetGlyph(latin_->id(), a, 20, false);
  const std::uint64_t version = atlas.version();
  EXPECT_GT(version, 0u);
  const AtlasGlyph again = atlas.GetGlyph(latin_->id(), a, 20, false);
  EXPECT_EQ(atlas.version(), version);  // a hit changes no pixels
  EXPECT_EQ(again.x, first.x);
  EXPECT_EQ(again.y, first.y);
  // The repeated request added no second entry.
  EXPECT_EQ(atlas.glyphCount(), 1u);

  const AtlasGlyph bigger = atlas.GetGlyph(latin_->id(), a, 40, false);
  EXPECT_GT(atlas.version(), version);
  // Doubling the size must raise the height by more than half. The margin leaves room for rounding
  // to whole pixels.
  EXPECT_GT(bigger.height, first.height + first.height / 2);
  // The bold design needs no emboldening: bold or not, one bitmap.
  const std::uint32_t boldA = GlyphOf(latinBold_, U'a');
  (void)atlas.GetGlyph(latinBold_->id(), boldA, 20, false);
  (void)atlas.GetGlyph(latinBold_->id(), boldA, 20, true);
  // The regular "a" at 20 and at 40 px, plus a single entry for the two bold requests.
  EXPECT_EQ(atlas.glyphCount(), 3u);

  // The CJK face has none: its bold is emboldened, a separate, inkier and wider bitmap.
  const std::uint32_t han = GlyphOf(cjk_, U'猎');
  const AtlasGlyph regular = atlas.GetGlyph(cjk_->id(), han, 32, false);
  const AtlasGlyph bold = atlas.GetGlyph(cjk_->id(), han, 32, true);
  EXPECT_EQ(atlas.glyphCount(), 5u);
  // At least a tenth more ink, computed in integers.
  EXPECT_GT(Ink(atlas, bold), Ink(atlas, regular) * 11 / 10);
  EXPECT_GE(bold.width, regular.width);
  // Placement: a capital sits on the baseline and reaches about the cap height.
  const AtlasGlyph capital = atlas.GetGlyph(latin_->id(), GlyphOf(latin_, U'H'), 40, false);
  // The capitals of this face are about 0.73 of the font size high, so 40 px gives about 29.
  EXPECT_NEAR(capital.top, 29, 2);
  // Top is measured upwards from the baseline, so top minus height is the lower edge, which for an
  // "H" is the baseline itself.
  EXPECT_EQ(capital.top - capital.height, 0);
  EXPECT_GE(capital.left, 1);
}

TEST_F(GlyphAtlasTest, NothingToDrawAndBadRequests) {
  GlyphAtlas atlas(fonts_);
  // A space gives an empty result too, but it is no failure, unlike the two requests below.
  EXPECT_TRUE(atlas.GetGlyph(latin_->id(), GlyphOf(latin_, U' '), 20, false).empty());
  EXPECT_EQ(atlas.failedGlyphs(), 0);
  EXPECT_EQ(atlas.pageCount(), 0u);  // no page until something has ink
  // The first request names an unknown font, the second a glyph index that the font does not have.
  // Each adds one failure.
  EXPECT_TRUE(atlas.GetGlyph(999, 5, 20, false).empty());
  EXPECT_TRUE(atlas.GetGlyph(latin_->id(), 0xFFFFFF, 20, false).empty());
  EXPECT_EQ(atlas.failedGlyphs(), 2);
  (void)atlas.GetGlyph(latin_->id(), 0xFFFFFF, 20, false);
  EXPECT_EQ(atlas.failedGlyphs(), 2);  // remembered, not retried
  // Sizes are clamped to what a page can hold.
  const AtlasGlyph huge = atlas.GetGlyph(latin_->id(), GlyphOf(latin_, U'W'), 100000, false);
  ASSERT_FALSE(huge.empty());
  EXPECT_LE(huge.width, atlas.pageSize());
  // A negative size is raised to one that still gives a bitmap.
  EXPECT_FALSE(atlas.GetGlyph(latin_->id(), GlyphOf(latin_, U'W'), -3, false).empty());
}

TEST_F(GlyphAtlasTest, StartsNewPagesThenStartsOverWhenFull) {
  GlyphAtlas atlas(fonts_, 64, 2);
  std::vector<AtlasGlyph> got;
  // Stops as soon as the atlas starts over, because the page numbers collected so far would then
  // mean nothing.
  for (char32_t c = U'A'; c <= U'Z' && atlas.generation() == 0; ++c) {
    got.push_back(atlas.GetGlyph(latin_->id(), GlyphOf(latin_, c), 18, false));
  }
  ASSERT_EQ(atlas.generation(), 0u) << "two 64 px pages should hold the capitals at 18 px";
  EXPECT_EQ(atlas.pageCount(), 2u);
  EXPECT_EQ(got.front().page, 0);
  EXPECT_EQ(got.back().page, 1);
  const std::uint64_t version = atlas.version();
  // Lowercase too is more than two pages hold: the atlas drops everything and starts again.
  AtlasGlyph last;
  for (char32_t c = U'a'; c <= U'z'; ++c) last = atlas.GetGlyph(latin_->id(), GlyphOf(latin_, c), 18, false);
  // The lowercase letters must cause exactly one restart, so the new generation has room for those
  // that follow it.
  EXPECT_EQ(atlas.generation(), 1u);
  EXPECT_GT(atlas.version(), version);
  ASSERT_FALSE(last.empty());
  EXPECT_GT(Ink(atlas, last), 0);
  // Of the 26 capitals and 26 lowercase letters, those placed before the restart are no longer
  // counted.
  EXPECT_LT(atlas.glyphCount(), 52u);
  atlas.Clear();
  EXPECT_EQ(atlas.pageCount(), 0u);
  // Clearing counts as a new generation too, so holders of old placements can tell that they must
  // request them again.
  EXPECT_EQ(atlas.generation(), 2u);
}

}  // namespace
}  // namespace engine
