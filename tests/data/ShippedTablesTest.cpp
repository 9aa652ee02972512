// Cross-file rules of the tables that ship with the game: both readers accept them and agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "data/DataManager.h"
#include "data/MyData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/platform/Application.h"

namespace {

// Loads the shipped tables twice, through MyData's static functions and through a DataManager
// component, so that the tests can compare the two. The assets root and MyData's tables are shared
// by the whole process, so TearDown resets them for the tests that follow.
class ShippedTablesTest : public testing::Test {
 protected:
  // TW_ASSETS_DIR from the environment wins over the path compiled in, even when it is set to an
  // empty string.
  static std::string AssetsDir() {
    const char* dir = std::getenv("TW_ASSETS_DIR");
    return dir != nullptr ? dir : TW_ASSETS_FALLBACK;
  }

  // The order matters: the old root is saved before it is replaced, the assets root is set before
  // either loader runs, and the data folder exists before DataManager is created. A failed ASSERT
  // here keeps the test body from running, so tests use dm_ without a null check.
  void SetUp() override {
    previousRoot_ = engine::Resources::assetsRoot();
    engine::Resources::SetAssetsRoot(AssetsDir());
    MyData::Reset();
    auto s = MyData::InitMyData();
    ASSERT_TRUE(s.ok()) << s.error();
    // mkdtemp replaces the six X characters in place, so dataDir_ holds the real folder name
    // afterwards.
    dataDir_ = testing::TempDir() + "tw_data_shipped_XXXXXX";
    ASSERT_NE(mkdtemp(dataDir_.data()), nullptr);
    engine::Application::SetPersistentDataPath(dataDir_);
    dm_ = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    ASSERT_TRUE(dm_->loadStatus().ok()) << dm_->loadStatus().error();
  }
  // gtest calls this even after a failed ASSERT in SetUp. The error_code form of remove_all
  // reports a failure without throwing, so a folder that cannot be deleted does not fail the test.
  void TearDown() override {
    MyData::Reset();
    engine::Resources::SetAssetsRoot(previousRoot_);
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }

  std::string previousRoot_;
  std::string dataDir_;
  engine::Engine engine_;
  DataManager* dm_ = nullptr;
};

TEST_F(ShippedTablesTest, EnemyTableReadTheSameByBothReaders) {
  const auto enemies = MyData::myenemydatas();
  const auto& rows = dm_->list_Enemydata();
  ASSERT_EQ(rows.size(), enemies.size());
  ASSERT_GE(enemies.size(), 16u);
  int birds = 0;
  for (size_t i = 0; i < enemies.size(); ++i) {
    const MyEnemyData& e = enemies[i];
    SCOPED_TRACE("enemy row " + std::to_string(i));
    EXPECT_EQ(e.id, static_cast<int>(i));  // ids from 0 without gaps
    EXPECT_EQ(rows[i].EnemyID, e.id);
    EXPECT_EQ(rows[i].ATK, e.atk);
    EXPECT_EQ(rows[i].Name, e.name);
    EXPECT_EQ(rows[i].Des, e.describe);
    EXPECT_EQ(rows[i].FleepRatio, e.fleeRatio);
    EXPECT_EQ(rows[i].Hp, e.maxHp);
    EXPECT_EQ(rows[i].AtkRatio, e.attackRatio);
    EXPECT_GE(e.Type, 0);
    EXPECT_LE(e.Type, 3);
    EXPECT_GT(e.maxHp, 0);
    EXPECT_GT(e.speed, 0.f);
    EXPECT_FALSE(e.chineseName.empty());
    EXPECT_FALSE(e.englishName.empty());
    EXPECT_FALSE(e.describe.empty());
    // A kind that makes no share of the level goal would leave the goal bar at zero.
    EXPECT_GE(e.money, 34);
    if (e.bird) {
      ++birds;
      EXPECT_LE(e.attackRatio, 50) << "birds never charge";
    }
  }
  EXPECT_GE(birds, 5);
}

TEST_F(ShippedTablesTest, LevelOneIsHarmlessAndEveryLevelHasAnimals) {
  auto level1 = MyData::GetSceneDataByID(1);
  ASSERT_TRUE(level1.ok());
  for (const MyEnemyData& e : MyData::myenemydatas()) {
    // An animal belongs to a level when its atk is at most the level's atkMax; an attackRatio
    // above 50 counts as one that charges.
    if (e.atk <= (*level1)->atkMax) {
      EXPECT_LE(e.attackRatio, 50) << e.name << " is dangerous on level 1";
    }
  }
  // The table has 30 rows, so levels 31 to 90 check that a row is still returned past its end.
  for (int level = 1; level <= 90; ++level) {
    auto row = MyData::GetSceneDataByID(level);
    ASSERT_TRUE(row.ok()) << row.error();
    EXPECT_TRUE(MyData::HasEnemyWithAtkAtMost((*row)->atkMax)) << "level " << level;
  }
  // Later levels bring something that charges.
  auto level30 = MyData::GetSceneDataByID(30);
  int dangerous = 0;
  for (const MyEnemyData& e : MyData::myenemydatas()) {
    if (e.atk <= (*level30)->atkMax && e.attackRatio > 50) ++dangerous;
  }
  EXPECT_GE(dangerous, 4);
}

TEST_F(ShippedTablesTest, LevelTableReadTheSameByBothReaders) {
  const auto& rows = dm_->list_Scenedata();
  ASSERT_EQ(rows.size(), 30u);
  ASSERT_EQ(MyData::SceneDataMaxID(), 30);
  int previousAtkMax = 0;
  for (int level = 1; level <= 30; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    // The first star opens the result and the second follows the pointer it holds, so s refers to
    // the row itself and not to the temporary result.
    const MySceneData& s = **MyData::GetSceneDataByID(level);
    const ScendData& r = rows[static_cast<size_t>(level - 1)];
    EXPECT_EQ(s.id, level);
    EXPECT_EQ(r.SceneID, s.id);
    EXPECT_EQ(r.ATKMax, s.atkMax);
    EXPECT_EQ(r.Count, s.count);
    EXPECT_EQ(r.AKRatio, s.atkRatio);
    EXPECT_FLOAT_EQ(r.Dir, s.dir);
    // The limit may stay equal from one level to the next but must not fall.
    EXPECT_GE(s.atkMax, previousAtkMax);
    previousAtkMax = s.atkMax;
    EXPECT_GE(s.Scene, 1);
    EXPECT_LE(s.Scene, 6);
  }
}

TEST_F(ShippedTablesTest, EveryTrophyLevelNamesATrophyAndEveryTrophyHasALevel) {
  std::set<int> trophyIds;
  for (const TrophyData& t : dm_->list_TrophyData()) {
    EXPECT_TRUE(trophyIds.insert(t.Id).second);
    EXPECT_GT(t.Time, 60) << "trophy " << t.Id << " would never pay";
    EXPECT_GT(t.Money, 0);
  }
  EXPECT_GE(trophyIds.size(), 5u);
  EXPECT_LE(trophyIds.size(), 8u);
  std::set<int> awarded;
  // The walk runs far past the 30 rows of the table. A higher level that named a trophy already
  // awarded would fail the insert below, so the rows returned for those levels must not repeat
  // one.
  for (int level = 1; level <= 100; ++level) {
    const int trophy = (*MyData::GetSceneDataByID(level))->TrophyLevel;
    if (trophy == 0) continue;
    EXPECT_TRUE(trophyIds.count(trophy)) << "level " << level << " names trophy " << trophy;
    EXPECT_TRUE(awarded.insert(trophy).second) << "trophy " << trophy << " on two levels";
  }
  // Set equality covers the other direction: a trophy that no level names is missing from awarded.
  EXPECT_EQ(awarded, trophyIds);
}

// The trophy gallery shows, for a card of trophy `Id`, the level carrying it, the timer's ceiling
// and the money per collection: the three must come from the same trophy.
TEST_F(ShippedTablesTest, EachTrophyIsFoundByItsIdWithItsLevelTimerAndPayout) {
  struct Shipped {
    int id, level, time, money;
  };
  const Shipped shipped[] = {{1, 3, 300, 100},  {2, 8, 360, 150},  {3, 13, 420, 200},
                             {4, 18, 480, 300}, {5, 23, 540, 400}, {6, 28, 600, 500}};
  ASSERT_EQ(dm_->list_TrophyData().size(), std::size(shipped));
  for (const Shipped& t : shipped) {
    SCOPED_TRACE(t.id);
    const TrophyData* row = dm_->GetTrophyDataById(t.id);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Id, t.id);
    EXPECT_EQ(row->Time, t.time);
    EXPECT_EQ(row->Money, t.money);
    int level = 0;
    // level doubles as the stop flag, so the search ends at the first match; without a match it
    // stays 0, which equals no expected level.
    for (int l = 1; l <= 100 && level == 0; ++l) {
      if ((*MyData::GetSceneDataByID(l))->TrophyLevel == t.id) level = l;
    }
    EXPECT_EQ(level, t.level);
  }
  // Ids start at 1, so a lookup by position would be one off and miss the last trophy.
  EXPECT_EQ(dm_->GetTrophyDataById(0), nullptr);
  EXPECT_EQ(dm_->GetTrophyDataById(7), nullptr);
}

TEST_F(ShippedTablesTest, WeaponTableReadTheSameByBothReaders) {
  const auto weapons = MyData::myweapondatas();
  const auto& rows = dm_->list_WeaponData();
  ASSERT_EQ(rows.size(), weapons.size());
  ASSERT_EQ(rows.size(), 11u);
  std::set<WeaponType> modes;
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("weapon row " + std::to_string(i));
    const MyWeaponData& w = weapons[i];
    EXPECT_EQ(w.id, static_cast<int>(i));
    EXPECT_EQ(rows[i].Id, w.id);
    EXPECT_EQ(rows[i].Name, w.name);
    EXPECT_EQ(rows[i].Bullet, w.bulletCount);
    EXPECT_FLOAT_EQ(static_cast<float>(rows[i].Power), w.power);
    EXPECT_EQ(rows[i].Money, w.money);
    // MyData keeps the type as text and DataManager as a WeaponType, so the text is parsed before
    // the two are compared.
    auto type = ParseWeaponType(w.Type);
    ASSERT_TRUE(type.has_value()) << w.Type;
    EXPECT_EQ(rows[i].Type, *type);
    modes.insert(*type);
    EXPECT_GT(w.bulletCount, 0);
    EXPECT_LE(w.bulletCount, 34);
    EXPECT_GT(w.power, 0.f);
    EXPECT_LE(w.power, 180.f);
    EXPECT_GT(w.influenceLength, 0.f);
    EXPECT_FALSE(w.prefab_name.empty());
  }
  EXPECT_EQ(modes.size(), 4u) << "every firing mode is used";
  EXPECT_EQ(rows.back().Name, "SR100");
  EXPECT_EQ(MyData::GetMyWeaponDataByID(MyData::WeaponMaxID())->name, "SR100");
  EXPECT_EQ(weapons[0].money, 0) << "the starter is free";
  // Weapon sounds are chosen by id: 0-4 the SR family, 5-9 the ShotGun family.
  for (int id = 0; id <= 9; ++id) {
    // Id 4 gives SR05 and id 5 gives ShotGun01, as id - 4 restarts the count at 1.
    const std::string family = id < 5 ? "SR0" + std::to_string(id + 1) : "ShotGun0" + std::to_string(id - 4);
    EXPECT_EQ(weapons[static_cast<size_t>(id)].name, family);
  }
  // Purchasable weapons get stronger and dearer down the list.
  for (size_t i = 1; i + 1 < weapons.size(); ++i) {
    // The loop stops one short of the end: with 11 rows it checks 1 to 9, so SR100 in the last row
    // is left out of the ordering.
    EXPECT_GT(weapons[i].power, weapons[i - 1].power);
    EXPECT_GT(weapons[i].money, weapons[i - 1].money);
  }
}

TEST_F(ShippedTablesTest, LanguageTableIsComplete) {
  const auto& rows = dm_->list_LanguageData();
  ASSERT_FALSE(rows.empty());
  for (const LanguageData& row : rows) {
    for (LanguageColumn c : {LanguageColumn::English, LanguageColumn::Germany, LanguageColumn::Korean,
                             LanguageColumn::Chinese, LanguageColumn::Japanese, LanguageColumn::Arabic,
                             LanguageColumn::Portugal, LanguageColumn::Russian}) {
      EXPECT_FALSE(row.Text(c).empty()) << "text " << row.Id << " column " << static_cast<int>(c);
    }
  }
  EXPECT_EQ(dm_->GetLocalText("1047", 10), "Not enough money!");
  EXPECT_TRUE(dm_->GetLocalText("1047", 6).has_value());
}

TEST_F(ShippedTablesTest, FilesAreCleanUtf8WithoutQuotes) {
  for (const char* name : {"EnemyData", "ScendData", "WeaponData", "TrophyData", "LanguageData"}) {
    SCOPED_TRACE(name);
    // Binary mode hands over the bytes as stored, so a carriage return cannot be translated away
    // before the check.
    std::ifstream in(AssetsDir() + "/Datas/" + name + ".csv", std::ios::binary);
    ASSERT_TRUE(in.good());
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    EXPECT_EQ(text.find('"'), std::string::npos);
    EXPECT_EQ(text.find('\''), std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    // These bytes are the UTF-8 byte order mark, which would otherwise sit in front of the first
    // header name.
    EXPECT_FALSE(text.starts_with("\xEF\xBB\xBF"));
    EXPECT_TRUE(text.ends_with("\n"));
    // Every row has as many cells as the header.
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    // The reader has no quoting, so each comma separates two cells and equal comma counts mean
    // equal cell counts. A blank line fails as well in a table with more than one column.
    const auto columns = std::count(line.begin(), line.end(), ',');
    int lineNo = 1;
    while (std::getline(lines, line)) {
      ++lineNo;
      EXPECT_EQ(std::count(line.begin(), line.end(), ','), columns) << "line " << lineNo;
    }
  }
}

}  // namespace
