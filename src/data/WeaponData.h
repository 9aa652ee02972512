#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "data/RecordField.h"
#include "data/WeaponType.h"

// One weapon, a row of "Datas/WeaponData" read by header. The last row is the rocket launcher.
struct WeaponData {
  static constexpr std::string_view kTypeName = "WeaponData";

  int Id = 0;
  std::string Name;
  int Bullet = 0;
  int Power = 0;
  int Money = 0;
  WeaponType Type = WeaponType::Pistol;

  [[nodiscard]] static std::span<const RecordField<WeaponData>> Fields() {
    static constexpr std::array<RecordField<WeaponData>, 6> kFields{{
        {"Id", &WeaponData::Id},
        {"Name", &WeaponData::Name},
        {"Bullet", &WeaponData::Bullet},
        {"Power", &WeaponData::Power},
        {"Money", &WeaponData::Money},
        {"Type", &WeaponData::Type},
    }};
    return kFields;
  }
};
