/*
 * Checks how CSV text becomes rows of cells. A table of inputs drives the one-argument read; the
 * separate tests drive the longer call, whose line range, cell limit and skip flag can be refused,
 * so its result is tested with ok() before it is opened.
 */
#include "data/ReadCSV.h"

#include <gtest/gtest.h>

namespace {

using Rows = ReadCSV::Rows;

// The name becomes the suffix of the generated test, so it has to be unique and made of letters
// and digits.
struct ReadCase {
  const char* name;
  std::string text;
  Rows expected;
};

class ReadCSVDefaultTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadCSVDefaultTest, SplitsLinesAndCells) {
  EXPECT_EQ(ReadCSV::Read(GetParam().text), GetParam().expected);
}

// The control-character case passes its length, 9, because a plain C string would end at the zero
// byte. Its literal is split so that b and d are not read as further hex digits of the escapes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadCSVDefaultTest,
    testing::Values(ReadCase{"CommaOnlyLineIsSkipped", "h1,h2\n,,,\na,b\n", {{"h1", "h2"}, {"a", "b"}}},
                    ReadCase{"TrailingCommaAndCarriageReturnGiveEmptyLastCell", "a,b,\r\n", {{"a", "b", ""}}},
                    ReadCase{"TabAndCarriageReturnAreDropped", "x\ty,z\r\n", {{"xy", "z"}}},
                    ReadCase{"EveryControlCharacterAndDeleteDropped",
                             std::string("a\x01\x1f\x7f"
                                         "b,c\x00"
                                         "d",
                                         9),
                             {{"ab", "cd"}}},
                    ReadCase{"EmptyAndControlOnlyLinesSkipped", "\n\r\na\n\t\n\nb", {{"a"}, {"b"}}},
                    ReadCase{"EmptyCellsInsideStay", "a,,b\n", {{"a", "", "b"}}},
                    ReadCase{"NoQuotingNoTrimming", " \"a,b\" , c", {{" \"a", "b\" ", " c"}}},
                    ReadCase{"Utf8TextKept", "鹿,Олень\n", {{"鹿", "Олень"}}}, ReadCase{"EmptyText", "", {}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(ReadCSVTest, RowRangeCountsEveryLineIncludingEmptyOnes) {
  const std::string text = "h\n\na\nb\nc\n";  // lines: 1 h, 2 empty, 3 a, 4 b, 5 c, 6 empty
  auto rows = ReadCSV::Read(text, 3, 0, 4, -1, true);
  ASSERT_TRUE(rows.ok()) << rows.error();
  EXPECT_EQ(*rows, (Rows{{"a"}, {"b"}}));

  // An end of -1 means up to the last line; an end past it, as 99 below, is no error.
  auto toEnd = ReadCSV::Read(text, 4, 0, -1, -1, true);
  ASSERT_TRUE(toEnd.ok());
  EXPECT_EQ(*toEnd, (Rows{{"b"}, {"c"}}));

  auto beyond = ReadCSV::Read(text, 50, 0, -1, -1, true);
  ASSERT_TRUE(beyond.ok());
  EXPECT_TRUE(beyond->empty());

  auto pastEnd = ReadCSV::Read(text, 5, 0, 99, -1, true);
  ASSERT_TRUE(pastEnd.ok());
  EXPECT_EQ(*pastEnd, (Rows{{"c"}}));
}

TEST(ReadCSVTest, CommaOnlyLinesKeptWithoutJumpVoidWrite) {
  // Two commas make three empty cells; the empty line after the last newline still gives no row.
  auto rows = ReadCSV::Read("a\n,,\n", 1, 0, -1, -1, false);
  ASSERT_TRUE(rows.ok());
  EXPECT_EQ(*rows, (Rows{{"a"}, {"", "", ""}}));
}

TEST(ReadCSVTest, EndColumnKeepsLeadingCellsAndRefusesShortRows) {
  // The limit is a number of cells, not a last index: 2 keeps a and b, and 0 keeps the row without
  // cells.
  auto rows = ReadCSV::Read("a,b,c\nd,e,f,g\n", 1, 0, -1, 2, true);
  ASSERT_TRUE(rows.ok());
  EXPECT_EQ(*rows, (Rows{{"a", "b"}, {"d", "e"}}));

  auto zero = ReadCSV::Read("a,b\n", 1, 0, -1, 0, true);
  ASSERT_TRUE(zero.ok());
  EXPECT_EQ(*zero, (Rows{{}}));

  auto shortRow = ReadCSV::Read("a,b,c\n\nd,e\n", 1, 0, -1, 3, true);
  ASSERT_FALSE(shortRow.ok());
  EXPECT_EQ(shortRow.error(), "line 3: 2 cells, 3 needed");
}

TEST(ReadCSVTest, StartColumnHasNoEffect) {
  auto rows = ReadCSV::Read("a,b\n", 1, 5, -1, -1, true);
  ASSERT_TRUE(rows.ok());
  EXPECT_EQ(*rows, (Rows{{"a", "b"}}));
}

TEST(ReadCSVTest, BadArgumentsAreErrors) {
  EXPECT_FALSE(ReadCSV::Read("a", 0, 0, -1, -1, true).ok());
  EXPECT_FALSE(ReadCSV::Read("a", 1, 0, -2, -1, true).ok());
  EXPECT_FALSE(ReadCSV::Read("a", 1, 0, -1, -2, true).ok());
}

TEST(ReadCSVTest, ReadLinesKeepsSourceLineNumbers) {
  auto lines = ReadCSV::ReadLines("h\n,,\n\r\nx,y\n", 1, -1, -1, true);
  ASSERT_TRUE(lines.ok());
  ASSERT_EQ(lines->size(), 2u);
  EXPECT_EQ((*lines)[0].line, 1);
  EXPECT_EQ((*lines)[1].line, 4);
  EXPECT_EQ((*lines)[1].cells, (std::vector<std::string>{"x", "y"}));
}

}  // namespace
