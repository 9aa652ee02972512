#pragma once
#include <array>
#include <span>
#include <string_view>

#include "data/RecordField.h"

// One trophy, a row of "Datas/TrophyData".
struct TrophyData {
  static constexpr std::string_view kTypeName = "TrophyData";

  int Id = 0;
  int Time = 0;   // ceiling of the trophy's timer, seconds
  int Money = 0;  // paid per collection

  [[nodiscard]] static std::span<const RecordField<TrophyData>> Fields() {
    static constexpr std::array<RecordField<TrophyData>, 3> kFields{{
        {"Id", &TrophyData::Id},
        {"Time", &TrophyData::Time},
        {"Money", &TrophyData::Money},
    }};
    return kFields;
  }
};
