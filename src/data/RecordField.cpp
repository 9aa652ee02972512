/*
 * Turns the text of one table cell into an int, float, string or weapon type. The type of the
 * member being set picks the overload, and a refused cell leaves its reason in `why`, which
 * FillRecords puts after the table, line and column.
 */
#include "data/RecordField.h"

#include <fmt/format.h>

#include "engine/math/NumberFormat.h"

namespace record_detail {

bool Convert(const std::string& text, int& out, std::string& why) {
  if (engine::TryParseInt(text, out)) return true;
  why = fmt::format("\"{}\" is not an integer", text);
  return false;
}

bool Convert(const std::string& text, float& out, std::string& why) {
  if (engine::TryParseFloat(text, out)) return true;
  why = fmt::format("\"{}\" is not a number", text);
  return false;
}

// Text cannot fail to convert: an empty cell gives an empty string.
bool Convert(const std::string& text, std::string& out, std::string& /*why*/) {
  out = text;
  return true;
}

bool Convert(const std::string& text, WeaponType& out, std::string& why) {
  if (auto type = ParseWeaponType(text)) {
    out = *type;
    return true;
  }
  why = fmt::format("\"{}\" is not a weapon type (Pistol, ShotGun, SMG or SR, spelled exactly)", text);
  return false;
}

}  // namespace record_detail
