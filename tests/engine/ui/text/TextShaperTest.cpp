/*
 * Shapes short strings in several scripts and checks the glyphs that result: which face draws
 * them, how far they advance, which input byte they belong to and in what order they stand. Shape
 * turns a string into glyphs and paragraphs; WholeLine then arranges one paragraph in visual
 * order, and XOf reads a character's pen position from that line. Tests on faces, widths and
 * missing glyphs stop at the first step, while those on reading order use all three. Clusters are
 * byte offsets into the UTF-8 input, so the expected numbers depend on how many bytes each
 * character takes.
 */
#include "engine/ui/text/TextShaper.h"

#include "engine/ui/text/CharClass.h"

#include "engine/ui/text/TextTestFonts.h"
#include "engine/ui/text/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace engine {
namespace {

using texttest::ShippedFonts;

class TextShaperTest : public ::testing::Test {
 protected:
  const FontLibrary& fonts_ = ShippedFonts();
  TextShaper shaper_{fonts_};
  // The primary face also covers Arabic, so the Arabic tests expect this id too. Both faces are
  // looked up through fonts_, which therefore has to be declared first.
  const Font* latin_ = fonts_.FaceFor(FontRole::Primary, false);
  const Font* cjk_ = fonts_.FaceFor(FontRole::Cjk, false);

  [[nodiscard]] ShapedText Shape(std::string_view text, float size = 20.0f, bool bold = false,
                                 TextDirection direction = TextDirection::Auto) const {
    ShapeOptions options;
    options.pixelSize = size;
    options.bold = bold;
    options.direction = direction;
    return shaper_.Shape(text, options);
  }
  // Takes the paragraph's full byte range, so nothing is wrapped. The index must name an existing
  // paragraph.
  [[nodiscard]] static VisualLine WholeLine(const ShapedText& s, std::size_t paragraph = 0) {
    return s.Line(s.paragraphs[paragraph].begin, s.paragraphs[paragraph].end);
  }
  // Pen x of the glyph drawing the character at this byte offset.
  [[nodiscard]] static float XOf(const VisualLine& line, std::uint32_t cluster) {
    for (const ShapedGlyph& g : line.glyphs) {
      if (g.cluster == cluster) return g.x;
    }
    // Records a failure but lets the test run on, so the 0 returned next is only a filler.
    ADD_FAILURE() << "no glyph for cluster " << cluster;
    return 0.0f;
  }
};

TEST_F(TextShaperTest, ArabicIsJoinedAndRightToLeft) {
  const std::string text = "مرحبا بالعالم";
  const ShapedText shaped = Shape(text);
  EXPECT_EQ(shaped.missingGlyphs, 0);
  ASSERT_EQ(shaped.paragraphs.size(), 1u);
  EXPECT_TRUE(shaped.paragraphs[0].rightToLeft);
  EXPECT_EQ(shaped.FontsUsed(), std::vector<FontId>{latin_->id()});

  // Every letter here joins a neighbour, so none may keep its isolated form.
  int letters = 0, joined = 0;
  for (const ShapedGlyph& g : shaped.glyphs) {
    // The cluster is a byte offset, so decoding from there yields the character that this glyph
    // draws.
    const auto chars = DecodeUtf8(std::string_view(text).substr(g.cluster));
    if (chars.front().codePoint == U' ') continue;
    ++letters;
    const std::string alone(text.substr(g.cluster, chars.front().length));
    // Shaped alone, a letter has no neighbours and takes its isolated form; a different glyph
    // index in the full text shows that joining took place.
    const ShapedText isolated = Shape(alone);
    ASSERT_EQ(isolated.glyphs.size(), 1u);
    if (isolated.glyphs[0].glyphIndex != g.glyphIndex) ++joined;
  }
  // Five letters in the first word and seven in the second; with the space that makes the 13
  // glyphs expected below.
  EXPECT_EQ(letters, 12);
  EXPECT_EQ(joined, 12);

  // Right to left: the first character is drawn rightmost, the last leftmost, and x falls as the
  // logical position rises.
  const VisualLine line = WholeLine(shaped);
  ASSERT_EQ(line.glyphs.size(), 13u);
  EXPECT_EQ(line.glyphs.back().cluster, 0u);
  EXPECT_EQ(line.glyphs.front().cluster, text.size() - 2);  // the final meem, two bytes
  for (std::size_t i = 1; i < line.glyphs.size(); ++i) {
    EXPECT_LT(line.glyphs[i].cluster, line.glyphs[i - 1].cluster);
    EXPECT_GT(line.glyphs[i].x, line.glyphs[i - 1].x);
  }
  // Reordering must not change the width: the visual line is as wide as the sum of advances over
  // the same bytes.
  EXPECT_NEAR(line.width, shaped.Advance(0, static_cast<std::uint32_t>(text.size())), 1e-3f);
}

TEST_F(TextShaperTest, NumbersInArabicReadLeftToRight) {
  const std::string text = "عدد 125 طلقة";
  const ShapedText shaped = Shape(text);
  EXPECT_EQ(shaped.missingGlyphs, 0);
  const VisualLine line = WholeLine(shaped);
  // Digits take one byte each, so one + 1 and one + 2 are the '2' and the '5'.
  const auto one = static_cast<std::uint32_t>(text.find('1'));
  EXPECT_LT(XOf(line, one), XOf(line, one + 1));
  EXPECT_LT(XOf(line, one + 1), XOf(line, one + 2));
  // The number sits between the two words: right of the last word, left of the first.
  EXPECT_GT(XOf(line, 0), XOf(line, one + 2));
  // Arabic letters take two bytes, so size - 2 is the last letter, which is drawn leftmost.
  EXPECT_LT(XOf(line, static_cast<std::uint32_t>(text.size()) - 2), XOf(line, one));
}

struct CjkCase {
  const char* name;
  const char* text;
};

class CjkShapingTest : public TextShaperTest, public ::testing::WithParamInterface<CjkCase> {};

TEST_P(CjkShapingTest, HasNoMissingGlyphsAndUsesTheCjkFace) {
  const ShapedText shaped = Shape(GetParam().text, 24.0f);
  EXPECT_EQ(shaped.missingGlyphs, 0);
  EXPECT_EQ(shaped.FontsUsed(), std::vector<FontId>{cjk_->id()});
  EXPECT_FALSE(shaped.paragraphs[0].rightToLeft);
  // CJK characters are a full em wide: a check that the face's units were scaled to pixels.
  for (const ShapedGlyph& g : shaped.glyphs) {
    const char32_t c = DecodeUtf8(std::string_view(shaped.text).substr(g.cluster)).front().codePoint;
    // Skips characters such as the '3' in the digit case, which comes from the same face but need
    // not be a full em wide.
    if (IsCjkFontChar(c)) {
      EXPECT_NEAR(g.xAdvance, 24.0f, 1.0f) << "cluster " << g.cluster;
    }
  }
}

// The last case puts a digit between two Chinese characters, where it must not switch to the Latin
// face. The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Languages, CjkShapingTest,
                         ::testing::Values(CjkCase{"Chinese", "猎人的奖杯"}, CjkCase{"ChinesePunctuation", "猎人，奖杯！「好」。"},
                                           CjkCase{"Japanese", "ハンターのトロフィー"},
                                           CjkCase{"JapaneseMixed", "狩人の獲物です"},
                                           CjkCase{"Korean", "사냥꾼의 트로피"},
                                           CjkCase{"ChineseDigits", "第3关"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextShaperTest, MixedLatinAndChinesePicksTwoFaces) {
  const std::string text = "Hunter 猎人 Trophy";
  const ShapedText shaped = Shape(text);
  EXPECT_EQ(shaped.missingGlyphs, 0);
  const std::vector<FontId> used = shaped.FontsUsed();
  ASSERT_EQ(used.size(), 2u);
  // FontsUsed is expected to list faces in order of first use, so Latin comes first here.
  EXPECT_EQ(used[0], latin_->id());
  EXPECT_EQ(used[1], cjk_->id());
  const auto han = static_cast<std::uint32_t>(text.find("猎"));
  for (const ShapedGlyph& g : shaped.glyphs) {
    if (text[g.cluster] == ' ') continue;  // spaces follow the character before them
    // Two Chinese characters of 3 bytes each cover bytes 7 to 12.
    const bool chinese = g.cluster >= han && g.cluster < han + 6;
    EXPECT_EQ(g.font, chinese ? cjk_->id() : latin_->id()) << "cluster " << g.cluster;
  }
}

TEST_F(TextShaperTest, DigitsAndPunctuationFollowTheirNeighbour) {
  struct Case {
    const char* text;
    bool cjk;
  };
  // A digit takes the face of the text before it, even across a colon and a space as in the last
  // case; at the start of the text it takes the face of what follows.
  for (const Case c : {Case{"猎人123", true}, Case{"Level 123", false}, Case{"123猎人", true}, Case{"123 Level", false},
                       Case{"奖杯: 5", true}}) {
    const ShapedText shaped = Shape(c.text);
    const auto digit = static_cast<std::uint32_t>(std::string_view(c.text).find_first_of("0123456789"));
    for (const ShapedGlyph& g : shaped.glyphs) {
      if (g.cluster == digit) {
        EXPECT_EQ(g.font, c.cjk ? cjk_->id() : latin_->id()) << c.text;
      }
    }
    EXPECT_EQ(shaped.missingGlyphs, 0) << c.text;
  }
}

TEST_F(TextShaperTest, WidthScalesWithPixelSize) {
  const float w20 = Shape("Hello", 20.0f).Advance(0, 5);
  const float w40 = Shape("Hello", 40.0f).Advance(0, 5);
  EXPECT_GT(w20, 20.0f);
  EXPECT_NEAR(w40 / w20, 2.0f, 0.02f);
  const ShapedText s = Shape("Hello", 40.0f);
  EXPECT_NEAR(s.lineHeight(), 2.0f * Shape("Hello", 20.0f).lineHeight(), 1e-3f);
}

TEST_F(TextShaperTest, BoldIsWiderAndCjkBoldIsSynthetic) {
  EXPECT_GT(Shape("Hello", 20.0f, true).Advance(0, 5), Shape("Hello", 20.0f, false).Advance(0, 5) + 1.0f);
  const ShapedText regular = Shape("猎人", 24.0f, false);
  const ShapedText bold = Shape("猎人", 24.0f, true);
  EXPECT_EQ(bold.FontsUsed(), std::vector<FontId>{cjk_->id()});
  // The same face is used for both weights, so bold only adds a fixed advance per glyph: two
  // glyphs, six bytes, twice the extra.
  EXPECT_NEAR(bold.Advance(0, 6) - regular.Advance(0, 6), 2 * Font::SyntheticBoldAdvance(24.0f), 1e-3f);
}

TEST_F(TextShaperTest, ClustersAreByteOffsets) {
  const ShapedText shaped = Shape("aé猎b");
  std::vector<std::uint32_t> clusters;
  for (const ShapedGlyph& g : shaped.glyphs) clusters.push_back(g.cluster);
  std::sort(clusters.begin(), clusters.end());
  // The characters take 1, 2, 3 and 1 bytes, so they start at 0, 1, 3 and 6.
  EXPECT_EQ(clusters, (std::vector<std::uint32_t>{0, 1, 3, 6}));

  // A combining accent stays in its base's cluster and face.
  const ShapedText combined = Shape("e\xCC\x81x");
  std::map<std::uint32_t, int> perCluster;
  for (const ShapedGlyph& g : combined.glyphs) {
    ++perCluster[g.cluster];
    EXPECT_EQ(g.font, latin_->id());
  }
  // The accent's own offset, 1, must not appear as a cluster. How many glyphs cluster 0 has is
  // left open, since a font may draw the pair as one glyph or two.
  EXPECT_EQ(perCluster.count(1), 0u);
  EXPECT_EQ(perCluster.count(3), 1u);
  EXPECT_EQ(combined.missingGlyphs, 0);
}

TEST_F(TextShaperTest, DirectionCanBeForced) {
  const std::string text = "abc אבג";
  const auto alef = static_cast<std::uint32_t>(text.find("א"));
  {
    const ShapedText shaped = Shape(text);
    EXPECT_FALSE(shaped.paragraphs[0].rightToLeft);
    const VisualLine line = WholeLine(shaped);
    EXPECT_LT(XOf(line, 0), XOf(line, alef));              // Latin first, on the left
    // Hebrew letters take two bytes, so alef + 4 is the third and last one.
    EXPECT_GT(XOf(line, alef), XOf(line, alef + 4));       // Hebrew reads right to left
  }
  {
    const ShapedText shaped = Shape(text, 20.0f, false, TextDirection::RightToLeft);
    EXPECT_TRUE(shaped.paragraphs[0].rightToLeft);
    const VisualLine line = WholeLine(shaped);
    // Forcing the direction swaps the two words but leaves the order inside each of them as it
    // was.
    EXPECT_GT(XOf(line, 0), XOf(line, alef));              // Latin now on the right
    EXPECT_LT(XOf(line, 0), XOf(line, 2));                 // still read left to right
    EXPECT_GT(XOf(line, alef), XOf(line, alef + 4));
  }
  {
    // Auto takes the first strong character: Hebrew first makes the paragraph right-to-left.
    const ShapedText shaped = Shape("אבג abc");
    EXPECT_TRUE(shaped.paragraphs[0].rightToLeft);
    // Digits are not strong characters, so the Latin letter after them decides.
    EXPECT_FALSE(Shape("123 abc").paragraphs[0].rightToLeft);
  }
}

TEST_F(TextShaperTest, CountsMissingGlyphsAndSurvivesBadInput) {
  EXPECT_EQ(Shape("deer \xF0\x9F\xA6\x8C").missingGlyphs, 1);  // U+1F98C, in no shipped face
  // Malformed UTF-8: every stray byte is one replacement character at its own offset.
  const ShapedText bad = Shape("a\xFF\xC3" "b");
  std::vector<std::uint32_t> clusters;
  for (const ShapedGlyph& g : bad.glyphs) clusters.push_back(g.cluster);
  // 0xC3 announces a two-byte character, but 'b' cannot continue it, so only the stray byte is
  // replaced and 'b' keeps offset 3.
  EXPECT_EQ(clusters, (std::vector<std::uint32_t>{0, 1, 2, 3}));
  EXPECT_EQ(bad.missingGlyphs, 0);
  // Tabs and other controls shape as spaces rather than missing boxes.
  EXPECT_EQ(Shape("a\tb\x01").missingGlyphs, 0);
  const ShapedText none = Shape("", 20.0f);
  EXPECT_TRUE(none.glyphs.empty());
  // Empty text still has one paragraph and a line height, so an empty line can take up space.
  ASSERT_EQ(none.paragraphs.size(), 1u);
  EXPECT_GT(none.lineHeight(), 0.0f);
  // A negative size must still give one glyph per letter; which size is used instead is not
  // checked.
  EXPECT_TRUE(Shape("abc", -5.0f).glyphs.size() == 3);
}

TEST_F(TextShaperTest, LineBreaksSplitParagraphs) {
  const std::string text = "one\ntwo\r\nthree\n";
  const ShapedText shaped = Shape(text);
  ASSERT_EQ(shaped.paragraphs.size(), 4u);
  // Ranges leave out the break itself: "\n" at 3 moves the next start to 4, the two bytes of
  // "\r\n" at 7 move it to 9, and the final "\n" opens an empty paragraph at 15.
  const std::pair<std::uint32_t, std::uint32_t> expected[] = {{0, 3}, {4, 7}, {9, 14}, {15, 15}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(shaped.paragraphs[i].begin, expected[i].first) << i;
    EXPECT_EQ(shaped.paragraphs[i].end, expected[i].second) << i;
  }
  EXPECT_EQ(shaped.glyphs.size(), 11u);  // the breaks themselves draw nothing
  EXPECT_EQ(shaped.paragraphs[3].runCount, 0u);
  // Each paragraph has its own direction.
  const ShapedText mixed = Shape("abc\nمرحبا");
  // The Latin first line must not decide the direction of the Arabic one after the break.
  EXPECT_FALSE(mixed.paragraphs[0].rightToLeft);
  EXPECT_TRUE(mixed.paragraphs[1].rightToLeft);
}

}  // namespace
}  // namespace engine
