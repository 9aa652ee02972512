/*
 * Describes an enemy record together with the list that ties column names to its members, from
 * which the generic table reader can fill it.
 */
#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "data/RecordField.h"

// One animal kind, a row of "Datas/EnemyData" read by header.
struct EnemyData {
  static constexpr std::string_view kTypeName = "EnemyData";

  int EnemyID = 0;
  int ATK = 0;
  std::string Name;
  std::string Des;
  int FleepRatio = 0;
  int Hp = 0;
  int AtkRatio = 0;

  // The array is static, so the returned span stays valid after the call.
  [[nodiscard]] static std::span<const RecordField<EnemyData>> Fields() {
    static constexpr std::array<RecordField<EnemyData>, 7> kFields{{
        {"EnemyID", &EnemyData::EnemyID},
        {"ATK", &EnemyData::ATK},
        {"Name", &EnemyData::Name},
        {"Des", &EnemyData::Des},
        {"FleepRatio", &EnemyData::FleepRatio},
        {"Hp", &EnemyData::Hp},
        {"AtkRatio", &EnemyData::AtkRatio},
    }};
    return kFields;
  }
};
