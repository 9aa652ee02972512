#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/platform/Result.h"

// One row of a header-read table: its key (first cell), the line it came from, and its cells under
// their column names, in column order. A row may be shorter than the header.
struct DataRow {
  std::string key;
  int line = 0;
  std::vector<std::pair<std::string, std::string>> cells;

  // The cell under `column`, or null when the row has none there.
  [[nodiscard]] const std::string* Find(std::string_view column) const;
};

// A table read by its header row: line 1 names the columns, every further non-empty line is a row
// keyed by its first cell. Rows keep file order.
class DataTable final {
 public:
  // Fails on a duplicate row key, a row reaching a repeated column name, or a row with more cells
  // than the header has names; the message names `source` and the line.
  [[nodiscard]] static engine::Result<DataTable> Parse(std::string_view text, std::string_view source);

  [[nodiscard]] const std::vector<std::string>& columns() const { return columns_; }
  [[nodiscard]] const std::vector<DataRow>& rows() const { return rows_; }
  [[nodiscard]] const DataRow* FindRow(std::string_view key) const;
  [[nodiscard]] const std::string& source() const { return source_; }

 private:
  std::string source_;
  std::vector<std::string> columns_;
  std::vector<DataRow> rows_;
  std::unordered_map<std::string, size_t> index_;
};
