/*
 * Checks float colors, their 8-bit counterpart and the conversions between them, HSV and HTML
 * text. Float channels may leave the 0 to 1 range during arithmetic, and clamping happens on the
 * way to bytes. The HSV and HTML tables feed parameterized tests, so a new case is one more row.
 * HTML results are compared as 8-bit colors, which makes the expected values exact integers.
 */
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/ColorUtility.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ColorTest, ConstructionAndArithmetic) {
  EXPECT_FLOAT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
  EXPECT_FLOAT_EQ(Color().a, 0.0f);
  // Arithmetic treats alpha like the other channels and does not clamp, so the default alpha of 1
  // becomes 2.
  EXPECT_EQ(Color(0.5f, 0.5f, 0.5f) * 2.0f, Color(1, 1, 1, 2));
  EXPECT_EQ(Color::red() * Color(0.5f, 1, 1, 0.5f), Color(0.5f, 0, 0, 0.5f));
  EXPECT_EQ(Color::red() + Color::blue(), Color(1, 0, 1, 2));
  EXPECT_EQ(Color::white() - Color::red(), Color(0, 1, 1, 0));
  EXPECT_EQ(Color::gray(), Color::grey());
  EXPECT_FLOAT_EQ(Color::clear().a, 0.0f);
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
  // The blend factor is clamped to 0 to 1, so 3 gives the end color and -3 the start color.
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 3), Color::white());
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), -3), Color::black());
}

struct HsvCase {
  Color rgb;
  float h, s, v;
};

class ColorHsv : public testing::TestWithParam<HsvCase> {};

TEST_P(ColorHsv, BothWays) {
  const HsvCase& c = GetParam();
  // Each output starts outside its valid range, so one left unwritten fails the checks below.
  float h = -1, s = -1, v = -1;
  Color::RGBToHSV(c.rgb, h, s, v);
  EXPECT_NEAR(h, c.h, 1e-5f);
  EXPECT_NEAR(s, c.s, 1e-5f);
  EXPECT_NEAR(v, c.v, 1e-5f);
  // The way back starts from the table's values, not the computed ones, so an error in one
  // direction can't cancel out in the other.
  EXPECT_EQ(Color::HSVToRGB(c.h, c.s, c.v), c.rgb);
}

// Greys have no hue and expect 0. In the last row the largest channel is green at 0.4 and the
// spread is 0.2, so hue is (2 + (0.3 - 0.2) / 0.2) / 6 = 5/12 and saturation 0.2 / 0.4 = 0.5.
INSTANTIATE_TEST_SUITE_P(Table, ColorHsv,
                         testing::Values(HsvCase{Color::red(), 0, 1, 1},
                                         HsvCase{Color::green(), 1.0f / 3, 1, 1},
                                         HsvCase{Color::blue(), 2.0f / 3, 1, 1},
                                         HsvCase{Color::black(), 0, 0, 0}, HsvCase{Color::gray(), 0, 0, 0.5f},
                                         HsvCase{Color::magenta(), 5.0f / 6, 1, 1},
                                         HsvCase{Color(0.5f, 0.25f, 0.25f), 0, 0.5f, 0.5f},
                                         HsvCase{Color(0.2f, 0.4f, 0.3f), 5.0f / 12, 0.5f, 0.4f}));

TEST(ColorTest, HsvEdges) {
  EXPECT_EQ(Color::HSVToRGB(1.0f, 1, 1), Color::red());  // hue 1 wraps to red
  EXPECT_EQ(Color::HSVToRGB(0, 0, 2.0f), Color(2, 2, 2));
  // Passing false as the last argument caps the channels at 1; the default lets a value of 2
  // through.
  EXPECT_EQ(Color::HSVToRGB(0, 0, 2.0f, false), Color::white());
}

TEST(ColorTest, GammaLinearRoundTrip) {
  const Color c(0.2f, 0.5f, 0.9f, 0.3f);
  const Color back = c.gamma().linear();
  EXPECT_NEAR(back.r, c.r, 1e-5f);
  EXPECT_NEAR(back.g, c.g, 1e-5f);
  EXPECT_NEAR(back.b, c.b, 1e-5f);
  // Alpha is coverage, not light, so the curve must leave it alone.
  EXPECT_FLOAT_EQ(c.gamma().a, 0.3f);
  EXPECT_NEAR(Color(0.5f, 0.5f, 0.5f).linear().r, 0.2140411f, 1e-5f);
}

TEST(ColorTest, Color32Conversions) {
  EXPECT_EQ(Color32(Color(1, 0.5f, 0, 2)), Color32(255, 128, 0, 255));  // 127.5 rounds to even 128; clamped
  // Negative channels clamp to 0, and 0.998 * 255 = 254.49 rounds down to 254.
  EXPECT_EQ(Color32(Color(-1, 0.2f, 0.998f, 0)), Color32(0, 51, 254, 0));
  EXPECT_EQ(Color32(10, 20, 30, 40).ToColor(), Color(10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 40 / 255.0f));
  // Here alpha 127.5 becomes 127: the byte blend truncates, whereas the conversion from float
  // rounds to 128.
  EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {200, 100, 50, 255}, 0.5f), Color32(100, 50, 25, 127));
}

struct HtmlCase {
  const char* text;
  bool ok;
  Color32 color;
};

class ColorHtml : public testing::TestWithParam<HtmlCase> {};

TEST_P(ColorHtml, Parse) {
  const HtmlCase& c = GetParam();
  const Color untouched(0.1f, 0.2f, 0.3f, 0.4f);
  Color out = untouched;
  EXPECT_EQ(ColorUtility::TryParseHtmlString(c.text, out), c.ok) << c.text;
  if (c.ok) {
    EXPECT_EQ(Color32(out), c.color) << c.text;
  } else {
    // A failed parse must leave the caller's color as it was.
    EXPECT_EQ(out, untouched) << c.text;
  }
}

// Short forms double each digit, so "#f80" reads as FF 88 00, and 0x88 is 136. Digits and names
// ignore case, but the '#' is required before hex digits and leading spaces are not trimmed.
INSTANTIATE_TEST_SUITE_P(
    Table, ColorHtml,
    testing::Values(HtmlCase{"#FF8000", true, {255, 128, 0, 255}},
                    HtmlCase{"#ff8000", true, {255, 128, 0, 255}},
                    HtmlCase{"#FF000080", true, {255, 0, 0, 128}}, HtmlCase{"#f80", true, {255, 136, 0, 255}},
                    HtmlCase{"#f808", true, {255, 136, 0, 136}}, HtmlCase{"red", true, {255, 0, 0, 255}},
                    HtmlCase{"Teal", true, {0, 128, 128, 255}}, HtmlCase{"FF0000", false, {}},
                    HtmlCase{"#GG0000", false, {}}, HtmlCase{"#12345", false, {}},
                    HtmlCase{"#123456789", false, {}}, HtmlCase{"#", false, {}}, HtmlCase{"", false, {}},
                    HtmlCase{"notacolor", false, {}}, HtmlCase{" #FF0000", false, {}}));

TEST(ColorTest, ToHtmlString) {
  EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color(1, 0.5f, 0)), "FF8000");
  EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color(0, 0, 1, 0.5f)), "0000FF80");
  EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color(2, -1, 0.0392157f)), "FF000A");
  Color parsed;
  // The formatter writes no '#', so it is added before parsing. The fifths fall on whole bytes,
  // such as 0.2 * 255 = 51 = 0x33, so the text survives the round trip unchanged.
  ASSERT_TRUE(ColorUtility::TryParseHtmlString(
      "#" + ColorUtility::ToHtmlStringRGBA(Color(0.2f, 0.4f, 0.6f, 0.8f)), parsed));
  EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(parsed), "336699CC");
}

}  // namespace
}  // namespace engine
