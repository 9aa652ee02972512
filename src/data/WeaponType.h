#pragma once
#include <optional>
#include <string_view>

// A weapon's firing mode, named by the weapon tables' "Type" cell.
enum class WeaponType { Pistol = 0, ShotGun = 1, SMG = 2, SR = 3 };

// Exact, case-sensitive member name ("SR", never "sr" or "3"); nullopt for anything else.
[[nodiscard]] std::optional<WeaponType> ParseWeaponType(std::string_view name);
[[nodiscard]] std::string_view WeaponTypeName(WeaponType type);
