/*
 * Checks number-to-text formatting and the strict parsers that read text back. Formatting tables
 * fix the digit counts and the points where exponent form begins; parsing tables pair accepted and
 * rejected text with the expected value. Parsers report success through their return value and
 * write to an output argument, which must keep its old value on failure. The last tests join both
 * directions and repeat key cases under a locale with a decimal comma, which is process-wide state
 * that has to be put back.
 */
#include "engine/math/NumberFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace engine {
namespace {

struct FloatCase {
  float value;
  const char* text;
};

class FormatFloat : public testing::TestWithParam<FloatCase> {};

TEST_P(FormatFloat, SevenSignificantDigits) { EXPECT_EQ(FormatNumber(GetParam().value), GetParam().text); }

// Trailing zeros are dropped and negative zero prints as "0". Exponent form starts when the whole
// part needs more than seven digits, so 9999999 is plain but 1e7 is not, and below 0.0001 at the
// small end. 12345678 is first rounded to seven digits, 1.234568E+07.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatFloat,
    testing::Values(FloatCase{0.1f, "0.1"}, FloatCase{1 / 3.f, "0.3333333"}, FloatCase{2 / 3.f, "0.6666667"},
                    FloatCase{100.0f, "100"}, FloatCase{2.5f, "2.5"}, FloatCase{1e-5f, "1E-05"},
                    FloatCase{0.0001f, "0.0001"}, FloatCase{0.00012345f, "0.00012345"}, FloatCase{-0.0f, "0"},
                    FloatCase{0.0f, "0"}, FloatCase{1e7f, "1E+07"}, FloatCase{9999999.0f, "9999999"},
                    FloatCase{1234567.0f, "1234567"}, FloatCase{12345678.0f, "1.234568E+07"},
                    FloatCase{-1.5f, "-1.5"}, FloatCase{3.14159265f, "3.141593"},
                    FloatCase{123.456f, "123.456"}, FloatCase{0.3f + 0.6f, "0.9"},
                    FloatCase{1.0f / 1024, "0.0009765625"}, FloatCase{-2.5e-7f, "-2.5E-07"},
                    FloatCase{1e20f, "1E+20"}, FloatCase{3.4028235e38f, "3.402823E+38"},
                    FloatCase{1.401298e-45f, "1.401298E-45"},
                    FloatCase{std::numeric_limits<float>::infinity(), "Infinity"},
                    FloatCase{-std::numeric_limits<float>::infinity(), "-Infinity"},
                    FloatCase{std::numeric_limits<float>::quiet_NaN(), "NaN"}));

TEST(NumberFormatTest, DoubleHasFifteenDigits) {
  EXPECT_EQ(FormatNumber(0.1), "0.1");
  EXPECT_EQ(FormatNumber(1 / 3.0), "0.333333333333333");
  // The sum is really 0.30000000000000004; rounding to fifteen digits hides the error.
  EXPECT_EQ(FormatNumber(0.1 + 0.2), "0.3");
  EXPECT_EQ(FormatNumber(123456789012345.0), "123456789012345");
  // 1e15 needs sixteen digits, one more than the plain number above, so it switches to exponent
  // form.
  EXPECT_EQ(FormatNumber(1e15), "1E+15");
  EXPECT_EQ(FormatNumber(1e-5), "1E-05");
  EXPECT_EQ(FormatNumber(-0.0), "0");
  EXPECT_EQ(FormatNumber(1e100), "1E+100");
  EXPECT_EQ(FormatNumber(2.5), "2.5");
}

TEST(NumberFormatTest, IntegersPlainly) {
  EXPECT_EQ(FormatNumber(0), "0");
  EXPECT_EQ(FormatNumber(-42), "-42");
  // Integers print all their digits, with no rounding and no exponent, up to the 64-bit limits.
  EXPECT_EQ(FormatNumber(15000), "15000");
  EXPECT_EQ(FormatNumber(std::numeric_limits<int>::min()), "-2147483648");
  EXPECT_EQ(FormatNumber(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
  EXPECT_EQ(FormatNumber(std::size_t{7}), "7");
  EXPECT_EQ(FormatNumber(std::int64_t{-9000000000}), "-9000000000");
}

struct ParseCase {
  const char* text;
  bool ok;
  double value;  // expected when ok
};

void ExpectParses(const ParseCase& c) {
  // The starting value appears in no table row, so the checks below can tell whether a parser
  // wrote to it.
  float f = -123.0f;
  const bool okF = TryParseFloat(c.text, f);
  double d = -123.0;
  const bool okD = TryParseDouble(c.text, d);
  EXPECT_EQ(okD, c.ok) << '"' << c.text << '"';
  if (c.ok && okD) {
    // NaN does not equal itself, so it needs its own check.
    if (std::isnan(c.value)) {
      EXPECT_TRUE(std::isnan(d));
    } else {
      EXPECT_DOUBLE_EQ(d, c.value) << c.text;
    }
  }
  if (!c.ok) {
    EXPECT_FALSE(okF) << c.text;
    EXPECT_EQ(f, -123.0f) << "untouched on failure";
    EXPECT_EQ(d, -123.0);
  } else if (okF && !std::isnan(c.value)) {
    // Text that fits a double can still be too large for a float, so the float is compared just
    // when its own parse succeeded; FloatRangeIsChecked covers the other case.
    EXPECT_FLOAT_EQ(f, static_cast<float>(c.value)) << c.text;
  }
}

class ParseReal : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseReal, Table) { ExpectParses(GetParam()); }

constexpr double kInf = std::numeric_limits<double>::infinity();

// Spaces, tabs and newlines around the number are ignored, but not inside it or after its sign.
// Hex and the short "inf", which the C library's strtod takes, are refused, as is a comma. Too
// large a value is an error, while too small a value becomes zero.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseReal,
    testing::Values(ParseCase{"1.5", true, 1.5}, ParseCase{"  2  ", true, 2},
                    ParseCase{"\t-0.25\n", true, -0.25}, ParseCase{"+3", true, 3},
                    ParseCase{"1e3", true, 1000}, ParseCase{"1E-05", true, 1e-5}, ParseCase{".5", true, 0.5},
                    ParseCase{"5.", true, 5}, ParseCase{"007", true, 7}, ParseCase{"Infinity", true, kInf},
                    ParseCase{"-Infinity", true, -kInf},
                    ParseCase{"NaN", true, std::numeric_limits<double>::quiet_NaN()},
                    ParseCase{"1e-400", true, 0},  // too small: zero, not an error
                    ParseCase{"", false, 0}, ParseCase{"   ", false, 0}, ParseCase{"1,5", false, 0},
                    ParseCase{"1.5x", false, 0}, ParseCase{"abc", false, 0}, ParseCase{"inf", false, 0},
                    ParseCase{"--1", false, 0}, ParseCase{"+-1", false, 0}, ParseCase{"- 1", false, 0},
                    ParseCase{"1 2", false, 0}, ParseCase{"0x10", false, 0}, ParseCase{"1e400", false, 0},
                    ParseCase{"e5", false, 0}, ParseCase{".", false, 0}));

TEST(NumberFormatTest, FloatRangeIsChecked) {
  float f = 0;
  // The largest float is about 3.4e38, so 1e39 must fail here and not turn into infinity.
  EXPECT_FALSE(TryParseFloat("1e39", f));  // overflows float, fits double
  double d = 0;
  EXPECT_TRUE(TryParseDouble("1e39", d));
  EXPECT_TRUE(TryParseFloat("1e-50", f));
  EXPECT_EQ(f, 0.0f);
  EXPECT_TRUE(TryParseFloat("-1e-50", f));
  // A negative value too small for a float keeps its sign as negative zero. Comparing with 0 would
  // not show that, so the sign bit is read.
  EXPECT_TRUE(std::signbit(f));
  EXPECT_TRUE(TryParseFloat("3.4028235e38", f));
  EXPECT_EQ(f, std::numeric_limits<float>::max());
}

struct IntCase {
  const char* text;
  bool ok;
  int value;
};

class ParseInt : public testing::TestWithParam<IntCase> {};

TEST_P(ParseInt, Table) {
  const IntCase& c = GetParam();
  int v = -55;
  EXPECT_EQ(TryParseInt(c.text, v), c.ok) << '"' << c.text << '"';
  // On failure the starting value must still be there, so the 0 in the rejected rows is never
  // used.
  EXPECT_EQ(v, c.ok ? c.value : -55);
}

// The int limits parse, and one step beyond either fails instead of wrapping. A fraction is
// rejected, not truncated, even for "1.0".
INSTANTIATE_TEST_SUITE_P(Table, ParseInt,
                         testing::Values(IntCase{"42", true, 42}, IntCase{" -7 ", true, -7},
                                         IntCase{"+8", true, 8}, IntCase{"2147483647", true, 2147483647},
                                         IntCase{"-2147483648", true, -2147483647 - 1},
                                         IntCase{"2147483648", false, 0}, IntCase{"-2147483649", false, 0},
                                         IntCase{"99999999999999999999", false, 0}, IntCase{"1.0", false, 0},
                                         IntCase{"", false, 0}, IntCase{"1 2", false, 0},
                                         IntCase{"+-3", false, 0}, IntCase{"--3", false, 0},
                                         IntCase{"0x1F", false, 0}, IntCase{"12a", false, 0}));

TEST(NumberFormatTest, Int64) {
  std::int64_t v = 0;
  EXPECT_TRUE(TryParseInt64("-9000000000", v));
  EXPECT_EQ(v, -9000000000LL);
  // This is one more than the largest 64-bit signed value.
  EXPECT_FALSE(TryParseInt64("9223372036854775808", v));
}

TEST(NumberFormatTest, RoundTripsThroughText) {
  for (float f : {0.1f, 1 / 3.f, 123.456f, -7.25f, 1e-5f, 65535.5f}) {
    float back = 0;
    ASSERT_TRUE(TryParseFloat(FormatNumber(f), back)) << FormatNumber(f);
    // Seven digits do not pin down every float, so 1/3 comes back slightly off; this comparison
    // allows a difference of a few units in the last place.
    EXPECT_FLOAT_EQ(back, f);
  }
}

// A locale with ',' as the decimal point must change neither formatting nor parsing.
TEST(NumberFormatTest, IndependentOfCLocale) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // A null argument just queries the locale. The text is copied at once because a later setlocale
  // call may overwrite it.
  const std::string saved = previous ? previous : "C";
  const char* found = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"}) {
    // A failed setlocale returns null and leaves the locale as it was, so the loop can go on and
    // the skip below has nothing to restore.
    if ((found = std::setlocale(LC_ALL, name)) != nullptr) break;
  }
  if (found == nullptr) GTEST_SKIP() << "no locale with a decimal comma is installed";
  char probe[16];
  // The locale's name doesn't prove that it uses a comma, so a real conversion is tried first;
  // without one the test would pass while showing nothing.
  std::snprintf(probe, sizeof probe, "%.1f", 2.5);
  if (std::string(probe) != "2,5") {
    // GTEST_SKIP returns from the test, so the locale has to be restored before it.
    std::setlocale(LC_ALL, saved.c_str());
    GTEST_SKIP() << found << " does not use a decimal comma";
  }
  // These checks use EXPECT, not ASSERT: a failed ASSERT would return early and leave the comma
  // locale in place for later tests.
  EXPECT_EQ(FormatNumber(2.5f), "2.5");
  EXPECT_EQ(FormatNumber(1 / 3.0), "0.333333333333333");
  EXPECT_EQ(FormatNumber(1234567), "1234567");
  float f = 0;
  EXPECT_TRUE(TryParseFloat("2.5", f));
  EXPECT_EQ(f, 2.5f);
  EXPECT_FALSE(TryParseFloat("2,5", f));
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace engine
