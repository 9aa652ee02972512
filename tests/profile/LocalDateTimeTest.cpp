/*
 * Checks how date text becomes a civil time with whole seconds and how that time is written back.
 * The parameterised test parses a text, compares the written form and parses that form again,
 * while a null expectation means the text must be refused. A separate test covers calendar parts,
 * ordering, the default value and the current time.
 */
#include "profile/LocalDateTime.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct ParseCase {
  const char* text;
  const char* written;  // null: refused
};

class LocalDateTimeParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(LocalDateTimeParseTest, ReadsIso8601) {
  const ParseCase& c = GetParam();
  auto t = LocalDateTime::Parse(c.text);
  if (!c.written) {
    // The streamed message is evaluated only when the expectation fails, so t is dereferenced only
    // when it holds a value.
    EXPECT_FALSE(t.has_value()) << c.text << " read as " << t->ToIso8601();
    return;
  }
  ASSERT_TRUE(t.has_value()) << c.text;
  EXPECT_EQ(t->ToIso8601(), c.written);
  EXPECT_EQ(LocalDateTime::Parse(t->ToIso8601()), t);
}

// Fractions and zone suffixes are dropped without converting the clock time: 07:08:09.5-0330 stays
// 07:08:09. Missing time parts become zero.
INSTANTIATE_TEST_SUITE_P(
    LocalDateTime, LocalDateTimeParseTest,
    testing::Values(ParseCase{"2020-01-01T00:00:00", "2020-01-01T00:00:00"},
                    ParseCase{"2024-02-29T23:59:59", "2024-02-29T23:59:59"},
                    ParseCase{"0001-01-01T00:00:00", "0001-01-01T00:00:00"},
                    ParseCase{"9999-12-31T23:59:59", "9999-12-31T23:59:59"},
                    ParseCase{"2023-05-06", "2023-05-06T00:00:00"},
                    ParseCase{"2023-05-06 07:08", "2023-05-06T07:08:00"},
                    ParseCase{"2023-05-06T07:08:09.1234567", "2023-05-06T07:08:09"},
                    ParseCase{"2023-05-06T07:08:09Z", "2023-05-06T07:08:09"},
                    ParseCase{"2023-05-06T07:08:09.5-0330", "2023-05-06T07:08:09"},
                    ParseCase{"2023-02-29T00:00:00", nullptr}, ParseCase{"2023-13-01T00:00:00", nullptr},
                    ParseCase{"2023-01-01T24:00:00", nullptr}, ParseCase{"0000-01-01T00:00:00", nullptr},
                    ParseCase{"2023-1-01", nullptr}, ParseCase{"2023-01-01T00:00:00+", nullptr},
                    ParseCase{"2023-01-01T00:00:00.", nullptr},
                    ParseCase{"2023-01-01T00:00:00 junk", nullptr}, ParseCase{"", nullptr},
                    ParseCase{"１９９９-01-01", nullptr}));

TEST(LocalDateTime, CalendarPartsAndOrder) {
  auto leap = LocalDateTime::FromCivil(2024, 12, 31, 13, 14, 15).value();
  EXPECT_EQ(leap.Year(), 2024);
  // 2024 is a leap year, so 31 December is day 366.
  EXPECT_EQ(leap.DayOfYear(), 366);
  EXPECT_EQ(leap.Hour(), 13);
  EXPECT_EQ(leap.Minute(), 14);
  EXPECT_EQ(leap.Second(), 15);
  auto first = LocalDateTime::FromCivil(2025, 1, 1).value();
  EXPECT_EQ(first.DayOfYear(), 1);
  EXPECT_LT(leap, first);
  EXPECT_EQ(LocalDateTime().Year(), 1);
  EXPECT_FALSE(LocalDateTime::FromCivil(2023, 2, 29).has_value());
  const LocalDateTime now = LocalDateTime::Now();
  EXPECT_GE(now.Year(), 2024);
  // Equality holds only if Now() carries nothing finer than the seconds that the text can express.
  EXPECT_EQ(LocalDateTime::Parse(now.ToIso8601()), now);
}

}  // namespace
