/*
 * Cuts comma-separated text into cells, with both Read forms built on ReadLines. ReadLines walks
 * the physical lines, cleans each one, drops the void ones and splits the rest, keeping the line
 * number for error messages. The Read forms then discard those numbers.
 */
#include "data/ReadCSV.h"

#include <fmt/format.h>

namespace {

std::string Clean(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (char c : line) {
    // Through unsigned char, so UTF-8 bytes from 128 up count as large and are kept where char is
    // signed. Control bytes go, including tabs and the carriage return of CRLF.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 32 && u != 127) out.push_back(c);
  }
  return out;
}

// Quotes have no special meaning; a trailing comma adds an empty last cell.
std::vector<std::string> SplitCells(const std::string& line) {
  std::vector<std::string> cells;
  size_t start = 0;
  while (true) {
    const size_t comma = line.find(',', start);
    if (comma == std::string::npos) {
      cells.emplace_back(line.substr(start));
      return cells;
    }
    cells.emplace_back(line.substr(start, comma - start));
    start = comma + 1;
  }
}

}  // namespace

ReadCSV::Rows ReadCSV::Read(std::string_view content) {
  // Cannot fail: every cell is kept and the walk starts at line 1.
  auto lines = ReadLines(content, 1, -1, -1, true);
  Rows rows;
  rows.reserve(lines->size());
  for (auto& l : *lines) rows.push_back(std::move(l.cells));
  return rows;
}

engine::Result<ReadCSV::Rows> ReadCSV::Read(std::string_view content, int startRow, int /*startColumn*/,
                                            int endRow, int endColumn, bool jumpVoidWrite) {
  auto lines = ReadLines(content, startRow, endRow, endColumn, jumpVoidWrite);
  if (!lines) return engine::Result<Rows>::Failure(lines.error());
  Rows rows;
  rows.reserve(lines->size());
  for (auto& l : *lines) rows.push_back(std::move(l.cells));
  return rows;
}

// Both line limits are inclusive and count physical lines from 1; -1 lifts the end limit or the
// cell count. A failure returns no lines, not even those already read.
engine::Result<std::vector<CsvLine>> ReadCSV::ReadLines(std::string_view content, int startRow, int endRow,
                                                        int endColumn, bool jumpVoidWrite) {
  using R = engine::Result<std::vector<CsvLine>>;
  if (startRow < 1) return R::Failure(fmt::format("first line to read must be 1 or more, got {}", startRow));
  if (endRow < -1)
    return R::Failure(fmt::format("last line to read must be -1 or a line number, got {}", endRow));
  if (endColumn < -1) return R::Failure(fmt::format("cell count must be -1 or more, got {}", endColumn));

  std::vector<CsvLine> out;
  size_t pos = 0;
  int lineNo = 0;
  bool done = false;
  while (!done) {
    const size_t lf = content.find('\n', pos);
    std::string_view raw;
    if (lf == std::string_view::npos) {
      raw = content.substr(pos);
      done = true;
    } else {
      raw = content.substr(pos, lf - pos);
      pos = lf + 1;
    }
    ++lineNo;
    // Skipped after counting, so the numbers stay those of the text.
    if (lineNo < startRow) continue;
    if (endRow != -1 && lineNo > endRow) break;

    std::string line = Clean(raw);
    // Tested after cleaning, so a line of tabs is dropped too, as is the empty piece after a final
    // line feed.
    if (line.empty()) continue;
    // Without this flag, ",," is kept as three empty cells.
    if (jumpVoidWrite && line.find_first_not_of(',') == std::string::npos) continue;

    std::vector<std::string> cells = SplitCells(line);
    // With endColumn 3, five cells are cut to the first three and two cells fail; 0 keeps the line
    // without cells.
    if (endColumn >= 0) {
      if (cells.size() < static_cast<size_t>(endColumn)) {
        return R::Failure(fmt::format("line {}: {} cells, {} needed", lineNo, cells.size(), endColumn));
      }
      cells.resize(static_cast<size_t>(endColumn));
    }
    out.push_back(CsvLine{lineNo, std::move(cells)});
  }
  return out;
}
