#pragma once
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "data/DataTable.h"
#include "data/WeaponType.h"
#include "engine/platform/Result.h"

// A settable property of a header-read record: the column name it takes and the member it sets.
// Each record lists its properties in declaration order; that list is what the loader maps headers to.
template <class T>
struct RecordField {
  std::string_view name;
  std::variant<int T::*, float T::*, std::string T::*, WeaponType T::*> member;
};

namespace record_detail {
// Converts one cell into the member's type; on failure, says why (without the location).
[[nodiscard]] bool Convert(const std::string& text, int& out, std::string& why);
[[nodiscard]] bool Convert(const std::string& text, float& out, std::string& why);
[[nodiscard]] bool Convert(const std::string& text, std::string& out, std::string& why);
[[nodiscard]] bool Convert(const std::string& text, WeaponType& out, std::string& why);
}  // namespace record_detail

// Appends one T per row of `table`, in file order, setting each property that has a cell under its
// name. A cell that does not convert stops the fill with an error naming the table, line and
// column; the records of earlier rows stay appended.
template <class T>
engine::Status FillRecords(const DataTable& table, std::vector<T>& list) {
  const std::span<const RecordField<T>> fields = T::Fields();
  for (const DataRow& row : table.rows()) {
    T record{};
    for (const RecordField<T>& field : fields) {
      const std::string* cell = row.Find(field.name);
      if (cell == nullptr) continue;
      std::string why;
      const bool ok = std::visit(
          [&](auto member) { return record_detail::Convert(*cell, record.*member, why); }, field.member);
      if (!ok) {
        return engine::Status::Failure(std::string(table.source()) + " line " + std::to_string(row.line) +
                                       ": column " + std::string(field.name) + ": " + why);
      }
    }
    list.push_back(std::move(record));
  }
  return engine::Status::Success();
}
