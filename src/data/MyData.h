#pragma once
#include <deque>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/MyEnemyData.h"
#include "data/MySceneData.h"
#include "data/MyWeaponData.h"
#include "engine/platform/Result.h"

// The animal, level and weapon tables read by column position, held for the whole run. Records
// handed out stay valid and unchanged until Reset (tests only): the level list grows by whole
// blocks without moving the rows already there.
class MyData final {
 public:
  static constexpr const char* kEnemyPath = "Datas/EnemyData";
  static constexpr const char* kScenePath = "Datas/ScendData";
  static constexpr const char* kWeaponPath = "Datas/WeaponData";
  // Levels beyond the table are derived in blocks of this many, each from the level a block before.
  static constexpr int kDeriveBlock = 30;
  // A level more than this many rows beyond the ones held is derived alone, without appending
  // every block before it (a level in the millions would otherwise need gigabytes).
  static constexpr int kFarLevelGap = 100 * kDeriveBlock;

  // Loads the three tables from the resources. A bad row stops the load with an error naming the
  // file and line; rows and tables read before stay. Once the enemy table exists a later call
  // loads nothing and returns the outcome of the load that made it.
  static engine::Status InitMyData();

  // First enemy row with that id, in file order; null when there is none.
  [[nodiscard]] static const MyEnemyData* GetEnemyDataByID(int id);
  [[nodiscard]] static int EnemyMaxCount();
  // Largest enemy id, 0 when there are no rows or every id is below 1.
  [[nodiscard]] static int EnemyMaxID();
  // Level id (from 1), deriving blocks of levels as needed. Fails for 0 ("id is 0"), for a
  // negative id, and when the table is too short to derive from. A level far beyond the rows
  // held (kFarLevelGap) is derived on its own, with the same values, and kept apart: it does
  // not count in SceneDataMaxID.
  [[nodiscard]] static engine::Result<const MySceneData*> GetSceneDataByID(int id);
  // Levels held so far: table rows plus derived ones.
  [[nodiscard]] static int SceneDataMaxID();
  [[nodiscard]] static const MyWeaponData* GetMyWeaponDataByID(int id);
  // Largest weapon id, 0 when none is above 0.
  [[nodiscard]] static int WeaponMaxID();

  // Whether some animal of the table may appear on a level with this atkMax: the spawner's
  // random draw only ends when one exists.
  [[nodiscard]] static bool HasEnemyWithAtkAtMost(int atkMax);

  [[nodiscard]] static bool EnemyTableExists() { return enemies_.has_value(); }
  [[nodiscard]] static std::span<const MyEnemyData> myenemydatas();
  [[nodiscard]] static const std::deque<MySceneData>& myscenedatas() { return scenes_; }
  [[nodiscard]] static std::span<const MyWeaponData> myweapondatas() { return weapons_; }

  // Parsers of one table's text; rows before a failing row are appended to `out`. `source` names
  // the table in error messages.
  static engine::Status ParseEnemyTable(std::string_view text, std::string_view source,
                                        std::vector<MyEnemyData>& out);
  static engine::Status ParseSceneTable(std::string_view text, std::string_view source,
                                        std::deque<MySceneData>& out);
  static engine::Status ParseWeaponTable(std::string_view text, std::string_view source,
                                         std::vector<MyWeaponData>& out);

  // Forgets every table, so the next InitMyData loads again (tests).
  static void Reset();

 private:
  static std::optional<std::vector<MyEnemyData>> enemies_;
  static std::deque<MySceneData> scenes_;
  static std::vector<MyWeaponData> weapons_;
  // Far levels derived alone, by id; nodes never move, so the rows handed out stay valid.
  static std::map<int, MySceneData> farScenes_;
  static std::optional<engine::Status> firstLoad_;
};
