/*
 * Picks the member of a language row that belongs to a column, by reference into the row.
 */
#include "data/LanguageData.h"

const std::string& LanguageData::Text(LanguageColumn column) const {
  switch (column) {
    case LanguageColumn::English:
      return English;
    case LanguageColumn::Germany:
      return Germany;
    case LanguageColumn::Korean:
      return Korean;
    case LanguageColumn::Chinese:
      return Chinese;
    case LanguageColumn::Japanese:
      return Japanese;
    case LanguageColumn::Arabic:
      return Arabic;
    case LanguageColumn::Portugal:
      return Portugal;
    case LanguageColumn::Russian:
      return Russian;
  }
  // Reached only by a value outside the enum, which gets English.
  return English;
}
