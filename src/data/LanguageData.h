/*
 * Defines the language columns, the row that holds a text for each of them, and the name-to-member
 * list used to fill that row. A new language needs an enumerator, a member, an entry in Fields and
 * a case in Text.
 */
#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "data/RecordField.h"

// The language columns of "Datas/LanguageData", in file order.
enum class LanguageColumn { English, Germany, Korean, Chinese, Japanese, Arabic, Portugal, Russian };

// One interface text in every language, a row of "Datas/LanguageData".
struct LanguageData {
  static constexpr std::string_view kTypeName = "LanguageData";

  std::string Id;
  std::string English;
  std::string Germany;
  std::string Korean;
  std::string Chinese;
  std::string Japanese;
  std::string Arabic;
  std::string Portugal;
  std::string Russian;

  // The reference points into this row and lives only as long as it does.
  [[nodiscard]] const std::string& Text(LanguageColumn column) const;

  // Nine entries for eight languages, as Id is no language column.
  [[nodiscard]] static std::span<const RecordField<LanguageData>> Fields() {
    static constexpr std::array<RecordField<LanguageData>, 9> kFields{{
        {"Id", &LanguageData::Id},
        {"English", &LanguageData::English},
        {"Germany", &LanguageData::Germany},
        {"Korean", &LanguageData::Korean},
        {"Chinese", &LanguageData::Chinese},
        {"Japanese", &LanguageData::Japanese},
        {"Arabic", &LanguageData::Arabic},
        {"Portugal", &LanguageData::Portugal},
        {"Russian", &LanguageData::Russian},
    }};
    return kFields;
  }
};
