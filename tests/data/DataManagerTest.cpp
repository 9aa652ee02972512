/*
 * Checks the loading of game tables at three levels: LoadData() turns a file into rows and named
 * cells, CreateData() turns rows into typed records, and the DataManager component loads its
 * tables when it is created. Tables are written to a temporary assets folder, so each test states
 * its whole input and can name the exact line in an error. Cells are matched to fields by header
 * name, which is why column order, short rows and repeated names have tests of their own. The
 * scene tests must write their tables before the component is made, as loading happens inside that
 * step.
 */
#include "data/DataManager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TempAssets.h"
#include "data/GameDefines.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace {

const char* kLanguageTable =
    "Id,English,Germany,Korean,Chinese,Japanese,Arabic,Portugal,Russian\n"
    "1047,Not enough money!,Nicht genug Geld!,돈이 부족합니다!,金币不足！,お金が足りません！,المال غير كافٍ!,"
    "Dinheiro insuficiente!,Недостаточно денег!\n"
    "1001,PLAY,SPIELEN,플레이,开始,プレイ,العب,JOGAR,ИГРАТЬ\n";

// Captures log lines while alive.
class LogCapture {
 public:
  // The sink keeps a pointer to this object, so the destructor has to remove the sink before the
  // line list is destroyed, and the object must stay where it was built.
  LogCapture() {
    engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
      lines.emplace_back(level, std::string(line));
    });
  }
  ~LogCapture() { engine::Log::ResetSink(); }
  // Matches the level and the whole text, not a part of it, so a longer line that contains the
  // text does not count.
  [[nodiscard]] bool Has(engine::LogLevel level, const std::string& text) const {
    for (const auto& [l, t] : lines) {
      if (l == level && t == text) return true;
    }
    return false;
  }
  std::vector<std::pair<engine::LogLevel, std::string>> lines;
};

TEST(DataManagerLoadDataTest, MapsRowsByKeyAndCellsByHeaderName) {
  TempAssets assets;
  assets.Table("Things", "Id,A,B\r\n2,x,y\r\n\r\n1,u\n,,\n");
  auto table = DataManager::LoadData("Things");
  ASSERT_TRUE(table.ok()) << table.error();
  EXPECT_EQ(table->columns(), (std::vector<std::string>{"Id", "A", "B"}));
  ASSERT_EQ(table->rows().size(), 3u);
  // File order, not key order.
  EXPECT_EQ(table->rows()[0].key, "2");
  // The last cell of a line that ends in CR LF must come without the carriage return; the same
  // goes for the last header name above.
  EXPECT_EQ(*table->rows()[0].Find("B"), "y");
  EXPECT_EQ(table->rows()[1].key, "1");
  EXPECT_EQ(*table->rows()[1].Find("A"), "u");
  EXPECT_EQ(table->rows()[1].Find("B"), nullptr);  // a short row simply lacks the column
  EXPECT_EQ(table->rows()[2].key, "");             // a comma-only line is a row here
  ASSERT_NE(table->FindRow("1"), nullptr);
  EXPECT_EQ(table->FindRow("1")->line, 4);
}

// The name becomes the suffix of the test's name, so it may hold letters and digits but no spaces,
// and must be unique in its suite.
struct LoadErrorCase {
  const char* name;
  std::string text;
  std::string error;
};

class DataManagerLoadErrorTest : public testing::TestWithParam<LoadErrorCase> {};

TEST_P(DataManagerLoadErrorTest, NamesFileAndLine) {
  TempAssets assets;
  assets.Table("Things", GetParam().text);
  auto table = DataManager::LoadData("Things");
  ASSERT_FALSE(table.ok());
  EXPECT_EQ(table.error(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataManagerLoadErrorTest,
    testing::Values(LoadErrorCase{"DuplicateKey", "Id,A\n7,x\n8,y\n\n7,z\n",
                                  "Datas/Things line 5: key \"7\" repeats the row of line 2"},
                    LoadErrorCase{
                        "DuplicateColumnReached", "Id,A,A\n1,x,y\n",
                        "Datas/Things line 2: column name \"A\" appears twice in the header (line 1)"},
                    LoadErrorCase{"MoreCellsThanNames", "Id,A\n1,x\n2,x,y\n",
                                  "Datas/Things line 3: 3 cells but the header names 2 columns"}),
    [](const testing::TestParamInfo<LoadErrorCase>& info) { return std::string(info.param.name); });

// The row has two cells and so stops before the second A; the same header fails in
// DuplicateColumnReached, where a third cell needs that name.
TEST(DataManagerLoadDataTest, RepeatedColumnIsHarmlessUntilARowReachesIt) {
  TempAssets assets;
  assets.Table("Things", "Id,A,A\n1,x\n");
  EXPECT_TRUE(DataManager::LoadData("Things").ok());
}

TEST(DataManagerLoadDataTest, MissingTable) {
  TempAssets assets;
  auto table = DataManager::LoadData("Nothing");
  ASSERT_FALSE(table.ok());
  EXPECT_EQ(table.error(), "Datas/Nothing: table not found");
}

TEST(DataManagerCreateDataTest, SetsPropertiesByExactHeaderName) {
  TempAssets assets;
  // "money" (lower case) and "Extra" match no property; the short row keeps defaults.
  assets.Table("WeaponData",
               "Id,Name,Bullet,Power,money,Type,Extra,Money\n"
               "3,SR04,10,80,1,SR,whatever,6000\n"
               "4,ShotGun01\n");
  // The element type of the list selects the table, so no table name is passed.
  std::vector<WeaponData> list;
  auto s = DataManager::CreateData(list);
  ASSERT_TRUE(s.ok()) << s.error();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Id, 3);
  EXPECT_EQ(list[0].Name, "SR04");
  EXPECT_EQ(list[0].Bullet, 10);
  EXPECT_EQ(list[0].Power, 80);
  // The value comes from the last column, not from the 1 under the lower-case name, which proves
  // that header names are compared with case.
  EXPECT_EQ(list[0].Money, 6000);
  EXPECT_EQ(list[0].Type, WeaponType::SR);
  // The second row ends after Name; its remaining fields keep their defaults, which are 0 for the
  // numbers and Pistol for the type.
  EXPECT_EQ(list[1].Id, 4);
  EXPECT_EQ(list[1].Name, "ShotGun01");
  EXPECT_EQ(list[1].Bullet, 0);
  EXPECT_EQ(list[1].Money, 0);
  EXPECT_EQ(list[1].Type, WeaponType::Pistol);
}

TEST(DataManagerCreateDataTest, EveryWeaponTypeByItsExactName) {
  TempAssets assets;
  assets.Table("WeaponData", "Id,Type\n0,Pistol\n1,ShotGun\n2,SMG\n3,SR\n");
  std::vector<WeaponData> list;
  ASSERT_TRUE(DataManager::CreateData(list).ok());
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].Type, WeaponType::Pistol);
  EXPECT_EQ(list[1].Type, WeaponType::ShotGun);
  EXPECT_EQ(list[2].Type, WeaponType::SMG);
  EXPECT_EQ(list[3].Type, WeaponType::SR);
}

// The table name also decides which record type the test body loads.
struct ConvertErrorCase {
  const char* name;
  std::string table;
  std::string text;
  std::string error;
};

class DataManagerConvertErrorTest : public testing::TestWithParam<ConvertErrorCase> {};

// A bad cell stops the table there; the records of earlier rows are kept.
TEST_P(DataManagerConvertErrorTest, StopsAtTheRow) {
  TempAssets assets;
  assets.Table(GetParam().table, GetParam().text);
  // Both lists are declared, but a case fills one of them. The other stays empty, so the sum of
  // their sizes is the number of records kept from the failing table.
  std::vector<WeaponData> weapons;
  std::vector<ScendData> scenes;
  auto s =
      GetParam().table == "WeaponData" ? DataManager::CreateData(weapons) : DataManager::CreateData(scenes);
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error(), GetParam().error);
  EXPECT_EQ(weapons.size() + scenes.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataManagerConvertErrorTest,
    testing::Values(
        ConvertErrorCase{
            "LowerCaseWeaponType", "WeaponData", "Id,Type\n0,SR\n1,sr\n",
            "Datas/WeaponData line 3: column Type: \"sr\" is not a weapon type (Pistol, ShotGun, SMG or "
            "SR, spelled exactly)"},
        ConvertErrorCase{
            "NumberForWeaponType", "WeaponData", "Id,Type\n0,SR\n1,3\n",
            "Datas/WeaponData line 3: column Type: \"3\" is not a weapon type (Pistol, ShotGun, SMG or "
            "SR, spelled exactly)"},
        ConvertErrorCase{"DecimalPower", "WeaponData", "Id,Power\n0,30\n1,30.5\n",
                         "Datas/WeaponData line 3: column Power: \"30.5\" is not an integer"},
        ConvertErrorCase{"EmptyInteger", "WeaponData", "Id,Bullet\n0,3\n1,\n",
                         "Datas/WeaponData line 3: column Bullet: \"\" is not an integer"},
        ConvertErrorCase{"BadDir", "ScendData", "SceneID,Dir\n1,20.5\n2,north\n",
                         "Datas/ScendData line 3: column Dir: \"north\" is not a number"}),
    [](const testing::TestParamInfo<ConvertErrorCase>& info) { return std::string(info.param.name); });

// Codes 6 and 40 share the Chinese column, while codes without a column, such as 14, 41, -1 and
// 999, fall back to English instead of failing.
TEST(DataManagerLanguageTest, ColumnByLanguageCode) {
  const std::vector<std::pair<int, LanguageColumn>> cases = {
      {1, LanguageColumn::Arabic},    {6, LanguageColumn::Chinese},   {40, LanguageColumn::Chinese},
      {15, LanguageColumn::Germany},  {22, LanguageColumn::Japanese}, {23, LanguageColumn::Korean},
      {28, LanguageColumn::Portugal}, {30, LanguageColumn::Russian},  {10, LanguageColumn::English},
      {41, LanguageColumn::English},  {14, LanguageColumn::English},  {-1, LanguageColumn::English},
      {999, LanguageColumn::English}};
  for (const auto& [code, column] : cases) {
    EXPECT_EQ(DataManager::ColumnForLanguage(code), column) << "code " << code;
  }
}

class DataManagerSceneTest : public testing::Test {
 protected:
  void SetUp() override {
    dataDir_ = assets_.root() + "/userdata";
    engine::Application::SetPersistentDataPath(dataDir_);
  }
  // The language source is static and outlives the test. One test installs a lambda that refers to
  // its own local variable, so the source must be cleared before another test asks for a text.
  void TearDown() override { DataManager::SetLanguageSource(nullptr); }

  void WriteGoodTables() {
    assets_.Table("TrophyData", "Id,Time,Money\n1,300,100\n2,360,150\n");
    assets_.Table("WeaponData",
                  "Id,Name,Bullet,Power,Money,Type\n0,SR01,12,30,0,Pistol\n1,SR100,5,180,0,SR\n");
    assets_.Table("LanguageData", kLanguageTable);
    assets_.Table("ScendData", "SceneID,ATKMax,Count,AKRatio,Dir\n1,1,3,10,20.5\n");
    assets_.Table("EnemyData", "EnemyID,ATK,Name,Des,FleepRatio,Hp,AtkRatio\n0,1,Rabbit,Small.,100,30,0\n");
  }

  // The tables are loaded during AddComponent(), with no frame run in between, so loadStatus() can
  // be read as soon as this returns and the files must exist before it is called.
  DataManager* Create() {
    auto* go = engine::GameObject::Create("DataManager");
    return go->AddComponent<DataManager>();
  }

  // Members are destroyed in reverse order, so the engine and its objects go before the folder
  // that holds the tables.
  TempAssets assets_;
  engine::Engine engine_;
  std::string dataDir_;
};

TEST_F(DataManagerSceneTest, CreationLoadsFiveTablesAndLogsTheSavePath) {
  WriteGoodTables();
  // Capturing has to begin before Create(), since the save path is logged during creation.
  LogCapture log;
  DataManager* dm = Create();
  ASSERT_TRUE(dm->loadStatus().ok()) << dm->loadStatus().error();
  EXPECT_EQ(dm->list_TrophyData().size(), 2u);
  EXPECT_EQ(dm->list_TrophyData()[1].Time, 360);
  ASSERT_EQ(dm->list_WeaponData().size(), 2u);
  EXPECT_EQ(dm->list_WeaponData().back().Name, "SR100");
  EXPECT_EQ(dm->list_LanguageData().size(), 2u);
  ASSERT_EQ(dm->list_Scenedata().size(), 1u);
  EXPECT_FLOAT_EQ(dm->list_Scenedata()[0].Dir, 20.5f);
  ASSERT_EQ(dm->list_Enemydata().size(), 1u);
  EXPECT_EQ(dm->list_Enemydata()[0].Des, "Small.");
  EXPECT_EQ(GameDefines::SAVEDATA_FILENAME(), dataDir_ + "/Data/Save");
  // The save path is logged at error level even when all loading succeeded, so an error line alone
  // does not mean that a table failed.
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, dataDir_ + "/Data/Save"));
}

TEST_F(DataManagerSceneTest, FailingTableStopsTheCreationStep) {
  WriteGoodTables();
  // Two rows with the same id: the language table and everything after it stay empty.
  assets_.Table("LanguageData", std::string(kLanguageTable) + "1047,again,,,,,,,\n");
  LogCapture log;
  DataManager* dm = Create();
  ASSERT_FALSE(dm->loadStatus().ok());
  EXPECT_EQ(dm->loadStatus().error(), "Datas/LanguageData line 4: key \"1047\" repeats the row of line 2");
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, dm->loadStatus().error()));
  // The missing path line shows that creation stopped at the failure and did not go on to its last
  // step.
  EXPECT_FALSE(log.Has(engine::LogLevel::Error, dataDir_ + "/Data/Save"));
  EXPECT_EQ(dm->list_TrophyData().size(), 2u);
  EXPECT_EQ(dm->list_WeaponData().size(), 2u);
  EXPECT_TRUE(dm->list_LanguageData().empty());
  EXPECT_TRUE(dm->list_Scenedata().empty());
  EXPECT_TRUE(dm->list_Enemydata().empty());
  EXPECT_FALSE(dm->GetLocalText("1047").has_value());
}

TEST_F(DataManagerSceneTest, LocalTextFollowsThePlayersLanguage) {
  WriteGoodTables();
  DataManager* dm = Create();
  ASSERT_TRUE(dm->loadStatus().ok());

  EXPECT_EQ(dm->GetLocalText("1047"), "Not enough money!");  // no language source: English
  int language = 15;
  // The lambda reads the variable by reference, so each assignment below changes the answer of the
  // next call: the source is asked every time and its result is not kept.
  DataManager::SetLanguageSource([&] { return language; });
  EXPECT_EQ(dm->GetLocalText("1047"), "Nicht genug Geld!");
  language = 41;  // traditional Chinese has no column
  EXPECT_EQ(dm->GetLocalText("1047"), "Not enough money!");
  language = 40;
  EXPECT_EQ(dm->GetLocalText("1001"), "开始");
  // A code passed as an argument takes precedence over the source, which still answers 40 here.
  EXPECT_EQ(dm->GetLocalText("1001", 30), "ИГРАТЬ");
  EXPECT_EQ(dm->GetLocalText("1001", 1), "العب");
  EXPECT_FALSE(dm->GetLocalText("9999").has_value());
  EXPECT_FALSE(dm->GetLocalText("104").has_value());  // exact ids only
}

TEST_F(DataManagerSceneTest, InstanceFindsOrMakesTheOneManager) {
  WriteGoodTables();
  // No manager exists yet, so the first call makes one; the second must return the same object
  // rather than load the tables again.
  DataManager* made = DataManager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(DataManager::Instance(), made);
  EXPECT_EQ(made->list_TrophyData().size(), 2u);  // loaded by its creation step
}

}  // namespace
