#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Result.h"

// One row of cells and the 1-based line of the text it came from.
struct CsvLine {
  int line = 0;
  std::vector<std::string> cells;
};

// Splits the text of a game table into rows of cells: lines at line feeds, cells at commas, no
// quoting and no trimming. Control characters (below 32, and 127) are dropped from every line, so
// a carriage return or a stray tab never reaches a cell.
class ReadCSV final {
 public:
  using Rows = std::vector<std::vector<std::string>>;

  // Every line, every cell, lines holding only commas skipped.
  [[nodiscard]] static Rows Read(std::string_view content);
  // startRow/endRow: 1-based lines over all lines of the text (empty ones included), endRow -1 for
  // the last line. endColumn: cells kept per row, -1 for all; a kept row with fewer cells is an
  // error. jumpVoidWrite: skip lines holding nothing but commas. startColumn has no effect.
  [[nodiscard]] static engine::Result<Rows> Read(std::string_view content, int startRow, int startColumn,
                                                 int endRow, int endColumn, bool jumpVoidWrite);
  // Read with each row's line number kept, for error messages that point into the file.
  [[nodiscard]] static engine::Result<std::vector<CsvLine>> ReadLines(std::string_view content, int startRow,
                                                                      int endRow, int endColumn,
                                                                      bool jumpVoidWrite);
};
