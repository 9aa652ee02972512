#include "data/DataTable.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <unordered_set>

namespace {

// Quotes have no special meaning. "a,,b" gives three cells and an empty line gives one empty cell,
// so the result is never empty and cells[0] exists.
std::vector<std::string> SplitCommas(std::string_view line) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) {
      out.emplace_back(line.substr(start));
      return out;
    }
    out.emplace_back(line.substr(start, comma - start));
    start = comma + 1;
  }
}

}  // namespace

const std::string* DataRow::Find(std::string_view column) const {
  for (const auto& [name, text] : cells) {
    if (name == column) return &text;
  }
  return nullptr;
}

const DataRow* DataTable::FindRow(std::string_view key) const {
  auto it = index_.find(std::string(key));
  return it == index_.end() ? nullptr : &rows_[it->second];
}

engine::Result<DataTable> DataTable::Parse(std::string_view text, std::string_view source) {
  using R = engine::Result<DataTable>;
  DataTable table;
  table.source_ = std::string(source);

  std::string clean;
  clean.reserve(text.size());
  // An editor may save a byte-order mark; it is not part of the first column's name.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // Drops carriage returns, so files with CRLF line ends parse alike.
  std::copy_if(text.begin(), text.end(), std::back_inserter(clean), [](char c) { return c != '\r'; });

  // Index of the first column whose name repeats an earlier one; a row only fails once it has a
  // cell there, as a shorter row never stores a second cell under that name.
  size_t firstRepeat = SIZE_MAX;
  // A view into `clean`, which must stay unchanged while lines are cut from it.
  std::string_view rest = clean;
  int lineNo = 0;
  bool done = false;
  while (!done) {
    const size_t lf = rest.find('\n');
    std::string_view line = rest.substr(0, lf);
    if (lf == std::string_view::npos) {
      done = true;
    } else {
      rest.remove_prefix(lf + 1);
    }
    ++lineNo;

    if (lineNo == 1) {
      table.columns_ = SplitCommas(line);
      std::unordered_set<std::string_view> seen;
      for (size_t j = 0; j < table.columns_.size(); ++j) {
        // With the header "Id,Name,Id" this gives 2: a row of two cells passes, one of three fails
        // below.
        if (!seen.insert(table.columns_[j]).second) {
          firstRepeat = j;
          break;
        }
      }
      continue;
    }
    // Blank lines are skipped but counted. A line of commas alone is not blank: it becomes a row
    // with an empty key.
    if (line.empty()) continue;

    std::vector<std::string> cells = SplitCommas(line);
    if (cells.size() > table.columns_.size()) {
      return R::Failure(fmt::format("{} line {}: {} cells but the header names {} columns", source, lineNo,
                                    cells.size(), table.columns_.size()));
    }
    DataRow row;
    row.key = cells[0];
    row.line = lineNo;
    if (auto it = table.index_.find(row.key); it != table.index_.end()) {
      return R::Failure(fmt::format("{} line {}: key \"{}\" repeats the row of line {}", source, lineNo,
                                    row.key, table.rows_[it->second].line));
    }
    if (cells.size() > firstRepeat) {
      return R::Failure(fmt::format("{} line {}: column name \"{}\" appears twice in the header (line 1)",
                                    source, lineNo, table.columns_[firstRepeat]));
    }
    row.cells.reserve(cells.size());
    // Moves the cells away, which is why the key was copied out first.
    for (size_t j = 0; j < cells.size(); ++j) row.cells.emplace_back(table.columns_[j], std::move(cells[j]));
    // Must come before the push: the size is then the new row's position, and row.key has not been
    // moved from yet.
    table.index_.emplace(row.key, table.rows_.size());
    table.rows_.push_back(std::move(row));
  }
  return table;
}
