/*
 * Translates weapon types to their table spelling and back through one shared list of pairs, so
 * the two directions cannot disagree.
 */
#include "data/WeaponType.h"

#include <array>
#include <utility>

namespace {
constexpr std::array<std::pair<std::string_view, WeaponType>, 4> kNames{{
    {"Pistol", WeaponType::Pistol},
    {"ShotGun", WeaponType::ShotGun},
    {"SMG", WeaponType::SMG},
    {"SR", WeaponType::SR},
}};
}  // namespace

std::optional<WeaponType> ParseWeaponType(std::string_view name) {
  for (const auto& [text, type] : kNames) {
    if (text == name) return type;
  }
  return std::nullopt;
}

std::string_view WeaponTypeName(WeaponType type) {
  for (const auto& [text, t] : kNames) {
    if (t == type) return text;
  }
  // Reached only by a value outside the listed four, such as one cast from an integer.
  return "?";
}
