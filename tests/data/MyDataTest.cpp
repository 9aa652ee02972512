/*
 * Checks the static MyData tables for animals, levels and weapons: parsing rows, loading once,
 * looking up by id, and deriving levels beyond the end of the level table. Cells are taken by
 * position, not by header name, and the columns in error messages count from 0. InitMyData() reads
 * the animals first, then the levels, then the weapons, and stops at the first failure. Because
 * the tables are static and normally stay loaded, a test must call Reset() before it can load
 * different contents.
 */
#include "data/MyData.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "TempAssets.h"

namespace {

// The order of these names is the order in which cells are read. Counting from 0, atk is column 1,
// maxHp 6, bird 7 and speed 12, which are the numbers the error messages below use.
const char* kEnemyHeader =
    "EnemyID,ATK,Name,ChineseName,FleepRatio,AtkRatio,Hp,Bird,Des,EnglishName,Money,Big,Speed,Type\n";
const char* kSceneHeader = "SceneID,ATKMax,Count,AKRatio,Dir,TrophyLevel,Scene,PointIndex,ScoreBaseScale\n";
const char* kWeaponHeader = "Id,Name,Bullet,Power,Money,Type,InfluenceLength,PrefabName\n";

// Builds a complete row of 14 cells, with fixed values for everything the tests do not vary.
// Dropping a cell here would make each table built from it fail with a cell count error.
std::string EnemyRow(int id, int atk, const std::string& name, const std::string& bird = "0") {
  return std::to_string(id) + "," + std::to_string(atk) + "," + name + ",鹿,90,20,100," + bird + ",A deer.," +
         name + "E,40," + "1,12.5,1\n";
}

// A level table of n rows; row k has atkMax k, count 10 + k, atkRatio 90 + k, dir 70.5 + k.
std::string SceneTable(int n, int trophyAt = 0) {
  // Row trophyAt gets trophy level 3 and the others 0; the default of 0 matches no row, as k
  // starts at 1. Every row has a score scale of 1.5, which makes the different scale of derived
  // levels visible.
  std::string text = kSceneHeader;
  for (int k = 1; k <= n; ++k) {
    text += std::to_string(k) + "," + std::to_string(k) + "," + std::to_string(10 + k) + "," +
            std::to_string(90 + k) + "," + std::to_string(70 + k) + ".5," + (k == trophyAt ? "3" : "0") +
            "," + std::to_string(1 + k % 6) + "," + std::to_string(k % 3) + ",1.5\n";
  }
  return text;
}

class MyDataTest : public testing::Test {
 protected:
  // Resets on both sides: before, so that no earlier table is found already loaded, and after, so
  // that nothing is left for tests outside this fixture.
  void SetUp() override { MyData::Reset(); }
  void TearDown() override { MyData::Reset(); }
};

TEST_F(MyDataTest, EnemyRowMapsEveryColumnToItsField) {
  std::vector<MyEnemyData> rows;
  // The numeric cells differ from one another wherever two neighbours could be swapped, such as
  // 85, 55 and 120, so a wrong column shows. The line ends in CR LF, which must not spoil the last
  // number.
  const std::string text =
      std::string(kEnemyHeader) + "7,3,Deer,梅花鹿,85,55,120,0,Quick on its feet.,Sika Deer,220,1,18.5,2\r\n";
  ASSERT_TRUE(MyData::ParseEnemyTable(text, "Datas/EnemyData", rows).ok());
  ASSERT_EQ(rows.size(), 1u);
  const MyEnemyData& d = rows[0];
  EXPECT_EQ(d.id, 7);
  EXPECT_EQ(d.atk, 3);
  EXPECT_EQ(d.name, "Deer");
  EXPECT_EQ(d.chineseName, "梅花鹿");
  EXPECT_EQ(d.fleeRatio, 85);
  EXPECT_EQ(d.attackRatio, 55);
  EXPECT_EQ(d.maxHp, 120);
  EXPECT_FALSE(d.bird);
  EXPECT_EQ(d.describe, "Quick on its feet.");
  EXPECT_EQ(d.englishName, "Sika Deer");
  EXPECT_EQ(d.money, 220);
  EXPECT_TRUE(d.big);
  EXPECT_FLOAT_EQ(d.speed, 18.5f);
  EXPECT_EQ(d.Type, 2);
}

// Exactly 1 means a bird; 2 and -1 are valid integers and simply mean no. Text such as "yes" is an
// error rather than false.
TEST_F(MyDataTest, BirdOnlyForCellOne) {
  std::vector<MyEnemyData> rows;
  const std::string text = std::string(kEnemyHeader) + EnemyRow(0, 1, "A", "1") + EnemyRow(1, 1, "B", "2") +
                           EnemyRow(2, 1, "C", "0") + EnemyRow(3, 1, "D", "-1");
  ASSERT_TRUE(MyData::ParseEnemyTable(text, "Datas/EnemyData", rows).ok());
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_TRUE(rows[0].bird);
  EXPECT_FALSE(rows[1].bird);
  EXPECT_FALSE(rows[2].bird);
  EXPECT_FALSE(rows[3].bird);

  rows.clear();
  auto bad = MyData::ParseEnemyTable(std::string(kEnemyHeader) + EnemyRow(0, 1, "A", "yes"),
                                     "Datas/EnemyData", rows);
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error(), "Datas/EnemyData line 2: column 7 (bird): \"yes\" is not an integer");
}

struct BadRowCase {
  const char* name;
  std::string row;
  std::string error;
};

class MyDataBadEnemyRowTest : public testing::TestWithParam<BadRowCase> {};

// The failing row stops the table; rows before it are kept and its message points at the line.
TEST_P(MyDataBadEnemyRowTest, StopsAtTheRowWithFileAndLine) {
  std::vector<MyEnemyData> rows;
  const std::string text =
      std::string(kEnemyHeader) + EnemyRow(0, 1, "Rabbit") + ",,,\n" + GetParam().row + EnemyRow(2, 1, "Fox");
  auto s = MyData::ParseEnemyTable(text, "Datas/EnemyData", rows);
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error(), GetParam().error);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "Rabbit");
}

// A row that is too short is an error in this parser, whereas DataManager leaves the defaults in
// place. Here 13 cells are given and 14 are needed.
INSTANTIATE_TEST_SUITE_P(
    Cases, MyDataBadEnemyRowTest,
    testing::Values(BadRowCase{"MissingCells", "1,2,Deer,鹿,90,20,100,0,Des,Deer,40,1,12\n",
                               "Datas/EnemyData line 4: 13 cells, 14 needed"},
                    BadRowCase{"EmptyNumber", "1,,Deer,鹿,90,20,100,0,Des,Deer,40,1,12,0\n",
                               "Datas/EnemyData line 4: column 1 (atk): \"\" is not an integer"},
                    BadRowCase{"DecimalWhereIntegerNeeded", "1,2,Deer,鹿,90,20,100.5,0,Des,Deer,40,1,12,0\n",
                               "Datas/EnemyData line 4: column 6 (maxHp): \"100.5\" is not an integer"},
                    BadRowCase{"BadFloat", "1,2,Deer,鹿,90,20,100,0,Des,Deer,40,1,fast,0\n",
                               "Datas/EnemyData line 4: column 12 (speed): \"fast\" is not a number"}),
    [](const testing::TestParamInfo<BadRowCase>& info) { return std::string(info.param.name); });

// The row has ten cells for eight columns; the surplus is dropped. Power is a float in this
// record, so 80.5 is accepted, and the type stays plain text.
TEST_F(MyDataTest, ExtraCellsAreIgnored) {
  std::vector<MyWeaponData> rows;
  auto s = MyData::ParseWeaponTable(
      std::string(kWeaponHeader) + "3,SR04,10,80.5,6000,SR,30,SR04,extra,cells\n", "Datas/WeaponData", rows);
  ASSERT_TRUE(s.ok()) << s.error();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].id, 3);
  EXPECT_EQ(rows[0].name, "SR04");
  EXPECT_EQ(rows[0].bulletCount, 10);
  EXPECT_FLOAT_EQ(rows[0].power, 80.5f);
  EXPECT_EQ(rows[0].money, 6000);
  EXPECT_EQ(rows[0].Type, "SR");
  EXPECT_FLOAT_EQ(rows[0].influenceLength, 30.f);
  EXPECT_EQ(rows[0].prefab_name, "SR04");
}

TEST_F(MyDataTest, InitLoadsTheThreeTablesOnce) {
  TempAssets assets;
  // Four rows with ids 0, 4, 4 and 2. The count includes the repeated id and is therefore 4, which
  // equals the highest id here only by coincidence.
  assets.Table("EnemyData", std::string(kEnemyHeader) + EnemyRow(0, 1, "Rabbit") + EnemyRow(4, 2, "Fox") +
                                EnemyRow(4, 9, "Bear") + EnemyRow(2, 1, "Duck", "1"));
  assets.Table("ScendData", SceneTable(30, 3));
  assets.Table("WeaponData", std::string(kWeaponHeader) + "0,SR01,12,30,0,Pistol,40,SR01\n" +
                                 "5,ShotGun01,12,115,14000,ShotGun,60,ShotGun01\n" +
                                 "10,SR100,5,180,0,SR,100,SR100\n");

  ASSERT_TRUE(MyData::InitMyData().ok());
  EXPECT_EQ(MyData::EnemyMaxCount(), 4);
  EXPECT_EQ(MyData::EnemyMaxID(), 4);
  // The first of two rows with the same id wins.
  ASSERT_NE(MyData::GetEnemyDataByID(4), nullptr);
  EXPECT_EQ(MyData::GetEnemyDataByID(4)->name, "Fox");
  // Ids may have gaps; an unknown one gives null, so callers that walk from 0 to the highest id
  // must check each result.
  EXPECT_EQ(MyData::GetEnemyDataByID(3), nullptr);
  EXPECT_TRUE(MyData::GetEnemyDataByID(2)->bird);

  EXPECT_EQ(MyData::SceneDataMaxID(), 30);
  auto level3 = MyData::GetSceneDataByID(3);
  ASSERT_TRUE(level3.ok());
  EXPECT_EQ((*level3)->TrophyLevel, 3);
  // The file has no column for RateLevel: a row that comes from the table gets 5, while derived
  // levels get 10.
  EXPECT_EQ((*level3)->RateLevel, 5);
  EXPECT_FLOAT_EQ((*level3)->dir, 73.5f);
  EXPECT_FLOAT_EQ((*level3)->scorebasescale, 1.5f);

  EXPECT_EQ(MyData::WeaponMaxID(), 10);
  ASSERT_NE(MyData::GetMyWeaponDataByID(10), nullptr);
  EXPECT_EQ(MyData::GetMyWeaponDataByID(10)->name, "SR100");
  EXPECT_EQ(MyData::GetMyWeaponDataByID(1), nullptr);

  // Loaded once: a changed file is not read again.
  assets.Table("EnemyData", std::string(kEnemyHeader) + EnemyRow(0, 1, "Changed"));
  ASSERT_TRUE(MyData::InitMyData().ok());
  EXPECT_EQ(MyData::GetEnemyDataByID(0)->name, "Rabbit");
  EXPECT_EQ(MyData::EnemyMaxCount(), 4);
}

TEST_F(MyDataTest, FailureKeepsEarlierRowsAndTablesAndIsNotRetried) {
  TempAssets assets;
  assets.Table("EnemyData", std::string(kEnemyHeader) + EnemyRow(0, 1, "Rabbit"));
  std::string scenes = SceneTable(3);
  scenes += "4,4,5,10,twenty,0,1,0,1\n";
  assets.Table("ScendData", scenes);
  assets.Table("WeaponData", std::string(kWeaponHeader) + "0,SR01,12,30,0,Pistol,40,SR01\n");

  auto s = MyData::InitMyData();
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error(), "Datas/ScendData line 5: column 4 (dir): \"twenty\" is not a number");
  EXPECT_EQ(MyData::EnemyMaxCount(), 1);
  EXPECT_EQ(MyData::SceneDataMaxID(), 3);
  // Weapons come after levels in the loading order, so their valid table is not read.
  EXPECT_TRUE(MyData::myweapondatas().empty());

  // The enemy table exists, so a second call loads nothing more and reports the same failure.
  assets.Table("ScendData", SceneTable(30));
  auto again = MyData::InitMyData();
  ASSERT_FALSE(again.ok());
  EXPECT_EQ(again.error(), s.error());
  EXPECT_EQ(MyData::SceneDataMaxID(), 3);
  EXPECT_TRUE(MyData::myweapondatas().empty());
}

TEST_F(MyDataTest, MissingEnemyTableIsAnErrorAndRetried) {
  TempAssets assets;
  auto s = MyData::InitMyData();
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error(), "Datas/EnemyData: table not found");
  // Whether loading is tried again depends on this: with no animal table stored, the next call
  // starts over, whereas a failure in a later table is kept and reported again.
  EXPECT_FALSE(MyData::EnemyTableExists());

  assets.Table("EnemyData", std::string(kEnemyHeader) + EnemyRow(0, 1, "Rabbit"));
  assets.Table("ScendData", SceneTable(30));
  // A header without rows is a valid, empty table, so loading succeeds.
  assets.Table("WeaponData", kWeaponHeader);
  EXPECT_TRUE(MyData::InitMyData().ok());
  EXPECT_EQ(MyData::EnemyMaxCount(), 1);
}

TEST_F(MyDataTest, MaxIdsIgnoreNegativeIdsAndEmptyTables) {
  // The highest id is 0 both for an empty table and for one whose highest id really is 0, so this
  // value cannot be used to tell whether anything is loaded.
  EXPECT_EQ(MyData::EnemyMaxID(), 0);
  EXPECT_EQ(MyData::WeaponMaxID(), 0);
  EXPECT_FALSE(MyData::HasEnemyWithAtkAtMost(100));

  TempAssets assets;
  assets.Table("EnemyData", std::string(kEnemyHeader) + EnemyRow(-3, 1, "Ghost") + EnemyRow(-1, 1, "Ghost2"));
  assets.Table("ScendData", SceneTable(30));
  assets.Table("WeaponData", std::string(kWeaponHeader) + "-2,X,1,1,0,SR,1,X\n");
  ASSERT_TRUE(MyData::InitMyData().ok());
  EXPECT_EQ(MyData::EnemyMaxID(), 0);
  EXPECT_EQ(MyData::WeaponMaxID(), 0);
  // Negative ids are never drawn, so no animal can appear on any level.
  EXPECT_FALSE(MyData::HasEnemyWithAtkAtMost(100));
}

TEST_F(MyDataTest, EligibleAnimalCheckFollowsTheDraw) {
  // Id 1 appears twice: only the first row (atk 9) can be drawn.
  TempAssets assets;
  assets.Table("EnemyData", std::string(kEnemyHeader) + EnemyRow(1, 9, "Bear") + EnemyRow(1, 1, "Rabbit") +
                                EnemyRow(0, 5, "Wolf"));
  assets.Table("ScendData", SceneTable(30));
  assets.Table("WeaponData", kWeaponHeader);
  ASSERT_TRUE(MyData::InitMyData().ok());
  // The limit 4 excludes the Bear with 9 and the Wolf with 5. The Rabbit with 1 would pass, but it
  // is hidden behind the Bear's id, so counting it would promise an animal that a draw by id
  // cannot return.
  EXPECT_FALSE(MyData::HasEnemyWithAtkAtMost(4));
  EXPECT_TRUE(MyData::HasEnemyWithAtkAtMost(5));
}

class MyDataLevelsTest : public MyDataTest {
 protected:
  // Needs an empty MyData, because InitMyData() does not read the files again once tables are
  // stored. A failed ASSERT leaves this helper but not the test that called it.
  void Load(const std::string& sceneTable) {
    assets_.Table("EnemyData", std::string(kEnemyHeader) + EnemyRow(0, 1, "Rabbit"));
    assets_.Table("ScendData", sceneTable);
    assets_.Table("WeaponData", kWeaponHeader);
    auto s = MyData::InitMyData();
    ASSERT_TRUE(s.ok()) << s.error();
  }

  TempAssets assets_;
};

TEST_F(MyDataLevelsTest, ZeroAndNegativeIdsFail) {
  Load(SceneTable(30));
  auto zero = MyData::GetSceneDataByID(0);
  ASSERT_FALSE(zero.ok());
  EXPECT_EQ(zero.error(), "id is 0");
  auto negative = MyData::GetSceneDataByID(-4);
  ASSERT_FALSE(negative.ok());
  // Zero has a message of its own, and a refused id must not make the level table grow.
  EXPECT_EQ(negative.error(), "level id -4 is out of range");
  EXPECT_EQ(MyData::SceneDataMaxID(), 30);
}

TEST_F(MyDataLevelsTest, BlocksOfThirtyAreDerivedFromTheBlockBefore) {
  Load(SceneTable(30, 3));
  auto level1 = *MyData::GetSceneDataByID(1);

  // A derived level comes from the one 30 before it, so level 45 is row 15 with atkMax 15 + 10 =
  // 25. Asking for one level adds its whole block.
  auto level45 = MyData::GetSceneDataByID(45);
  ASSERT_TRUE(level45.ok()) << level45.error();
  EXPECT_EQ(MyData::SceneDataMaxID(), 60);  // 31..60 at once
  EXPECT_EQ((*level45)->id, 45);
  EXPECT_EQ((*level45)->atkMax, 15 + 10);

  auto level31 = *MyData::GetSceneDataByID(31);
  EXPECT_EQ(level31->id, 31);
  EXPECT_EQ(level31->atkMax, 11);
  EXPECT_EQ(level31->atkRatio, 94);  // 91 + 3
  EXPECT_EQ(level31->count, 12);     // 11 + 1
  // One block adds 5 to the direction: 71.5 + 5 = 76.5.
  EXPECT_FLOAT_EQ(level31->dir, 76.5f);
  EXPECT_EQ(level31->RateLevel, 10);
  EXPECT_EQ(level31->TrophyLevel, 0);
  EXPECT_EQ(level31->pointIndex, level1->pointIndex);
  EXPECT_EQ(level31->Scene, level1->Scene);
  EXPECT_FLOAT_EQ(level31->scorebasescale, 1.f);
  // Level 33 comes from row 3, the one row that has a trophy, so this shows that the trophy is
  // dropped and not merely absent.
  EXPECT_EQ((*MyData::GetSceneDataByID(33))->TrophyLevel, 0);  // derived levels never award a trophy

  auto level61 = MyData::GetSceneDataByID(61);
  ASSERT_TRUE(level61.ok());
  EXPECT_EQ(MyData::SceneDataMaxID(), 90);
  // Each block builds on the one before it: 1, then 11, then 21, and for the ratio 91, 94, 97.
  EXPECT_EQ((*level61)->atkMax, 21);  // level 31 + 10
  EXPECT_EQ((*level61)->atkRatio, 97);
  EXPECT_EQ((*MyData::GetSceneDataByID(90))->id, 90);

  // Rows handed out earlier stay where they were.
  EXPECT_EQ(level31, *MyData::GetSceneDataByID(31));
  EXPECT_EQ(level1, *MyData::GetSceneDataByID(1));
}

TEST_F(MyDataLevelsTest, DerivedValuesAreCapped) {
  // Row 30 starts at count 40, atkRatio 120, dir 100.5: beyond every cap.
  std::string text = SceneTable(29);
  text += "30,30,40,120,100.5,0,1,0,1\n";
  Load(text);
  auto level60 = MyData::GetSceneDataByID(60);
  ASSERT_TRUE(level60.ok());
  // A step would give count 41, ratio 123 and direction 105.5; the caps pull them down to 15, 100
  // and 80 even though the source row was already above them.
  EXPECT_EQ((*level60)->count, 15);
  EXPECT_EQ((*level60)->atkRatio, 100);
  EXPECT_FLOAT_EQ((*level60)->dir, 80.f);
  // Row 1 (count 11, atkRatio 91, dir 71.5) climbs to the caps over later blocks and stays there.
  auto level151 = MyData::GetSceneDataByID(151);
  ASSERT_TRUE(level151.ok());
  EXPECT_EQ((*level151)->count, 15);
  EXPECT_EQ((*level151)->atkRatio, 100);
  EXPECT_FLOAT_EQ((*level151)->dir, 80.f);
  EXPECT_EQ((*level151)->atkMax, 1 + 50);
}

// Derives level `id` the long way: blocks appended one gap at a time, never far enough to take
// the shortcut.
const MySceneData* DeriveStepByStep(int id) {
  // Each request is at most kFarLevelGap beyond the last stored level, so the blocks are really
  // appended. The last step before id is no further away than that either, which the check of the
  // highest id confirms.
  for (int at = MyData::SceneDataMaxID() + MyData::kFarLevelGap; at < id; at += MyData::kFarLevelGap) {
    EXPECT_TRUE(MyData::GetSceneDataByID(at).ok());
  }
  auto row = MyData::GetSceneDataByID(id);
  EXPECT_TRUE(row.ok());
  EXPECT_GE(MyData::SceneDataMaxID(), id);
  // Gives null when the lookup failed, so the caller has to check before reading the row.
  return row.value_or(nullptr);
}

void ExpectSameRow(const MySceneData& a, const MySceneData& b) {
  EXPECT_EQ(a.id, b.id);
  EXPECT_EQ(a.atkMax, b.atkMax);
  EXPECT_EQ(a.count, b.count);
  EXPECT_EQ(a.atkRatio, b.atkRatio);
  EXPECT_EQ(a.dir, b.dir);  // bit for bit: the far path steps the float the same way
  EXPECT_EQ(a.TrophyLevel, b.TrophyLevel);
  EXPECT_EQ(a.Scene, b.Scene);
  EXPECT_EQ(a.pointIndex, b.pointIndex);
  EXPECT_EQ(a.scorebasescale, b.scorebasescale);
  EXPECT_EQ(a.RateLevel, b.RateLevel);
}

TEST_F(MyDataLevelsTest, AFarLevelIsDerivedAloneWithTheValuesOfTheBlocks) {
  // 37 rows (not a whole block), a dir that needs several steps to reach 80, and one that starts
  // far below it.
  std::string text = SceneTable(35);
  // Rising by 5 a block, -30.3 reaches 79.7 after 22 steps and the cap at the 23rd. The many float
  // additions make rounding visible if the far path were to multiply instead of adding.
  text += "36,7,2,40,-30.3,0,4,1,1\n";
  // This atkMax is 7 below the largest 32-bit int, so a single block's +10 already goes past it.
  // The test asks that both paths give the same result there.
  text += "37,2147483640,1,99,0.1,0,2,2,1\n";
  // The ids go back 299 blocks, or 8970 levels, to rows 30, 31, 36 and 37, so the last two use the
  // special rows added above.
  for (int id : {9000, 9001, 9006, 9007}) {
    MyData::Reset();
    Load(text);
    // The row is copied, because the Reset() below discards the stored rows and a pointer would no
    // longer be valid.
    const MySceneData far = **MyData::GetSceneDataByID(id);
    EXPECT_EQ(MyData::SceneDataMaxID(), 37) << "nothing before it is stored";
    // The second path needs a fresh table as well, so that it starts from the same 37 rows.
    MyData::Reset();
    Load(text);
    const MySceneData* slow = DeriveStepByStep(id);
    ASSERT_NE(slow, nullptr);
    SCOPED_TRACE(id);
    ExpectSameRow(far, *slow);
  }
}

TEST_F(MyDataLevelsTest, TheLargestLevelIdsAreAnsweredAtOnce) {
  Load(SceneTable(30));
  for (int id : {2000000000, INT_MAX}) {
    auto row = MyData::GetSceneDataByID(id);
    ASSERT_TRUE(row.ok()) << row.error();
    EXPECT_EQ((*row)->id, id);
    EXPECT_EQ((*row)->count, 15);
    EXPECT_EQ((*row)->atkRatio, 100);
    EXPECT_FLOAT_EQ((*row)->dir, 80.f);
    EXPECT_EQ((*row)->RateLevel, 10);
    // The block number times 10 on top of the table row it comes from, far below INT_MAX.
    const long long steps = (static_cast<long long>(id) - 30 + 29) / 30;
    const int base = static_cast<int>(id - steps * 30);
    EXPECT_EQ((*row)->atkMax, base + 10 * steps);
    // Compares the pointers, so the far row must be kept and handed out again and not built anew.
    EXPECT_EQ(*MyData::GetSceneDataByID(id), *row) << "asked again, the same row";
  }
  // Far rows are held apart from the level table, whose highest id stays at 30; otherwise these
  // ids would need millions of stored blocks.
  EXPECT_EQ(MyData::SceneDataMaxID(), 30);
}

TEST_F(MyDataLevelsTest, ShortTableCannotDeriveAndDoesNotGrow) {
  Load(SceneTable(10));
  // Level 11 would have to come from level -19. Deriving needs a full block of 30 rows, so the
  // request fails and names the number of rows held.
  auto level11 = MyData::GetSceneDataByID(11);
  ASSERT_FALSE(level11.ok());
  EXPECT_NE(level11.error().find("holds 10 rows"), std::string::npos) << level11.error();
  EXPECT_EQ(MyData::SceneDataMaxID(), 10);
  // The failed request leaves the table usable: its own rows are still found.
  EXPECT_TRUE(MyData::GetSceneDataByID(10).ok());

  MyData::Reset();
  EXPECT_FALSE(MyData::GetSceneDataByID(1).ok());  // no table at all
}

}  // namespace
