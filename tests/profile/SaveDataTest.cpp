/*
 * Checks the profile's starting values, its JSON form, its tolerance of damaged input and its
 * change notifications. JSON tests go from text through Parse to SaveData::FromJson and, for round
 * trips, back through IOHelper. Damaged values are covered by a table in which a single member or
 * pair of lists is spoiled and the rest must come through. Tests that use the shared profile
 * instance reset it before and after, because they run without the profile fixture.
 */
#include "profile/SaveData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ProfileTestSupport.h"
#include "engine/random/Random.h"
#include "profile/IOHelper.h"

namespace {

using Ordered = nlohmann::ordered_json;

// The ordered JSON type keeps members in the order they were written, which the member-order test
// and the damaged-value test depend on. Invalid text gives a discarded value and a recorded
// failure rather than an exception.
Ordered Parse(std::string_view text) {
  auto j = Ordered::parse(text, nullptr, false);
  EXPECT_FALSE(j.is_discarded()) << text;
  return j;
}

// Uses EXPECT because GoogleTest's ASSERT macros cannot be used in a function that returns a
// value. If reading fails, an empty profile is returned so the calling test can finish.
SaveData FromJson(std::string_view text) {
  auto p = SaveData::FromJson(Parse(text));
  EXPECT_TRUE(p.ok()) << p.error();
  return p.ok() ? std::move(p).value() : SaveData();
}

TEST(SaveDataDefaults, NewProfileIsANewPlayersProfile) {
  SaveData::ResetInstance();
  engine::Random::InitState(7);
  SaveData& p = SaveData::GetDefaultSaveData();
  // Creating the default profile must also make it the current instance.
  EXPECT_EQ(&p, &SaveData::Instance());
  EXPECT_EQ(p.Money(), 3000);
  // The name is Player followed by six digits, 12 characters in all; this is asserted first so
  // that the digit lookups below stay within the string.
  ASSERT_EQ(p.PlayerName().size(), 12u);
  ASSERT_EQ(p.PlayerName().substr(0, 6), "Player");
  const std::string digits = p.PlayerName().substr(6);
  // A leading 1 and a second digit from 5 to 9 mean the number lies between 150000 and 199999.
  EXPECT_EQ(digits[0], '1');
  EXPECT_GE(digits[1], '5');
  EXPECT_LE(digits[1], '9');
  const int number = std::stoi(digits);
  // The ranks are derived from the name's number: Player150000 would have rank 150005 and a total
  // of 150010.
  EXPECT_EQ(p.NowRank(), number + 5);
  EXPECT_EQ(p.totalRank, p.NowRank() + 5);
  EXPECT_EQ(p.language, 10);
  EXPECT_EQ(p.Country(), 0);
  EXPECT_FLOAT_EQ(p.BgmVolume, 1);
  EXPECT_FLOAT_EQ(p.EffectVolume, 1);
  EXPECT_FLOAT_EQ(p.SensitivityVolume, 1);
  EXPECT_TRUE(p.HasList_WeaponGot());
  EXPECT_EQ(p.List_WeaponGot().Count(), 0);
  EXPECT_EQ(p.nowSelectWeapon, 0);
  EXPECT_EQ(p.CompleteLevel, 0);
  EXPECT_EQ(p.gotDailyFreeGift.ToIso8601(), "2020-01-01T00:00:00");
  EXPECT_EQ(p.OnlineTimeLog, OnlineTimeLogdata{});
  SaveData::ResetInstance();
}

// Samples the generator often enough to see both ends of its range. There are 50000 possible
// numbers, and 20000 even draws would all but certainly hit the lowest thousand and the highest
// thousand, so a range cut short at either end shows up.
TEST(SaveDataDefaults, NameNumberCoversItsWholeRangeAndNothingElse) {
  engine::Random::InitState(11);
  // Both start outside the permitted range on the far side, so the first draw replaces them.
  int low = 1000000, high = 0;
  for (int i = 0; i < 20000; ++i) {
    const int n = SaveData::DrawNameNumber();
    ASSERT_GE(n, 150000);
    ASSERT_LE(n, 199999);
    low = std::min(low, n);
    high = std::max(high, n);
  }
  // The second digit reaches both 5 and 9.
  EXPECT_LT(low, 151000);
  EXPECT_GT(high, 199000);
}

// Pins the exact stored text of a new profile: the member names, their order and the way numbers
// are written. Renaming or moving a member changes the saved form and fails here.
TEST(SaveDataDefaults, TheNewProfileIsStoredWithEveryMemberInOrder) {
  SaveData::ResetInstance();
  engine::Random::InitState(3);
  SaveData& p = SaveData::GetDefaultSaveData();
  const Ordered json = p.ToJson();
  std::vector<std::string> keys;
  for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
  const std::vector<std::string> expected = {"AllowUserConsent",
                                             "MuteBgm",
                                             "MuteEffect",
                                             "BgmVolume",
                                             "EffectVolume",
                                             "SensitivityVolume",
                                             "ResolutionVolume",
                                             "language",
                                             "Money",
                                             "PlayerName",
                                             "Country",
                                             "NowRank",
                                             "list_TrophyGet_levelid",
                                             "list_TrophyGet_bool",
                                             "list_LevelStarCount_levelid",
                                             "list_LevelStarCount_count",
                                             "DeepLinkUri",
                                             "OnlineTimeLog",
                                             "list_trophytime_id",
                                             "list_trophytime_time",
                                             "List_WeaponGot",
                                             "RatedGame",
                                             "nowSelectWeapon",
                                             "CompleteLevel",
                                             "totalRank",
                                             "lastTotalStar",
                                             "gotDailyFreeGift",
                                             "superget"};
  EXPECT_EQ(keys, expected);
  // The name and the ranks are drawn at random, so they are taken from the profile and spliced
  // into the expected text; the rest is literal.
  const std::string name = p.PlayerName();
  const int rank = p.NowRank();
  const std::string want =
      "{\"AllowUserConsent\":0,\"MuteBgm\":false,\"MuteEffect\":false,\"BgmVolume\":1.0,"
      "\"EffectVolume\":1.0,\"SensitivityVolume\":1.0,\"ResolutionVolume\":0,\"language\":10,"
      "\"Money\":3000,\"PlayerName\":\"" +
      name + "\",\"Country\":0,\"NowRank\":" + std::to_string(rank) +
      ",\"list_TrophyGet_levelid\":[],\"list_TrophyGet_bool\":[],"
      "\"list_LevelStarCount_levelid\":[],\"list_LevelStarCount_count\":[],\"DeepLinkUri\":\"\","
      "\"OnlineTimeLog\":{\"OnlineTimeLogSendTime\":0,\"online_time_log_index\":0,"
      "\"time_log_list\":[]},\"list_trophytime_id\":[],\"list_trophytime_time\":[],"
      "\"List_WeaponGot\":[],\"RatedGame\":false,\"nowSelectWeapon\":0,\"CompleteLevel\":0,"
      "\"totalRank\":" +
      std::to_string(rank + 5) +
      ",\"lastTotalStar\":0,\"gotDailyFreeGift\":\"2020-01-01T00:00:00\",\"superget\":0.0}";
  // Float members keep a fraction even when whole, as in 1.0 and 0.0, while integers are written
  // without one, and there is no white space between members.
  EXPECT_EQ(IOHelper::SerializeObject(p), want);
  SaveData::ResetInstance();
}

// Fills the profile with values that differ from the defaults of an empty one, so that a member
// lost on the way out or back becomes visible.
TEST(SaveDataJson, EveryMemberSurvivesARoundTrip) {
  SaveData p;
  p.AllowUserConsent = 1;
  p.MuteBgm = true;
  // 0.3 has no exact binary form, so this value shows whether the writer works from the float or
  // from a widened double.
  p.BgmVolume = 0.3f;
  p.EffectVolume = 0.25f;
  p.SensitivityVolume = 0.7f;
  p.ResolutionVolume = 2;
  p.language = 22;
  p.SetMoney(123456);
  // The quotation marks need escaping in JSON, and the other characters take more than one byte in
  // UTF-8.
  p.SetPlayerName("Jäger \"Ö\" 猎人");
  p.SetCountry(17);
  p.SetNowRank(42);
  p.list_TrophyGet_levelid = {3, 1};
  p.list_TrophyGet_bool = {true, false};
  p.list_LevelStarCount_levelid = {1, 2, 3};
  p.list_LevelStarCount_count = {3, 3, 1};
  p.DeepLinkUri = "tarnwick://open?x=1&y=2";
  p.OnlineTimeLog.OnlineTimeLogSendTime = 4102444800;  // past 2038
  p.OnlineTimeLog.online_time_log_index = 1;
  // The second entry starts and ends at the same value, so a span of zero length has to survive as
  // well.
  p.OnlineTimeLog.time_log_list = {{{"start", 10}, {"end", 20}}, {{"start", 30}, {"end", 30}}};
  p.list_trophytime_id = {5};
  p.list_trophytime_time = {600};
  p.List_WeaponGot().AddRange(std::vector<int>{0, 4, 2});
  p.RatedGame = true;
  p.nowSelectWeapon = 4;
  p.CompleteLevel = 12;
  p.totalRank = 47;
  p.lastTotalStar = 36;
  p.gotDailyFreeGift = LocalDateTime::FromCivil(2024, 2, 29, 23, 59, 58).value();
  p.superget = 95.5f;

  const std::string text = IOHelper::SerializeObject(p);
  // Widening 0.3f to double and printing it in full would give 0.30000001192092896; the stored
  // text must hold the short form.
  EXPECT_NE(text.find("\"BgmVolume\":0.3,"), std::string::npos) << text;
  EXPECT_NE(text.find("\"gotDailyFreeGift\":\"2024-02-29T23:59:58\""), std::string::npos) << text;
  auto back = IOHelper::DeserializeObject<SaveData>(text);
  ASSERT_TRUE(back.ok()) << back.error();
  const SaveData& q = *back;
  // Comparing the text again covers the members that are not checked one by one below.
  EXPECT_EQ(IOHelper::SerializeObject(q), text);
  EXPECT_FLOAT_EQ(q.BgmVolume, 0.3f);
  EXPECT_EQ(q.PlayerName(), "Jäger \"Ö\" 猎人");
  EXPECT_EQ(q.list_TrophyGet_bool, (std::vector<bool>{true, false}));
  EXPECT_EQ(q.OnlineTimeLog, p.OnlineTimeLog);
  EXPECT_EQ(q.gotDailyFreeGift, p.gotDailyFreeGift);
  ASSERT_TRUE(q.HasList_WeaponGot());
  EXPECT_EQ(back->List_WeaponGot().items(), (std::vector<int>{0, 4, 2}));
}

// A member that is absent reads as zero or empty, not as a new player's value: language is 0 here
// against 10 in a new profile, and the music volume is 0 against 1. Wrong-typed values follow
// another rule, shown by the cases further down.
TEST(SaveDataJson, MissingMembersKeepTheirZeroOrEmptyValue) {
  SaveData p = FromJson(R"({"Money": 55, "OnlineTimeLog": {"online_time_log_index": 2}})");
  EXPECT_EQ(p.Money(), 55);
  // The nested object is itself incomplete, and the member it does have must still be read.
  EXPECT_EQ(p.OnlineTimeLog.online_time_log_index, 2);
  EXPECT_EQ(p.PlayerName(), "");
  EXPECT_EQ(p.language, 0);
  EXPECT_FLOAT_EQ(p.BgmVolume, 0);
  EXPECT_EQ(p.NowRank(), 0);
  // A default-constructed time stands for a date that was not stored, and it is written as the
  // first day of year 1.
  EXPECT_EQ(p.gotDailyFreeGift, LocalDateTime());
  EXPECT_EQ(p.gotDailyFreeGift.ToIso8601(), "0001-01-01T00:00:00");
  EXPECT_FALSE(p.HasList_WeaponGot());
}

TEST(SaveDataJson, WeaponListAbsentFromTheFileIsCreatedOnFirstReadAndKept) {
  SaveData p = FromJson(R"({"Money": 1})");
  // Asked through HasList_WeaponGot because List_WeaponGot would create the missing list and hide
  // the difference.
  EXPECT_FALSE(p.HasList_WeaponGot());
  PList<int>& weapons = p.List_WeaponGot();
  EXPECT_EQ(weapons.Count(), 0);
  weapons.Add(3);
  // The second call must return the same list object; a new one per call would lose the weapon
  // just added.
  EXPECT_EQ(&p.List_WeaponGot(), &weapons);
  EXPECT_EQ(p.List_WeaponGot().items(), std::vector<int>{3});
  // Once created, the list belongs to the profile and is stored with it.
  EXPECT_EQ(p.ToJson()["List_WeaponGot"], Parse("[3]"));
}

TEST(SaveDataJson, NotAnObjectIsNotAProfile) {
  // One text is a bare string equal to a member name, so a mere search for that name must not pass
  // for an object.
  for (const char* text : {"[1,2]", "\"OnlineTimeLog\"", "3000", "null"}) {
    auto p = SaveData::FromJson(Parse(text));
    EXPECT_FALSE(p.ok()) << text;
  }
}

// Each case: one member's stored value, and what the profile must read.
struct WrongTypeCase {
  // The name also decides in the test body whether a problem report is expected, so renaming a
  // case can change what is checked.
  const char* name;
  const char* json;
  // Takes a non-const profile because List_WeaponGot may create the list when it is read.
  std::function<void(SaveData&)> check;
};

class SaveDataWrongTypeTest : public testing::TestWithParam<WrongTypeCase> {};

TEST_P(SaveDataWrongTypeTest, ReadsAsTheMembersDefaultAndKeepsTheRest) {
  const WrongTypeCase& c = GetParam();
  // The other members are fine and must come through.
  Ordered j = Parse(R"({"Money": 777, "PlayerName": "Kept", "CompleteLevel": 4})");
  const Ordered patch = Parse(c.json);
  // Lays the damaged members over the good ones, replacing a member of the same name or adding it.
  for (auto it = patch.begin(); it != patch.end(); ++it) j[it.key()] = it.value();
  std::vector<std::string> problems;
  // Reading succeeds in spite of damaged members; what had to be altered is listed in problems
  // instead.
  auto p = SaveData::FromJson(j, &problems);
  ASSERT_TRUE(p.ok()) << p.error();
  c.check(*p);
  // Every value read otherwise than it stands is reported under its member's name, once.
  const std::string key = patch.begin().key();
  // These two cases are accepted without a report: 12.0 is a whole number, and a date's zone
  // suffix is dropped by design of the format. A new case that is read without complaint has to be
  // added here.
  const bool readAsItStands = std::string_view(c.name) == "MoneyWholeFloat" ||
                              std::string_view(c.name) == "DateWithZoneKeepsClockTime";
  if (readAsItStands) {
    EXPECT_TRUE(problems.empty()) << problems.front();
  } else {
    // One report per case, even where several elements of a list were dropped; asserted before
    // indexing so that an empty list does not get read.
    ASSERT_EQ(problems.size(), 1u);
    // rfind with position 0 tests for a prefix. The space after the key keeps a longer member name
    // that begins alike from matching.
    EXPECT_EQ(problems[0].rfind(key + " ", 0), 0u) << problems[0];
  }
  // The good value is checked only if the patch did not replace it; otherwise the case's own check
  // applies.
  if (!patch.contains("Money")) {
    EXPECT_EQ(p->Money(), 777);
  }
  if (!patch.contains("PlayerName")) {
    EXPECT_EQ(p->PlayerName(), "Kept");
  }
}

// Replacement values depend on the member. Money that is no whole number or does not fit becomes
// 0: cut to 32 bits, 3000000000 would turn into -1294967296. Numeric volumes are brought into 0 to
// 1, so 4 reads as 1 and -0.5 as 0, while a text volume reads as 1. An oversized CompleteLevel is
// capped at 100000 and a negative one becomes 0. 1e39 is beyond the largest float, about 3.4e38,
// so superget falls back to 0.
INSTANTIATE_TEST_SUITE_P(
    SaveData, SaveDataWrongTypeTest,
    testing::Values(
        WrongTypeCase{"MoneyAsText", R"({"Money": "3000"})", [](SaveData& p) { EXPECT_EQ(p.Money(), 0); }},
        WrongTypeCase{"MoneyFractional", R"({"Money": 12.5})", [](SaveData& p) { EXPECT_EQ(p.Money(), 0); }},
        WrongTypeCase{"MoneyWholeFloat", R"({"Money": 12.0})", [](SaveData& p) { EXPECT_EQ(p.Money(), 12); }},
        WrongTypeCase{"MoneyTooLarge", R"({"Money": 4294967296})",
                      [](SaveData& p) { EXPECT_EQ(p.Money(), 0); }},
        WrongTypeCase{"NegativeCountry", R"({"Country": -3})",
                      [](SaveData& p) { EXPECT_EQ(p.Country(), 0); }},
        WrongTypeCase{"CountryAsBool", R"({"Country": true})",
                      [](SaveData& p) { EXPECT_EQ(p.Country(), 0); }},
        WrongTypeCase{"NameAsNumber", R"({"PlayerName": 5})",
                      [](SaveData& p) { EXPECT_EQ(p.PlayerName(), ""); }},
        WrongTypeCase{"VolumeAsText", R"({"BgmVolume": "loud"})",
                      [](SaveData& p) { EXPECT_FLOAT_EQ(p.BgmVolume, 1); }},
        WrongTypeCase{"VolumeAboveOne", R"({"EffectVolume": 4})",
                      [](SaveData& p) { EXPECT_FLOAT_EQ(p.EffectVolume, 1); }},
        WrongTypeCase{"VolumeBelowZero", R"({"SensitivityVolume": -0.5})",
                      [](SaveData& p) { EXPECT_FLOAT_EQ(p.SensitivityVolume, 0); }},
        WrongTypeCase{"VolumeBeyondFloat", R"({"BgmVolume": 1e300})",
                      [](SaveData& p) { EXPECT_FLOAT_EQ(p.BgmVolume, 1); }},
        WrongTypeCase{"LanguageAsText", R"({"language": "English"})",
                      [](SaveData& p) { EXPECT_EQ(p.language, 10); }},
        WrongTypeCase{"MuteAsNumber", R"({"MuteBgm": 1})", [](SaveData& p) { EXPECT_FALSE(p.MuteBgm); }},
        WrongTypeCase{"NegativeCompleteLevel", R"({"CompleteLevel": -1})",
                      [](SaveData& p) { EXPECT_EQ(p.CompleteLevel, 0); }},
        WrongTypeCase{"HugeCompleteLevel", R"({"CompleteLevel": 2000000000})",
                      [](SaveData& p) { EXPECT_EQ(p.CompleteLevel, SaveData::kMaxCompleteLevel); }},
        WrongTypeCase{"LargestIntCompleteLevel", R"({"CompleteLevel": 2147483647})",
                      [](SaveData& p) { EXPECT_EQ(p.CompleteLevel, 100000); }},
        WrongTypeCase{"MoneyAsDigits", R"({"Money": "123456"})", [](SaveData& p) { EXPECT_EQ(p.Money(), 0); }},
        WrongTypeCase{"MoneyBeyondInt", R"({"Money": 3000000000})", [](SaveData& p) { EXPECT_EQ(p.Money(), 0); }},
        WrongTypeCase{"WeaponListAsText", R"({"List_WeaponGot": "0,3"})",
                      [](SaveData& p) { EXPECT_TRUE(p.List_WeaponGot().empty()); }},
        WrongTypeCase{"StarListsOfDifferentLengths",
                      R"({"list_LevelStarCount_levelid": [1, 2, 3], "list_LevelStarCount_count": [3]})",
                      [](SaveData& p) { EXPECT_EQ(p.list_LevelStarCount_levelid, std::vector<int>{1}); }},
        WrongTypeCase{"NegativeSuperget", R"({"superget": -5})",
                      [](SaveData& p) { EXPECT_FLOAT_EQ(p.superget, 0); }},
        WrongTypeCase{"SupergetBeyondFloat", R"({"superget": 1e39})",
                      [](SaveData& p) { EXPECT_FLOAT_EQ(p.superget, 0); }},
        WrongTypeCase{"DateAsNumber", R"({"gotDailyFreeGift": 20240101})",
                      [](SaveData& p) { EXPECT_EQ(p.gotDailyFreeGift, LocalDateTime()); }},
        WrongTypeCase{"DateNotADate", R"({"gotDailyFreeGift": "2024-02-30T00:00:00"})",
                      [](SaveData& p) { EXPECT_EQ(p.gotDailyFreeGift, LocalDateTime()); }},
        WrongTypeCase{"DateWithZoneKeepsClockTime",
                      R"({"gotDailyFreeGift": "2023-07-04T08:09:10.1234567+02:00"})",
                      [](SaveData& p) { EXPECT_EQ(p.gotDailyFreeGift.ToIso8601(), "2023-07-04T08:09:10"); }},
        WrongTypeCase{"WeaponListAsObject", R"({"List_WeaponGot": {"0": 1}})",
                      [](SaveData& p) { EXPECT_FALSE(p.HasList_WeaponGot()); }},
        WrongTypeCase{"WeaponListBadElementsDropped", R"({"List_WeaponGot": [1, "2", null, 3, 2.5]})",
                      [](SaveData& p) {
                        // The text "2", the null and the fractional 2.5 are skipped one by one,
                        // and the good elements close up in their original order.
                        EXPECT_EQ(p.List_WeaponGot().items(), (std::vector<int>{1, 3}));
                      }},
        WrongTypeCase{
            "StarListsDropTheWholeBadEntry",
            R"({"list_LevelStarCount_levelid": [1, "x", 3, 4], "list_LevelStarCount_count": [3, 2, "y", 1]})",
            [](SaveData& p) {
              // The pairs are (1, 3), ("x", 2), (3, "y") and (4, 1). One bad half discards its
              // whole pair, so ids 1 and 4 remain; filtering each list separately would join
              // counts to the wrong ids.
              EXPECT_EQ(p.list_LevelStarCount_levelid, (std::vector<int>{1, 4}));
              EXPECT_EQ(p.list_LevelStarCount_count, (std::vector<int>{3, 1}));
            }},
        WrongTypeCase{"TrophyFlagsMustBeBooleans",
                      R"({"list_TrophyGet_levelid": [7, 8], "list_TrophyGet_bool": [1, true]})",
                      [](SaveData& p) {
                        // Level 7 is paired with the number 1, which does not count as true, so
                        // that pair goes and only level 8 stays.
                        EXPECT_EQ(p.list_TrophyGet_levelid, std::vector<int>{8});
                        EXPECT_EQ(p.list_TrophyGet_bool, std::vector<bool>{true});
                      }},
        WrongTypeCase{"OnlineLogAsText", R"({"OnlineTimeLog": "yesterday"})",
                      [](SaveData& p) { EXPECT_EQ(p.OnlineTimeLog, OnlineTimeLogdata{}); }},
        WrongTypeCase{
            "OnlineLogDamagedEntryKeepsItsPlace",
            R"({"OnlineTimeLog": {"online_time_log_index": 1,
                          "time_log_list": [7, {"start": 5, "end": "later"}]}})",
            [](SaveData& p) {
              // The size is asserted first so that the two lookups below stay in range.
              ASSERT_EQ(p.OnlineTimeLog.time_log_list.size(), 2u);
              // The damaged entry 7 becomes an empty map instead of vanishing. Dropping it would
              // shift the later entries, and the stored index 1 would no longer point at the
              // second one.
              EXPECT_TRUE(p.OnlineTimeLog.time_log_list[0].empty());
              // Within an entry only the bad value is lost: end is text and goes, start stays.
              EXPECT_EQ(p.OnlineTimeLog.time_log_list[1], (std::map<std::string, int64_t>{{"start", 5}}));
            }}),
    [](const testing::TestParamInfo<WrongTypeCase>& info) { return info.param.name; });

// Each notified property: its name, a setter, and the value it holds now.
struct NotifyCase {
  const char* name;
  // Turns an int into a value of the property's own type, with different ints giving different
  // values.
  std::function<void(SaveData&, int)> set;
};

class SaveDataNotifyTest : public testing::TestWithParam<NotifyCase> {};

// Setting the value 5 a second time must stay silent, 6 must raise the property's name once, and 7
// must go unheard because the handler has been removed by then.
TEST_P(SaveDataNotifyTest, RaisesOnlyOnARealChange) {
  const NotifyCase& c = GetParam();
  SaveData p;
  // Set before subscribing, so the first value causes no recorded event and the repeat below is a
  // true no-change.
  c.set(p, 5);
  std::vector<std::string> raised;
  const int token = p.AddPropertyChanged([&](const std::string& name) { raised.push_back(name); });
  c.set(p, 5);
  EXPECT_TRUE(raised.empty());
  c.set(p, 6);
  EXPECT_EQ(raised, std::vector<std::string>{c.name});
  EXPECT_TRUE(p.RemovePropertyChanged(token));
  c.set(p, 7);
  EXPECT_EQ(raised.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(SaveData, SaveDataNotifyTest,
                         testing::Values(NotifyCase{"Money", [](SaveData& p, int v) { p.SetMoney(v); }},
                                         NotifyCase{"PlayerName",
                                                    [](SaveData& p, int v) {
                                                      // The name property holds text, so 5 becomes P5 and
                                                      // 6 becomes P6.
                                                      p.SetPlayerName("P" + std::to_string(v));
                                                    }},
                                         NotifyCase{"Country", [](SaveData& p, int v) { p.SetCountry(v); }},
                                         NotifyCase{"NowRank", [](SaveData& p, int v) { p.SetNowRank(v); }}),
                         [](const testing::TestParamInfo<NotifyCase>& info) { return info.param.name; });

TEST(SaveDataNotify, TheValueIsStoredBeforeTheHandlerRuns) {
  SaveData p;
  int seen = -1;
  // The handler reads the property back through the profile, so it would see the old amount if the
  // event were raised before the store.
  p.AddPropertyChanged([&](const std::string&) { seen = p.Money(); });
  p.SetMoney(250);
  EXPECT_EQ(seen, 250);
  p.SetCompleteLevel(9);
  EXPECT_EQ(p.CompleteLevel, 9);
}

}  // namespace
