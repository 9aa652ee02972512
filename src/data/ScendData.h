/*
 * Holds one level row as plain numbers, together with the list that ties each column header to its
 * member; FillRecords walks that list, so a member without an entry keeps its default.
 */
#pragma once
#include <array>
#include <span>
#include <string_view>

#include "data/RecordField.h"

// One level, a row of "Datas/ScendData" read by header.
struct ScendData {
  static constexpr std::string_view kTypeName = "ScendData";

  int SceneID = 0;
  int ATKMax = 0;
  int Count = 0;
  int AKRatio = 0;
  float Dir = 0;

  [[nodiscard]] static std::span<const RecordField<ScendData>> Fields() {
    // The size is written out, so it has to grow with the list.
    static constexpr std::array<RecordField<ScendData>, 5> kFields{{
        {"SceneID", &ScendData::SceneID},
        {"ATKMax", &ScendData::ATKMax},
        {"Count", &ScendData::Count},
        {"AKRatio", &ScendData::AKRatio},
        {"Dir", &ScendData::Dir},
    }};
    return kFields;
  }
};
