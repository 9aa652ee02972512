/*
 * Checks the map views that SaveData2 offers over pairs of parallel lists in the profile, one list
 * holding ids and the other the values at the same positions. Tests store a profile, load it
 * through the singletons, and then compare the maps with the raw lists, since a write must reach
 * both. They also cover the repair of damaged lists and the replacement of the current profile.
 */
#include "profile/SaveData2.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "ProfileTestSupport.h"
#include "profile/IOHelper.h"

namespace {

class SaveData2Test : public ProfileTest {
 protected:
  // Makes the stored profile `json` and loads it as the current one.
  SaveData& LoadProfile(std::string_view json) {
    // The file has to be in place and both singletons dropped before Instance() is called, because
    // that call is what loads the stored profile; a surviving instance would hide the new text.
    WriteFile(saveFile(), Encrypt(json));
    SaveData::ResetInstance();
    SaveData2::ResetInstance();
    return SaveData::Instance();
  }
};

TEST_F(SaveData2Test, ViewsAreBuiltFromTheStoredLists) {
  LoadProfile(R"({"OnlineTimeLog": {}, "list_TrophyGet_levelid": [4, 2], "list_TrophyGet_bool": [true, false],
      "list_LevelStarCount_levelid": [1, 2], "list_LevelStarCount_count": [3, 1],
      "list_trophytime_id": [9], "list_trophytime_time": [120]})");
  SaveData2& views = SaveData2::Instance();
  // Ids and values are matched by position: id 4 takes true and id 2 takes false, whatever their
  // order in the map.
  EXPECT_EQ(views.List_TrophyGet(), (std::map<int, bool>{{4, true}, {2, false}}));
  EXPECT_EQ(views.List_LevelStarCount(), (std::map<int, int>{{1, 3}, {2, 1}}));
  EXPECT_EQ(views.Trophytime(), (std::map<int, int>{{9, 120}}));
}

TEST_F(SaveData2Test, WritingAnExistingKeyChangesItInPlace) {
  SaveData& p =
      LoadProfile(R"({"list_LevelStarCount_levelid": [1, 2, 3], "list_LevelStarCount_count": [3, 1, 2],
      "list_TrophyGet_levelid": [5], "list_TrophyGet_bool": [false],
      "list_trophytime_id": [5], "list_trophytime_time": [10]})");
  SaveData2& views = SaveData2::Instance();
  // Id 2 stands at position 1, so only the count there changes and {3, 1, 2} becomes {3, 3, 2};
  // the id list keeps its order and length.
  views.SetLevelStarCount(2, 3);
  views.SetTrophyGet(5, true);
  views.SetTrophyTime(5, 99);
  EXPECT_EQ(p.list_LevelStarCount_levelid, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(p.list_LevelStarCount_count, (std::vector<int>{3, 3, 2}));
  EXPECT_EQ(views.List_LevelStarCount().at(2), 3);
  EXPECT_EQ(p.list_TrophyGet_bool, std::vector<bool>{true});
  EXPECT_EQ(p.list_trophytime_time, std::vector<int>{99});
  EXPECT_EQ(views.Trophytime().at(5), 99);
}

// Only the star lists are present in this profile, so the trophy setters also show that writing
// works when both lists of a pair start empty.
TEST_F(SaveData2Test, WritingANewKeyAppendsToBothLists) {
  SaveData& p = LoadProfile(R"({"list_LevelStarCount_levelid": [1], "list_LevelStarCount_count": [3]})");
  SaveData2& views = SaveData2::Instance();
  views.SetLevelStarCount(7, 2);
  views.SetTrophyGet(3, true);
  views.SetTrophyTime(3, 60);
  EXPECT_EQ(p.list_LevelStarCount_levelid, (std::vector<int>{1, 7}));
  EXPECT_EQ(p.list_LevelStarCount_count, (std::vector<int>{3, 2}));
  EXPECT_EQ(p.list_TrophyGet_levelid, std::vector<int>{3});
  EXPECT_EQ(p.list_trophytime_id, std::vector<int>{3});
  EXPECT_EQ(views.List_LevelStarCount().size(), 2u);
  // What SaveData2 wrote is what the next save stores.
  SaveManager::Save();
  // Reads the file back and decrypts it, so this looks at what was stored and not at the objects
  // in memory.
  auto stored = StoredJson();
  EXPECT_EQ(stored["list_LevelStarCount_levelid"], nlohmann::json::parse("[1,7]"));
  EXPECT_EQ(stored["list_trophytime_time"], nlohmann::json::parse("[60]"));
}

TEST_F(SaveData2Test, DamagedListsAreMadeConsistentOnceWhenBuilt) {
  // Repeated ids and lists of different lengths: the first entry of an id wins, unpaired
  // entries go.
  SaveData& p =
      LoadProfile(R"({"list_LevelStarCount_levelid": [1, 2, 1, 5], "list_LevelStarCount_count": [3, 2, 1],
      "list_trophytime_id": [4], "list_trophytime_time": [1, 2]})");
  SaveData2& views = SaveData2::Instance();
  // Pairing by position gives (1, 3), (2, 2) and (1, 1), while id 5 has no count. The second entry
  // for id 1 loses to the first, and id 5 is dropped.
  EXPECT_EQ(views.List_LevelStarCount(), (std::map<int, int>{{1, 3}, {2, 2}}));
  // The repair is written back to the profile's own lists, so the map and the lists agree again.
  EXPECT_EQ(p.list_LevelStarCount_levelid, (std::vector<int>{1, 2}));
  EXPECT_EQ(p.list_LevelStarCount_count, (std::vector<int>{3, 2}));
  EXPECT_EQ(p.list_trophytime_time, std::vector<int>{1});
  // Dropping stored entries must leave a log line that names the affected list.
  EXPECT_TRUE(Logged("list_LevelStarCount"));
  // Later writes rely on the repaired positions: id 1 is now found once, at position 0, and its
  // count goes from 3 to 2.
  views.SetLevelStarCount(1, 2);
  EXPECT_EQ(p.list_LevelStarCount_count, (std::vector<int>{2, 2}));
}

TEST_F(SaveData2Test, ClearStarCountEmptiesTheMapAndBothLists) {
  SaveData& p = LoadProfile(R"({"list_LevelStarCount_levelid": [1, 2], "list_LevelStarCount_count": [3, 3],
      "list_trophytime_id": [4], "list_trophytime_time": [1]})");
  SaveData2& views = SaveData2::Instance();
  views.ClearStarCount();
  EXPECT_TRUE(views.List_LevelStarCount().empty());
  EXPECT_TRUE(p.list_LevelStarCount_levelid.empty());
  EXPECT_TRUE(p.list_LevelStarCount_count.empty());
  // Clearing stars leaves the trophy times alone.
  EXPECT_EQ(p.list_trophytime_id, std::vector<int>{4});
  // After clearing, id 3 must be appended at position 0; a position remembered from before would
  // point outside the emptied lists.
  views.SetLevelStarCount(3, 1);
  EXPECT_EQ(p.list_LevelStarCount_levelid, std::vector<int>{3});
}

TEST_F(SaveData2Test, FollowsTheProfileWhenItIsReplaced) {
  LoadProfile(R"({"list_LevelStarCount_levelid": [1], "list_LevelStarCount_count": [3]})");
  EXPECT_EQ(SaveData2::Instance().List_LevelStarCount().size(), 1u);
  // This makes another profile the current one without resetting SaveData2, which must notice the
  // change by itself and rebuild its maps.
  SaveData& fresh = SaveData::GetDefaultSaveData();
  EXPECT_TRUE(SaveData2::Instance().List_LevelStarCount().empty());
  SaveData2::Instance().SetLevelStarCount(1, 2);
  // The write has to land in the new profile; views still tied to the old one would leave this
  // list empty.
  EXPECT_EQ(fresh.list_LevelStarCount_count, std::vector<int>{2});
}

}  // namespace
