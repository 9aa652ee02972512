/*
 * Fills five typed lists from header-read tables at Awake and answers lookups in them. Each list
 * goes through CreateData, which has LoadData fetch and parse the text and then turns the rows
 * into records. Text lookups ask a language source shared by the whole program for a language
 * number, map it to a column and scan the language rows.
 */
#include "data/DataManager.h"

#include "data/GameDefines.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/SystemLanguage.h"

namespace {

// A function-local static is built on first use, so the source can be set before any manager
// exists.
std::function<int()>& LanguageSource() {
  static std::function<int()> source;
  return source;
}

}  // namespace

void DataManager::Awake() {
  if (engine::Status s = LoadAll(); !s) engine::Log::Error("{}", s.error());
}

engine::Status DataManager::LoadAll() {
  // Once per manager: a second Awake (a re-enabled object) must not append the tables again.
  if (loaded_) return loadStatus_;
  // Set before loading, so a failed load is not retried either: a retry would append the tables
  // that had succeeded a second time.
  loaded_ = true;
  // The lambda lets the first failure leave the chain while its status is still stored for later
  // calls.
  loadStatus_ = [&]() -> engine::Status {
    if (auto s = CreateData(trophies_); !s) return s;
    if (auto s = CreateData(weapons_); !s) return s;
    if (auto s = CreateData(languages_); !s) return s;
    if (auto s = CreateData(scenes_); !s) return s;
    if (auto s = CreateData(enemies_); !s) return s;
    return engine::Status::Success();
  }();
  if (loadStatus_) engine::Log::Error("{}", GameDefines::SAVEDATA_FILENAME());
  return loadStatus_;
}

engine::Result<DataTable> DataManager::LoadData(std::string_view name) {
  const std::string path = std::string(kFolder) + std::string(name);
  auto text = engine::Resources::LoadText(path);
  if (!text) return engine::Result<DataTable>::Failure(path + ": table not found");
  return DataTable::Parse(*text, path);
}

const TrophyData* DataManager::GetTrophyDataById(int id) const {
  for (const TrophyData& row : trophies_) {
    if (row.Id == id) return &row;
  }
  return nullptr;
}

LanguageColumn DataManager::ColumnForLanguage(int languageCode) {
  using engine::SystemLanguage;
  switch (static_cast<SystemLanguage>(languageCode)) {
    case SystemLanguage::Arabic:
      return LanguageColumn::Arabic;
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified:
      return LanguageColumn::Chinese;
    case SystemLanguage::German:
      return LanguageColumn::Germany;
    case SystemLanguage::Japanese:
      return LanguageColumn::Japanese;
    case SystemLanguage::Korean:
      return LanguageColumn::Korean;
    case SystemLanguage::Portuguese:
      return LanguageColumn::Portugal;
    case SystemLanguage::Russian:
      return LanguageColumn::Russian;
    default:
      return LanguageColumn::English;  // traditional Chinese included
  }
}

void DataManager::SetLanguageSource(std::function<int()> source) { LanguageSource() = std::move(source); }

std::optional<std::string> DataManager::GetLocalText(std::string_view id) const {
  // Asked at each call, so a language change shows in the next text; an empty std::function must
  // not be called, hence the test.
  const auto& source = LanguageSource();
  return GetLocalText(id, source ? source() : static_cast<int>(engine::SystemLanguage::English));
}

std::optional<std::string> DataManager::GetLocalText(std::string_view id, int languageCode) const {
  if (languages_.empty()) return std::nullopt;
  const LanguageColumn column = ColumnForLanguage(languageCode);
  for (const LanguageData& row : languages_) {
    // An empty text comes back as an empty string, not as none and not as the English one.
    if (row.Id == id) return row.Text(column);
  }
  return std::nullopt;
}
