#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/MonoSingleton.h"
#include "data/DataTable.h"
#include "data/EnemyData.h"
#include "data/LanguageData.h"
#include "data/RecordField.h"
#include "data/ScendData.h"
#include "data/TrophyData.h"
#include "data/WeaponData.h"
#include "engine/platform/Result.h"

// Loads the header-read tables into typed lists when it is created, and translates interface
// texts by id into the player's language. The lists never change after creation.
class DataManager final : public MonoSingleton<DataManager> {
 public:
  static constexpr std::string_view kFolder = "Datas/";

  void Awake() override;

  // The creation step: the five tables in order, then the save file path to the log. Stops at
  // the first failure, which it returns; tables loaded before stay, later ones stay empty.
  engine::Status LoadAll();
  // Outcome of the creation step (success until it has run).
  [[nodiscard]] const engine::Status& loadStatus() const { return loadStatus_; }

  // The table "Datas/" + name by its header.
  [[nodiscard]] static engine::Result<DataTable> LoadData(std::string_view name);
  // Appends one T per row of "Datas/" + T's name to `list`.
  template <class T>
  static engine::Status CreateData(std::vector<T>& list) {
    auto table = LoadData(T::kTypeName);
    if (!table) return engine::Status::Failure(table.error());
    return FillRecords(*table, list);
  }

  // The text with that id in the player's language; none when the id is unknown or the
  // language table is empty.
  [[nodiscard]] std::optional<std::string> GetLocalText(std::string_view id) const;
  [[nodiscard]] std::optional<std::string> GetLocalText(std::string_view id, int languageCode) const;
  // Column for a system-language number; English for every language without a column.
  [[nodiscard]] static LanguageColumn ColumnForLanguage(int languageCode);
  // Where GetLocalText reads the player's language (the profile sets this); English when unset.
  static void SetLanguageSource(std::function<int()> source);

  [[nodiscard]] const std::vector<TrophyData>& list_TrophyData() const { return trophies_; }
  // The trophy row whose Id is `id` (the first one in file order), null when there is none.
  // Rows are found by Id, never by position: the table's Ids start at 1.
  [[nodiscard]] const TrophyData* GetTrophyDataById(int id) const;
  [[nodiscard]] const std::vector<WeaponData>& list_WeaponData() const { return weapons_; }
  [[nodiscard]] const std::vector<LanguageData>& list_LanguageData() const { return languages_; }
  [[nodiscard]] const std::vector<ScendData>& list_Scenedata() const { return scenes_; }
  [[nodiscard]] const std::vector<EnemyData>& list_Enemydata() const { return enemies_; }

 private:
  std::vector<TrophyData> trophies_;
  std::vector<WeaponData> weapons_;
  std::vector<LanguageData> languages_;
  std::vector<ScendData> scenes_;
  std::vector<EnemyData> enemies_;
  engine::Status loadStatus_;
  bool loaded_ = false;
};
