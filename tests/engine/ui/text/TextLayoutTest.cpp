/*
 * Lays out short strings in boxes of chosen size and checks the lines and glyph quads that come
 * back: where text wraps, how it is aligned, cut or shrunk, what it measures, and when a cached
 * result may be reused. The fixture gives each test a new atlas and layout over the shared fonts,
 * so glyphs and cached results do not carry over between tests. Text flows from settings to a
 * result whose lines are byte ranges of the input and whose quads point into the atlas. Positions
 * are in pixels with y up from the box's bottom, so baselines fall from line to line. Quads hold
 * only for the atlas generation they were made in.
 */
#include "engine/ui/text/TextLayout.h"

#include "engine/ui/text/TextTestFonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace engine {
namespace {

using texttest::ShippedFonts;

constexpr const char* kSentence =
    "The hunter waited by the river until the deer came down to drink at first light.";

class TextLayoutTest : public ::testing::Test {
 protected:
  const FontLibrary& fonts_ = ShippedFonts();
  // Must stay declared before layout_, which is constructed from it.
  GlyphAtlas atlas_{fonts_};
  TextLayout layout_{fonts_, atlas_};

  // Fields not set here keep their defaults. The tests count on those defaults wrapping at the
  // width and dropping lines that do not fit the height.
  [[nodiscard]] static TextSettings Box(float width, float height, float size = 20.0f) {
    TextSettings s;
    s.width = width;
    s.height = height;
    s.fontSize = size;
    return s;
  }
  [[nodiscard]] static std::string LineText(const std::string& text, const TextLayoutLine& line) {
    return text.substr(line.begin, line.end - line.begin);
  }
  // Horizontal extent of the ink of one line's quads.
  [[nodiscard]] static std::pair<float, float> InkX(const TextLayoutResult& r, std::uint32_t line) {
    float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
    for (const GlyphQuad& q : r.quads) {
      if (q.line != line) continue;
      lo = std::min(lo, q.rect.xMin());
      hi = std::max(hi, q.rect.xMax());
    }
    return {lo, hi};
  }
};

TEST_F(TextLayoutTest, WrapsASentenceIntoLinesNoWiderThanTheBox) {
  const std::string text = kSentence;
  const auto r = layout_.Layout(text, Box(150.0f, 1000.0f));
  ASSERT_GE(r->lines.size(), 4u);
  std::string joined;
  for (std::size_t i = 0; i < r->lines.size(); ++i) {
    const TextLayoutLine& line = r->lines[i];
    EXPECT_LE(line.width, 150.0f) << i;
    const std::string shown = LineText(text, line);
    EXPECT_FALSE(shown.empty());
    EXPECT_NE(shown.front(), ' ');
    EXPECT_NE(shown.back(), ' ');
    // A break swallows the space it falls on, so putting one space back between lines must restore
    // the input exactly.
    joined += (i ? " " : "") + shown;
    if (i > 0) {
      EXPECT_LT(line.baseline, r->lines[i - 1].baseline);
    }
  }
  EXPECT_EQ(joined, text);  // nothing lost, and lines broke at spaces only
  for (const GlyphQuad& q : r->quads) {
    // Ink may reach slightly past a glyph's advance, so the quads get 2 px of slack that the line
    // widths above do not.
    EXPECT_GE(q.rect.xMin(), -2.0f);
    EXPECT_LE(q.rect.xMax(), 152.0f);
  }
  EXPECT_EQ(r->missingGlyphs, 0);
  EXPECT_FALSE(r->truncated);
}

TEST_F(TextLayoutTest, AlignsLinesHorizontally) {
  struct Case {
    HorizontalAlignment alignment;
    float expectedCentre;  // of the line, in a 300 px box
  };
  // The expected centres follow from this width: a left-aligned line is centred at w / 2, a
  // right-aligned one at 300 - w / 2.
  const float w = layout_.PreferredWidth("Hello", Box(300.0f, 50.0f));
  for (const Case c : {Case{HorizontalAlignment::Left, w / 2}, Case{HorizontalAlignment::Center, 150.0f},
                       Case{HorizontalAlignment::Right, 300.0f - w / 2}}) {
    TextSettings s = Box(300.0f, 50.0f);
    s.horizontalAlignment = c.alignment;
    const auto r = layout_.Layout("Hello", s);
    ASSERT_EQ(r->lines.size(), 1u);
    EXPECT_NEAR(r->lines[0].x + r->lines[0].width / 2, c.expectedCentre, 0.01f);
    const auto [lo, hi] = InkX(*r, 0);
    // The tolerance is wider than for the line itself because the blank space beside the first and
    // last glyph differs, which shifts the ink's centre off the line's.
    EXPECT_NEAR((lo + hi) / 2, c.expectedCentre, 2.5f) << static_cast<int>(c.alignment);
  }
  // Lines of different widths align one by one.
  TextSettings s = Box(300.0f, 200.0f);
  s.horizontalAlignment = HorizontalAlignment::Right;
  const auto r = layout_.Layout("a much longer first line\nshort", s);
  ASSERT_EQ(r->lines.size(), 2u);
  EXPECT_NEAR(r->lines[0].x + r->lines[0].width, 300.0f, 0.01f);
  EXPECT_NEAR(r->lines[1].x + r->lines[1].width, 300.0f, 0.01f);
  // Rules out aligning the block as a whole, which would give both lines the same x.
  EXPECT_GT(r->lines[1].x, r->lines[0].x + 50.0f);
}

TEST_F(TextLayoutTest, AlignsTheBlockVertically) {
  const TextSettings base = Box(300.0f, 200.0f);
  const ShapedText metrics = layout_.shaper().Shape("x", {20.0f, false, TextDirection::Auto, ""});
  const float asc = metrics.ascender;
  const float desc = metrics.descender;
  const float pitch = metrics.lineHeight();
  // From the top of the first line to the bottom of the second: the descender is negative, so
  // subtracting it adds the part below the baseline, and the second line adds one pitch.
  const float blockHeight = asc - desc + pitch;  // two lines
  struct Case {
    VerticalAlignment alignment;
    float firstBaseline;
  };
  // Each expected baseline is the block's top edge minus the ascender. Upper puts that top at 200,
  // Lower at blockHeight, Middle halfway between: a block 48 high would have its top at 124,
  // leaving 76 px above and below.
  for (const Case c : {Case{VerticalAlignment::Upper, 200.0f - asc},
                       Case{VerticalAlignment::Middle, (200.0f + blockHeight) / 2 - asc},
                       Case{VerticalAlignment::Lower, blockHeight - asc}}) {
    TextSettings s = base;
    s.verticalAlignment = c.alignment;
    const auto r = layout_.Layout("one\ntwo", s);
    ASSERT_EQ(r->lines.size(), 2u);
    EXPECT_NEAR(r->height, blockHeight, 1e-3f);
    EXPECT_NEAR(r->lines[0].baseline, c.firstBaseline, 1e-3f) << static_cast<int>(c.alignment);
    EXPECT_NEAR(r->lines[0].baseline - r->lines[1].baseline, pitch, 1e-3f);
    for (const GlyphQuad& q : r->quads) {
      EXPECT_GE(q.rect.yMin(), -1.0f);
      EXPECT_LE(q.rect.yMax(), 201.0f);
    }
  }
  TextSettings spaced = base;
  spaced.lineSpacing = 1.5f;
  const auto r = layout_.Layout("one\ntwo", spaced);
  // Line spacing multiplies the step between baselines.
  EXPECT_NEAR(r->lines[0].baseline - r->lines[1].baseline, 1.5f * pitch, 1e-3f);
}

TEST_F(TextLayoutTest, ExplicitLineBreaksMakeLinesEvenWhenEmpty) {
  const std::string text = "alpha\n\nbeta\r\ngamma\n";
  const auto r = layout_.Layout(text, Box(500.0f, 500.0f));
  // The blank line counts, "\r\n" is a single break, and the final newline opens an empty fifth
  // line.
  ASSERT_EQ(r->lines.size(), 5u);
  const char* expected[] = {"alpha", "", "beta", "gamma", ""};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(LineText(text, r->lines[i]), expected[i]) << i;
}

TEST_F(TextLayoutTest, CjkBreaksBetweenIdeographsButNotBeforeClosingPunctuation) {
  const std::string text = "猎人的奖杯猎人的奖杯";
  // The box is 110 px wide: five characters of about 20 px take 100, a sixth would need 120, so
  // ten characters split evenly.
  const auto r = layout_.Layout(text, Box(20.0f * 5.5f, 500.0f));
  ASSERT_EQ(r->lines.size(), 2u);
  EXPECT_EQ(LineText(text, r->lines[0]), "猎人的奖杯");
  EXPECT_EQ(LineText(text, r->lines[1]), "猎人的奖杯");

  const std::string punctuated = "猎人，奖杯。好";
  // In 50 px two characters fit. Breaking after the first two would put the comma at the start of
  // the next line, so the break has to come one character earlier.
  const auto p = layout_.Layout(punctuated, Box(20.0f * 2.5f, 500.0f));
  std::string joined;
  for (const TextLayoutLine& line : p->lines) {
    const std::string shown = LineText(punctuated, line);
    // rfind with position 0 tests only the start of the string, so a result of 0 would mean the
    // line begins with the mark.
    EXPECT_NE(shown.rfind("，", 0), 0u) << shown;
    EXPECT_NE(shown.rfind("。", 0), 0u) << shown;
    EXPECT_LE(line.width, 50.0f + 0.01f);
    joined += shown;
  }
  EXPECT_EQ(joined, punctuated);
  EXPECT_GE(p->lines.size(), 3u);
}

TEST_F(TextLayoutTest, AWordLongerThanTheLineBreaksBetweenCharacters) {
  const std::string text = "Supercalifragilisticexpialidocious deer";
  const auto r = layout_.Layout(text, Box(100.0f, 1000.0f));
  ASSERT_GE(r->lines.size(), 4u);
  std::string joined;
  for (const TextLayoutLine& line : r->lines) {
    EXPECT_LE(line.width, 100.0f + 0.01f);
    EXPECT_GT(line.width, 0.0f);
    // Joined without separators, unlike in the sentence test: breaks inside a word drop no
    // character, and the one space stays within the last line.
    joined += LineText(text, line);
  }
  // The word's last piece shares its line with the next word.
  EXPECT_EQ(joined, text);
  EXPECT_EQ(LineText(text, r->lines.back()).substr(LineText(text, r->lines.back()).size() - 5), " deer");
  // Even a box narrower than one letter shows every letter, one per line.
  const auto narrow = layout_.Layout("abc", Box(1.0f, 1000.0f));
  // A line takes at least one character even when that is too wide; otherwise wrapping could not
  // move forward.
  EXPECT_EQ(narrow->lines.size(), 3u);
}

TEST_F(TextLayoutTest, ArabicWrapsInLogicalOrderAndEachLineReadsRightToLeft) {
  const std::string text = "مرحبا بالعالم";
  // Measuring takes no notice of the zero-sized box. The extra 10 px leave room for the first word
  // but not for the second.
  const float firstWord = layout_.PreferredWidth("مرحبا", Box(0, 0));
  TextSettings s = Box(firstWord + 10.0f, 500.0f);
  s.horizontalAlignment = HorizontalAlignment::Right;
  const auto r = layout_.Layout(text, s);
  ASSERT_EQ(r->lines.size(), 2u);
  EXPECT_EQ(LineText(text, r->lines[0]), "مرحبا");
  EXPECT_EQ(LineText(text, r->lines[1]), "بالعالم");
  // The first word has five letters of two bytes each, so its first letter is cluster 0 and its
  // last is cluster 8.
  float firstX = 0, lastX = 0;
  for (const GlyphQuad& q : r->quads) {
    if (q.cluster == 0) firstX = q.rect.xMin();
    if (q.cluster == 8) lastX = q.rect.xMin();  // the alef, last letter of the first word
  }
  EXPECT_GT(firstX, lastX);
}

TEST_F(TextLayoutTest, OverflowModes) {
  const std::string text = kSentence;
  {
    TextSettings s = Box(150.0f, 1000.0f);
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    const auto r = layout_.Layout(text, s);
    ASSERT_EQ(r->lines.size(), 1u);
    EXPECT_GT(r->width, 150.0f);
    EXPECT_GT(InkX(*r, 0).second, 150.0f);
  }
  // The preferred height covers all wrapped lines whatever the box height is, so 0 works here and
  // the value can be compared with the overflowing layout below.
  const float all = layout_.PreferredHeight(text, Box(150.0f, 0.0f));
  const std::size_t allLines = layout_.Layout(text, Box(150.0f, 1000.0f))->lines.size();
  {
    TextSettings s = Box(150.0f, 60.0f);  // two lines of 20 px text fit in 60 px, three do not
    const auto r = layout_.Layout(text, s);
    EXPECT_EQ(r->lines.size(), 2u);
    EXPECT_TRUE(r->truncated);
    EXPECT_LE(r->height, 60.0f);
    // Dropped lines must leave no quads behind either, or their glyphs would be drawn below the
    // box.
    for (const GlyphQuad& q : r->quads) EXPECT_LT(q.line, 2u);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    const auto o = layout_.Layout(text, s);
    EXPECT_EQ(o->lines.size(), allLines);
    EXPECT_FALSE(o->truncated);
    EXPECT_NEAR(o->height, all, 1e-3f);
  }
  {
    // Not even the first line is kept when it does not fit; the result is empty but marked
    // truncated.
    const auto r = layout_.Layout(text, Box(150.0f, 10.0f));  // lower than one line
    EXPECT_TRUE(r->lines.empty());
    EXPECT_TRUE(r->quads.empty());
    EXPECT_TRUE(r->truncated);
  }
}

TEST_F(TextLayoutTest, BestFitShrinksTheSizeUntilTheTextFits) {
  TextSettings s = Box(200.0f, 60.0f);
  s.bestFit = true;
  s.minSize = 6;
  s.maxSize = 40;
  // With best fit on, the 20 px font size from Box does not limit the result, which is why "Hi"
  // below comes out at 40.
  const auto r = layout_.Layout(kSentence, s);
  EXPECT_LT(r->fontSize, 40.0f);
  EXPECT_GE(r->fontSize, 6.0f);
  EXPECT_FALSE(r->truncated);
  EXPECT_LE(r->height, 60.0f);
  // One size larger no longer fits.
  TextSettings bigger = s;
  // Best fit is switched off so that the height is measured at exactly the size set here.
  bigger.bestFit = false;
  bigger.fontSize = r->fontSize + 1.0f;
  EXPECT_GT(layout_.PreferredHeight(kSentence, bigger), 60.0f);

  EXPECT_EQ(layout_.Layout("Hi", s)->fontSize, 40.0f);  // short text keeps the largest size
  // Equal limits leave 8 px as the only size, and six copies of the sentence are too tall for it.
  s.maxSize = 8;
  s.minSize = 8;
  std::string longText = kSentence;
  for (int i = 0; i < 5; ++i) longText += std::string(" ") + kSentence;
  const auto tooLong = layout_.Layout(longText, s);
  EXPECT_EQ(tooLong->fontSize, 8.0f);  // never below the minimum, even if it does not fit
  EXPECT_TRUE(tooLong->truncated);
}

TEST_F(TextLayoutTest, MeasuresPreferredSize) {
  // The box is only 10 px wide, so these widths also show that measuring does not wrap at the box.
  const float w20 = layout_.PreferredWidth("Hello", Box(10.0f, 10.0f, 20.0f));
  const float w40 = layout_.PreferredWidth("Hello", Box(10.0f, 10.0f, 40.0f));
  EXPECT_GT(w20, 30.0f);
  EXPECT_NEAR(w40 / w20, 2.0f, 0.02f);
  // With several lines, the widest one sets the preferred width.
  EXPECT_NEAR(layout_.PreferredWidth("Hello\nHello Hello", Box(10.0f, 10.0f)),
              layout_.PreferredWidth("Hello Hello", Box(10.0f, 10.0f)), 1e-3f);
  const float oneLine = layout_.PreferredHeight("Hello", Box(500.0f, 10.0f));
  const float wrapped = layout_.PreferredHeight(kSentence, Box(150.0f, 10.0f));
  const auto r = layout_.Layout(kSentence, Box(150.0f, 1000.0f));
  EXPECT_NEAR(wrapped, r->height, 1e-3f);
  EXPECT_GT(wrapped, 3.0f * oneLine);
  TextSettings unwrapped = Box(150.0f, 10.0f);
  unwrapped.horizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_NEAR(layout_.PreferredHeight(kSentence, unwrapped), oneLine, 1e-3f);
  EXPECT_EQ(layout_.PreferredWidth("", Box(10.0f, 10.0f)), 0.0f);
}

TEST_F(TextLayoutTest, QuadsCarryAtlasCoordinates) {
  const auto r = layout_.Layout("A b", Box(300.0f, 50.0f));
  ASSERT_EQ(r->quads.size(), 2u);  // the space draws nothing
  for (const GlyphQuad& q : r->quads) {
    EXPECT_LT(q.u0, q.u1);
    EXPECT_LT(q.v0, q.v1);
    const AtlasPage& page = atlas_.page(q.page);
    // At 1:1 the quad is as large as its texel rectangle.
    EXPECT_NEAR(q.rect.width, (q.u1 - q.u0) * static_cast<float>(page.width), 1e-3f);
    EXPECT_NEAR(q.rect.height, (q.v1 - q.v0) * static_cast<float>(page.height), 1e-3f);
  }
  EXPECT_EQ(r->quads[0].cluster, 0u);
  EXPECT_EQ(r->quads[1].cluster, 2u);
  // Text larger than the raster limit is drawn from smaller bitmaps scaled up.
  const auto huge = layout_.Layout("A", Box(2000.0f, 2000.0f, 512.0f));
  ASSERT_EQ(huge->quads.size(), 1u);
  const GlyphQuad& q = huge->quads[0];
  // The factor 2 means 512 px text is drawn from a bitmap made at 256 px; it has to change if the
  // raster limit does.
  EXPECT_NEAR(q.rect.width, 2.0f * (q.u1 - q.u0) * static_cast<float>(atlas_.page(q.page).width), 1e-2f);
}

TEST_F(TextLayoutTest, CachesResultsAndRebuildsStaleOnes) {
  const TextSettings s = Box(150.0f, 200.0f);
  const auto a = layout_.Layout(kSentence, s);
  // Results are compared as pointers, so equality means the very same object came back from the
  // cache and not merely an equal layout.
  EXPECT_EQ(layout_.Layout(kSentence, s), a);
  TextSettings other = s;
  // One pixel more may wrap the same way, yet it must count as a different request.
  other.width = 151.0f;
  EXPECT_NE(layout_.Layout(kSentence, other), a);
  other = s;
  other.horizontalAlignment = HorizontalAlignment::Center;
  EXPECT_NE(layout_.Layout(kSentence, other), a);

  // Once the atlas has dropped its glyphs the old quads point nowhere: the layout is rebuilt.
  const std::uint64_t versionBefore = atlas_.version();
  atlas_.Clear();
  // Same text and settings as the first call, so only the atlas generation can tell that the
  // cached result is stale.
  const auto rebuilt = layout_.Layout(kSentence, s);
  EXPECT_NE(rebuilt, a);
  EXPECT_EQ(rebuilt->atlasGeneration, atlas_.generation());
  EXPECT_EQ(rebuilt->quads.size(), a->quads.size());
  EXPECT_GT(atlas_.version(), versionBefore);

  TextLayout small(fonts_, atlas_, 4);
  for (int i = 0; i < 20; ++i) {
    (void)small.Layout("text " + std::to_string(i), s);
    (void)small.PreferredWidth("text " + std::to_string(i), s);
  }
  // Twenty different texts, each laid out and measured, must leave at most 8 entries in a cache
  // created with a limit of 4.
  EXPECT_LE(small.cacheSize(), 8u);
  // After the evictions a repeated request must still be served from the cache.
  const auto first = small.Layout("text 19", s);
  EXPECT_EQ(small.Layout("text 19", s), first);
}

// The texels a quad samples, row by row.
std::vector<std::uint8_t> Texels(const GlyphAtlas& atlas, const GlyphQuad& q) {
  const AtlasPage& page = atlas.page(q.page);
  // Rounding brings the fractions back to whole texel edges; a truncated 11.9999 would lose a
  // column.
  const int x0 = static_cast<int>(std::lround(q.u0 * page.width)), x1 = static_cast<int>(std::lround(q.u1 * page.width));
  const int y0 = static_cast<int>(std::lround(q.v0 * page.height)), y1 = static_cast<int>(std::lround(q.v1 * page.height));
  std::vector<std::uint8_t> out;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) out.push_back(page.pixels[static_cast<std::size_t>(y * page.width + x)]);
  }
  return out;
}

TEST_F(TextLayoutTest, AtlasOverflowDuringLayoutStillGivesValidQuads) {
  // A one-page atlas that keeps filling up and starting over, some of the time in the middle of a
  // text: every quad must still sample its own glyph, as a roomy atlas has it.
  GlyphAtlas tiny(fonts_, 64, 1);
  TextLayout layout(fonts_, tiny);
  // No character occurs in two of these strings, so in the first round each one needs ten new
  // glyphs and soon outgrows the single small page.
  const std::string texts[] = {"ABCDEFGHIJ", "KLMNOPQRST", "abcdefghij", "klmnopqrst", "0123456789", "UVWXYZuvwx"};
  // Later rounds ask for the same texts again, so results cached before a restart must be
  // recognised as stale.
  for (int round = 0; round < 3; ++round) {
    for (const std::string& text : texts) {
      const auto r = layout.Layout(text, Box(2000.0f, 100.0f, 16.0f));
      const auto reference = layout_.Layout(text, Box(2000.0f, 100.0f, 16.0f));
      // Checked before any texels are read, because quads from an earlier generation would point
      // at whatever the page holds now.
      ASSERT_EQ(r->atlasGeneration, tiny.generation());
      ASSERT_EQ(r->quads.size(), reference->quads.size()) << text;
      for (std::size_t i = 0; i < r->quads.size(); ++i) {
        // The same glyph sits at different places in the two atlases, so the texels are compared
        // and not the coordinates.
        EXPECT_EQ(Texels(tiny, r->quads[i]), Texels(atlas_, reference->quads[i])) << text << " glyph " << i;
      }
    }
  }
  // Makes sure the small atlas really went through several generations; otherwise the comparisons
  // above would not have exercised a restart.
  EXPECT_GE(tiny.generation(), 3u);
}

}  // namespace
}  // namespace engine
