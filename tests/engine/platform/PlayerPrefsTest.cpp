/*
 * Checks that preferences travel from memory to prefs.json and back, and what happens when the
 * file or its folder is unusable. PlayerPrefs is one store for the whole process: the setters
 * change it in memory, Save writes the file, and Load replaces the memory with what a folder
 * holds. The fixture therefore loads from a fresh folder before each test, unloads afterwards, and
 * keeps the log lines so that tests can look for messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/PlayerPrefs.h"

using engine::Files;
using engine::PlayerPrefs;

namespace {

class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before Load so that messages from loading are caught too. It captures this, so
    // TearDown has to reset it before the fixture goes away.
    engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    PlayerPrefs::Load(dir.path());
  }
  void TearDown() override {
    PlayerPrefs::Unload();
    engine::Log::ResetSink();
  }
  // Returns the first line containing the text, or an empty string if there is none, so callers
  // compare with "".
  [[nodiscard]] std::string Logged(std::string_view text) const {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return l;
    return {};
  }

  TempFolder dir;
  std::vector<std::string> lines;
};

}  // namespace

TEST_F(PlayerPrefsTest, ValuesSurviveAReload) {
  PlayerPrefs::SetInt("ZSDKAd_IsIVPass", 1);
  // The smallest int is written this way because 2147483648 does not fit in an int before the
  // minus is applied.
  PlayerPrefs::SetInt("negative", -2147483647 - 1);
  PlayerPrefs::SetFloat("volume", 0.25f);
  PlayerPrefs::SetFloat("whole", 3.0f);
  PlayerPrefs::SetString("PLAYERPREFS_DEVICEID", R"({"deviceid":"abc","userid":"u"})");
  PlayerPrefs::SetString("unicode", "猎人 \"quoted\"\n");
  PlayerPrefs::SetString("gone", "x");
  PlayerPrefs::DeleteKey("gone");
  ASSERT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(PlayerPrefs::filePath(), dir / "prefs.json");

  // Dropping the state in memory means the values below have to come from the file.
  PlayerPrefs::Unload();
  PlayerPrefs::Load(dir.path());
  EXPECT_EQ(PlayerPrefs::GetInt("ZSDKAd_IsIVPass"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("negative"), -2147483647 - 1);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
  // A float that holds a whole number stays a float.
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("whole", -1), 3.0f);
  // The stored kind decides, not the value: 3.0 is not handed out as an int, so the fallback comes
  // back.
  EXPECT_EQ(PlayerPrefs::GetInt("whole", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("PLAYERPREFS_DEVICEID"), R"({"deviceid":"abc","userid":"u"})");
  EXPECT_EQ(PlayerPrefs::GetString("unicode"), "猎人 \"quoted\"\n");
  EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
  // Each value keeps its kind.
  EXPECT_EQ(PlayerPrefs::GetString("ZSDKAd_IsIVPass", "d"), "d");
  EXPECT_EQ(PlayerPrefs::GetInt("PLAYERPREFS_DEVICEID", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetInt("missing", 9), 9);

  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
  // The deletion has to be saved as well, or the next Load would bring the old values back.
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Load(dir.path());
  EXPECT_FALSE(PlayerPrefs::HasKey("ZSDKAd_IsIVPass"));
}

TEST_F(PlayerPrefsTest, NothingIsWrittenUntilSave) {
  PlayerPrefs::SetInt("a", 1);
  EXPECT_FALSE(Files::Exists(dir / "prefs.json"));
  // Loading discards the unsaved change, as the folder has no file to read it from.
  PlayerPrefs::Load(dir.path());
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
}

TEST_F(PlayerPrefsTest, UnreadableFileIsMovedAsideAndKept) {
  // A cut-off object, binary bytes, and two valid documents whose top level is not an object. The
  // binary text needs its length, 3 + 7 = 10, because it starts with a nul.
  const std::string contents[] = {"{\"a\": 1,", "[1, 2, 3]", std::string("\x00\xff\x10garbage", 10),
                                  "\"text\""};
  for (const std::string& content : contents) {
    SCOPED_TRACE(content);
    TempFolder folder;
    ASSERT_TRUE(Files::WriteAtomic(folder / "prefs.json", content).ok());
    lines.clear();
    PlayerPrefs::Load(folder.path());
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(Files::Exists(folder / "prefs.json"));

    auto names = Files::List(folder.path()).value();
    ASSERT_EQ(names.size(), 1u);
    const std::string aside = folder / names[0];
    // rfind from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(names[0].rfind("prefs.json.unreadable-", 0), 0u) << names[0];
    EXPECT_EQ(Files::ReadAll(aside).value_or(""), content);  // byte for byte
    EXPECT_NE(Logged(aside), "") << "the log says where the file went";

    // The game goes on and saves fresh preferences beside the kept file.
    PlayerPrefs::SetInt("a", 5);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Load(folder.path());
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 5);
    // The fresh save goes to prefs.json and leaves the kept file alone.
    EXPECT_EQ(Files::ReadAll(aside).value_or(""), content);
  }
}

TEST_F(PlayerPrefsTest, ValuesOfOtherKindsAreDroppedOnLoad) {
  ASSERT_TRUE(
      Files::WriteAtomic(dir / "prefs.json",
                         R"({"ok":1,"flag":true,"list":[1],"big":99999999999,"nothing":null,"s":"t"})")
          .ok());
  PlayerPrefs::Load(dir.path());
  EXPECT_EQ(PlayerPrefs::GetInt("ok"), 1);
  EXPECT_EQ(PlayerPrefs::GetString("s"), "t");
  for (const char* key : {"flag", "list", "big", "nothing"}) EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
  EXPECT_TRUE(Files::Exists(dir / "prefs.json"));  // readable, so not moved
}

TEST_F(PlayerPrefsTest, FailedSaveKeepsChangesForTheNextTry) {
  // The data folder's place is taken by a file.
  ASSERT_TRUE(Files::WriteAtomic(dir / "blocked", "").ok());
  // A regular file cannot hold prefs.json beneath it, so the write must fail. Save then returns
  // false and logs, and the value stays in memory.
  PlayerPrefs::Load(dir / "blocked");
  PlayerPrefs::SetInt("a", 3);
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_NE(Logged("could not save"), "");
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 3);
}

TEST_F(PlayerPrefsTest, BindsToTheDataFolderByDefault) {
  TempFolder data;
  const std::string previous = engine::Application::persistentDataPath();
  engine::Application::SetPersistentDataPath(data.path());
  // No Load follows, so the store has to find its folder from the data path set above.
  PlayerPrefs::Unload();
  PlayerPrefs::SetString("k", "v");
  ASSERT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(PlayerPrefs::filePath(), data / "prefs.json");
  auto saved = engine::Json::Parse(Files::ReadAll(data / "prefs.json").value_or(""));
  ASSERT_TRUE(saved.ok());
  // Read from the file itself: a string preference is stored as a plain member under its key.
  EXPECT_EQ((*saved)["k"], "v");
  engine::Application::SetPersistentDataPath(previous);
}
