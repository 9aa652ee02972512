/*
 * Exercises how the player profile is created, read, repaired and protected on disk, using real
 * files in a test folder. Creating the save manager writes a first file if there is none. The
 * first call to SaveData::Instance() reads it, and focus changes, quitting or SaveManager::Save()
 * write it back. ResetProfile() drops the profile from memory so that the next use reads the disk
 * again, which is how a test plays a second run. The checks compare raw bytes, the decrypted JSON,
 * inode numbers and the error lines gathered by the fixture.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ProfileTestSupport.h"
#include "battle/EventCenter.h"
#include "data/DataManager.h"
#include "engine/core/Engine.h"
#include "profile/IOHelper.h"

namespace {

// Returns the inode number, which tells a file replaced by a new one from a file rewritten in
// place, since the latter keeps its number. A failed stat records the path and returns 0 from the
// zeroed struct.
ino_t Inode(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_ino;
}

// Files in `folder` whose name starts with `prefix`.
std::vector<std::string> FilesStartingWith(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> out;
  auto names = engine::Files::List(folder);
  // A folder that cannot be listed counts as having no matches.
  if (!names) return out;
  for (const auto& n : *names) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that does not scan the rest of the name.
    if (n.rfind(prefix, 0) == 0) out.push_back(n);
  }
  return out;
}

using SaveStorageTest = ProfileTest;

TEST_F(SaveStorageTest, FirstLaunchWritesANewEncryptedProfile) {
  // Nothing may exist yet, so that whatever is found below was written by the creation step.
  ASSERT_FALSE(engine::Files::Exists(dataFolder()));
  CreateSaveManager();
  ASSERT_TRUE(engine::Files::IsDirectory(dataFolder()));
  ASSERT_TRUE(engine::Files::IsFile(saveFile()));
  const std::string text = ReadFile(saveFile());
  EXPECT_EQ(text.find("OnlineTimeLog"), std::string::npos);  // not the clear form
  const auto json = StoredJson();
  // 3000 is the money of a new profile. Later tests use it to tell a fresh start from a loaded
  // one.
  EXPECT_EQ(json["Money"], 3000);
  EXPECT_EQ(json["language"], 10);
  // The written profile is the current one.
  ASSERT_TRUE(SaveData::HasInstance());
  EXPECT_EQ(json["PlayerName"], SaveData::Instance().PlayerName());
  EXPECT_TRUE(errorLines.empty());
}

TEST_F(SaveStorageTest, LaterLaunchLoadsTheStoredProfileOnFirstUse) {
  CreateSaveManager();
  SaveData::Instance().SetMoney(4321);
  SaveData2::Instance().SetLevelStarCount(1, 3);
  ASSERT_TRUE(SaveManager::Save());
  const std::string before = ReadFile(saveFile());

  // Next run: a new engine and no profile in memory.
  ResetProfile();
  // Calls the base fixture's steps by name to rebuild the engine alone. The files written above
  // have to survive, as they stand for the previous run.
  SceneTest::TearDown();
  SceneTest::SetUp();
  CreateSaveManager();
  EXPECT_EQ(ReadFile(saveFile()), before);  // the creation step leaves an existing file alone
  // Still not loaded after creation: the Instance() call on the next line is what reads the file.
  EXPECT_FALSE(SaveData::HasInstance());
  EXPECT_EQ(SaveData::Instance().Money(), 4321);
  EXPECT_EQ(SaveData2::Instance().List_LevelStarCount().at(1), 3);
}

TEST_F(SaveStorageTest, ClearJsonIsReadAndWrittenBackEncrypted) {
  // Holds only a few members, so reading it also shows that a partial profile is accepted.
  const std::string clear =
      R"({"Money": 812, "PlayerName": "Hand Edited", "OnlineTimeLog": {"OnlineTimeLogSendTime": 100,
          "online_time_log_index": 0, "time_log_list": [{"start": 100, "end": 160}]}, "List_WeaponGot": [0, 3]})";
  WriteFile(saveFile(), clear);
  CreateSaveManager();
  EXPECT_EQ(ReadFile(saveFile()), clear);  // read on first use, not at creation
  SaveData& p = SaveData::Instance();
  EXPECT_EQ(p.Money(), 812);
  EXPECT_EQ(p.PlayerName(), "Hand Edited");
  EXPECT_EQ(p.OnlineTimeLog.time_log_list.at(0).at("end"), 160);
  EXPECT_EQ(p.List_WeaponGot().items(), (std::vector<int>{0, 3}));

  // Losing focus is the only save trigger here. It turns the clear file into the encrypted form.
  engine().SendApplicationFocus(false);
  const std::string stored = ReadFile(saveFile());
  EXPECT_EQ(stored.find("OnlineTimeLog"), std::string::npos);
  const auto json = StoredJson();
  EXPECT_EQ(json["Money"], 812);
  EXPECT_EQ(json["OnlineTimeLog"]["time_log_list"][0]["start"], 100);
  EXPECT_TRUE(errorLines.empty());
}

TEST_F(SaveStorageTest, LosingAndRegainingFocusWritesTwice) {
  CreateSaveManager();
  SaveData::Instance().SetMoney(1);
  const ino_t first = Inode(saveFile());
  engine().SendApplicationFocus(false);
  EXPECT_EQ(StoredJson()["Money"], 1);
  const ino_t second = Inode(saveFile());
  SaveData::Instance().SetMoney(2);
  engine().SendApplicationFocus(true);
  EXPECT_EQ(StoredJson()["Money"], 2);
  // Each write replaced the file with a new one.
  EXPECT_NE(first, second);
  // Only neighbouring writes are compared. The first file is gone by now, so the file system may
  // hand its inode number out again.
  EXPECT_NE(second, Inode(saveFile()));
}

TEST_F(SaveStorageTest, QuittingSaves) {
  CreateSaveManager();
  SaveData::Instance().SetPlayerName("Leaving");
  engine().SendApplicationQuit();
  EXPECT_EQ(StoredJson()["PlayerName"], "Leaving");
}

TEST_F(SaveStorageTest, DonsaveLeavesTheFileUntouched) {
  CreateSaveManager();
  const std::string before = ReadFile(saveFile());
  const ino_t inode = Inode(saveFile());
  // Makes memory differ from the file, so that a write slipping through would change the stored
  // bytes.
  SaveData::Instance().SetMoney(99999);
  SaveManager::donsave = true;
  engine().SendApplicationFocus(false);
  engine().SendApplicationFocus(true);
  engine().SendApplicationQuit();
  EXPECT_FALSE(SaveManager::Save());
  EXPECT_EQ(ReadFile(saveFile()), before);
  // Equal bytes alone would not rule out a replacement with the same content; the unchanged inode
  // does.
  EXPECT_EQ(Inode(saveFile()), inode);

  // The developer panel's path: the file deleted, then the quit.
  ASSERT_TRUE(engine::Files::Remove(saveFile()).ok());
  engine().SendApplicationQuit();
  EXPECT_FALSE(engine::Files::Exists(saveFile()));
}

TEST_F(SaveStorageTest, AFailedSaveIsReportedAndKeepsWhatIsThere) {
  CreateSaveManager();
  // A folder where the file should be: the replace cannot happen.
  ASSERT_TRUE(engine::Files::Remove(saveFile()).ok());
  // A file cannot be renamed onto a folder, and the child keeps that folder from being removed as
  // an empty one.
  ASSERT_TRUE(engine::Files::CreateDirectories(saveFile() + "/keep").ok());
  EXPECT_FALSE(SaveManager::Save());
  ASSERT_FALSE(errorLines.empty());
  EXPECT_NE(errorLines.back().find("Could not save the profile"), std::string::npos) << errorLines.back();
  EXPECT_TRUE(engine::Files::IsDirectory(saveFile() + "/keep"));
  // No temporary file is left behind.
  EXPECT_TRUE(FilesStartingWith(dataFolder(), ".Save.tmp").empty());
}

TEST_F(SaveStorageTest, TheSaveFolderIsCreatedAgainWhenItHasGone) {
  CreateSaveManager();
  // The profile stays in memory, so the save has to create only the folder and the file, and the
  // default money comes back.
  ASSERT_TRUE(engine::Files::RemoveAll(dataFolder()).ok());
  EXPECT_TRUE(SaveManager::Save());
  EXPECT_EQ(StoredJson()["Money"], 3000);
}

TEST_F(SaveStorageTest, TheDataManagerSpeaksTheProfilesLanguage) {
  DataManager* data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
  ASSERT_TRUE(data->loadStatus().ok()) << data->loadStatus().error();
  CreateSaveManager();
  EXPECT_EQ(data->GetLocalText("1001").value_or(""), "PLAY");
  // Set after the texts were loaded, yet the same lookup changes its answer: the language is taken
  // at the time of the call.
  SaveData::Instance().language = 15;  // German
  EXPECT_EQ(data->GetLocalText("1001").value_or(""), "SPIELEN");
}

// Unreadable files: what the file holds, and the start of the reason logged.
struct UnreadableCase {
  // Becomes part of the test's name through the generator below, so it may hold only letters,
  // digits and underscores.
  const char* name;
  std::string bytes;
  const char* reason;
};

// Encrypts with the game's own save key unless another is passed, which is how the wrong-key case
// gets a well-formed file that the game cannot open.
std::string EncryptForTest(std::string_view text, std::string_view key = tw::settings::kSaveKey) {
  auto t = engine::Aes::EncryptToBase64(text, key);
  return t.value_or("");
}

// The cases fail at successive steps of reading: no content, Base64, decryption, JSON, and last
// the type of the root value. "short" is 5 bytes, less than one 16-byte AES block, so it passes
// Base64 and stops at decryption. The two texts containing "OnlineTimeLog" are judged as clear
// JSON, so their reason is "not JSON" rather than "not Base64".
std::vector<UnreadableCase> UnreadableCases() {
  return {
      {"Empty", "", "the file is empty"},
      {"OnlyWhitespace", "\n  \n", "the file is empty"},
      {"NotBase64", "this is %%% not base64", "not Base64"},
      {"Base64OfTooFewBytes", engine::Base64::Encode("short"), "does not decrypt"},
      {"WrongKey", EncryptForTest(R"({"Money": 5})", "0123456789abcdef0123456789abcdef"), "does not decrypt"},
      {"DecryptsToNonJson", EncryptForTest("Money=5;Name=x"), "not JSON"},
      {"DecryptsToAnArray", EncryptForTest("[1,2,3]"), "a profile is a JSON object"},
      {"ClearTextThatIsNotJson", "OnlineTimeLog was here", "not JSON"},
      {"TruncatedClearJson", R"({"Money": 5, "OnlineTimeLog": {"time_log_list": [)", "not JSON"},
  };
}

// Adds the parameter through WithParamInterface because ProfileTest already derives from
// testing::Test; TestWithParam would bring in a second copy of that base.
class SaveRecoveryTest : public ProfileTest, public testing::WithParamInterface<UnreadableCase> {};

TEST_P(SaveRecoveryTest, TheFileIsMovedAsideAndANewProfileStarts) {
  const UnreadableCase& c = GetParam();
  WriteFile(saveFile(), c.bytes);
  CreateSaveManager();
  SaveData& p = SaveData::Instance();
  // The wrong-key and truncated cases carry a Money of 5, so 3000 also shows that nothing was
  // salvaged from them.
  EXPECT_EQ(p.Money(), 3000);

  const auto aside = FilesStartingWith(dataFolder(), "Save.unreadable-");
  ASSERT_EQ(aside.size(), 1u);
  const std::string asidePath = dataFolder() + "/" + aside[0];
  EXPECT_EQ(ReadFile(asidePath), c.bytes);  // byte for byte
  // "Save.unreadable-YYYYMMDDThhmmssZ"
  EXPECT_EQ(aside[0].size(), std::string("Save.unreadable-20250101T000000Z").size()) << aside[0];
  EXPECT_EQ(aside[0].back(), 'Z');

  // One error line has to carry both the new path and the reason, so a player's log tells where
  // the old file went.
  ASSERT_EQ(errorLines.size(), 1u);
  EXPECT_NE(errorLines[0].find(asidePath), std::string::npos) << errorLines[0];
  EXPECT_NE(errorLines[0].find(c.reason), std::string::npos) << errorLines[0];

  // A readable profile is in place again, and it is the current one.
  const auto json = StoredJson();
  EXPECT_EQ(json["PlayerName"], p.PlayerName());
  // A further save must go to the new file and leave the one set aside as it was.
  p.SetMoney(10);
  EXPECT_TRUE(SaveManager::Save());
  EXPECT_EQ(ReadFile(asidePath), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Profile, SaveRecoveryTest, testing::ValuesIn(UnreadableCases()),
                         [](const testing::TestParamInfo<UnreadableCase>& info) { return info.param.name; });

TEST_F(SaveStorageTest, MovingAsideNeverBuriesAnEarlierUnreadableFile) {
  std::vector<std::string> moved;
  // The name's timestamp counts whole seconds and this loop can finish within one, so equal times
  // must still lead to three different names.
  for (int i = 0; i < 3; ++i) {
    WriteFile(saveFile(), "broken " + std::to_string(i));
    auto aside = IOHelper::MoveAside(saveFile());
    ASSERT_TRUE(aside.ok()) << aside.error();
    moved.push_back(*aside);
  }
  EXPECT_FALSE(engine::Files::Exists(saveFile()));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadFile(moved[i]), "broken " + std::to_string(i));
  EXPECT_EQ(FilesStartingWith(dataFolder(), "Save.unreadable-").size(), 3u);
}

TEST_F(SaveStorageTest, AMissingFileOnFirstUseIsANewProfile) {
  // No save manager ran: nothing to recover, nothing logged as an error.
  SaveData& p = SaveData::Instance();
  EXPECT_EQ(p.Money(), 3000);
  EXPECT_TRUE(errorLines.empty());
  // The prefix has no dot, so this covers the save file itself as well as any copy: reading alone
  // writes nothing.
  EXPECT_TRUE(FilesStartingWith(folder(), "Save").empty());
}


// ---- a file that cannot be read at all is not a damaged file ----

struct ReadErrorCase {
  // Used as the test's name suffix, with the same limits on its characters.
  const char* name;
  // Makes the save path unreadable; returns false when this machine cannot show the case.
  std::function<bool(const std::string& saveFile)> make;
};

class SaveReadErrorTest : public ProfileTest, public testing::WithParamInterface<ReadErrorCase> {};

TEST_P(SaveReadErrorTest, TheFileStaysTheRunUsesDefaultsAndNeverSavesOverIt) {
  CreateSaveManager();
  // Stores a real profile first, so that there is something to lose, then forgets it so that the
  // next use has to read the file.
  SaveData::Instance().SetMoney(8765);
  ASSERT_TRUE(SaveManager::Save());
  ResetProfile();
  if (!GetParam().make(saveFile())) GTEST_SKIP() << "cannot take read access away here (running as root)";
  struct stat before {};
  // lstat needs no read permission on the file itself, so it works where opening the file would
  // fail.
  ASSERT_EQ(::lstat(saveFile().c_str(), &before), 0);

  // Listens before the first use of the profile, because the tip is raised while the file is being
  // read.
  std::vector<std::string> tips;
  EventCenter::AddListener(EventTypeEnum::ShowTips,
                           CallBack<std::string>([&](std::string t) { tips.push_back(t); }, &tips));
  CreateSaveManager();
  SaveData& p = SaveData::Instance();
  EXPECT_EQ(p.Money(), 3000) << "the run goes on with a new profile";
  EXPECT_TRUE(SaveData::StoredFileProtected());
  ASSERT_FALSE(errorLines.empty());
  EXPECT_NE(errorLines[0].find("could not be read"), std::string::npos) << errorLines[0];
  EXPECT_NE(errorLines[0].find("left as it is"), std::string::npos) << errorLines[0];
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_NE(tips[0].find("will not overwrite"), std::string::npos) << tips[0];

  // From here each usual way of saving is tried with changed data; the protection has to stop them
  // all.
  p.SetMoney(1);
  engine().SendApplicationFocus(false);
  engine().SendApplicationQuit();
  EXPECT_FALSE(SaveManager::Save());
  struct stat after {};
  ASSERT_EQ(::lstat(saveFile().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the file is where it was, never replaced";
  // The dot leaves out the save file itself but catches both "Save.unreadable-" and
  // "Save.original-" names.
  EXPECT_TRUE(FilesStartingWith(dataFolder(), "Save.").empty()) << "and never moved aside";
  // The listener refers to the local vector, so it must go before that vector does.
  EventCenter::Clear();
}

INSTANTIATE_TEST_SUITE_P(
    Profile, SaveReadErrorTest,
    testing::Values(ReadErrorCase{"NoReadPermission",
                                  [](const std::string& file) {
                                    // Permission bits do not stop root from reading, so the case
                                    // would prove nothing.
                                    if (::geteuid() == 0) return false;
                                    // 0200 leaves the owner write access only. Replacing a file by
                                    // rename depends on the folder's permissions, not on the
                                    // file's, so this mode would not prevent an overwrite; the
                                    // game itself has to refuse.
                                    return ::chmod(file.c_str(), 0200) == 0;
                                  }},
                    // Reading a folder fails with an I/O error (EISDIR), as a failing disk would.
                    ReadErrorCase{"ReadFails",
                                  [](const std::string& file) {
                                    return engine::Files::Remove(file).ok() &&
                                           engine::Files::CreateDirectories(file + "/inside").ok();
                                  }}),
    [](const testing::TestParamInfo<ReadErrorCase>& info) { return info.param.name; });

// ---- one profile object for the run ----

TEST_F(SaveStorageTest, ANewProfileIsLoadedIntoTheSameObjectAndKeepsItsSubscribers) {
  CreateSaveManager();
  SaveData& held = SaveData::Instance();
  std::vector<std::string> changes;
  const int first = held.AddPropertyChanged([&](const std::string& name) { changes.push_back(name); });

  SaveData& fresh = SaveData::GetDefaultSaveData();
  EXPECT_EQ(&fresh, &held) << "a reference taken before stays valid";
  fresh.SetMoney(12);
  // Exactly one entry: resetting the fields to their defaults did not notify the subscriber, only
  // SetMoney did.
  EXPECT_EQ(changes, std::vector<std::string>{"Money"}) << "the subscriber was kept";
  const int second = held.AddPropertyChanged([](const std::string&) {});
  EXPECT_NE(second, first) << "tokens do not start again";
  EXPECT_TRUE(held.RemovePropertyChanged(first));

  // Even a profile forgotten and loaded again is the same object, and its tokens go on.
  ResetProfile();
  SaveData& reloaded = SaveData::Instance();
  EXPECT_EQ(&reloaded, &held);
  EXPECT_FALSE(reloaded.RemovePropertyChanged(second)) << "the old run's subscribers are gone";
  // Tokens keep growing across a reset, so a stale token from the old run cannot remove a new
  // subscriber.
  EXPECT_GT(reloaded.AddPropertyChanged([](const std::string&) {}), second);
}

TEST_F(SaveStorageTest, ASecondSaveManagerNeverThrowsAwayTheProfileInMemory) {
  CreateSaveManager();
  SaveData::Instance().SetMoney(4321);
  SaveData::Instance().CompleteLevel = 17;
  // The file goes behind the game's back; another save manager starts.
  ASSERT_TRUE(engine::Files::Remove(saveFile()).ok());
  // The file is missing but a profile is in memory, so this must write that profile and not a
  // default one.
  CreateSaveManager();
  EXPECT_EQ(SaveData::Instance().Money(), 4321);
  EXPECT_EQ(StoredJson()["Money"], 4321) << "what is written is the player's profile";
  EXPECT_EQ(StoredJson()["CompleteLevel"], 17);
}

// ---- fields of the wrong type or range ----

struct DamagedFieldCase {
  const char* name;
  const char* member;  // as it stands in the file
  const char* field;   // how the log names it
};

class SaveDamagedFieldTest : public ProfileTest, public testing::WithParamInterface<DamagedFieldCase> {};

TEST_P(SaveDamagedFieldTest, IsLoggedByNameAndTheOriginalIsCopiedBeforeTheFirstSave) {
  const DamagedFieldCase& c = GetParam();
  // Puts a sound field beside the damaged one, for example {"PlayerName": "Keeper", "Money":
  // "123456"}, to show that one bad member does not cost the rest.
  const std::string original = std::string(R"({"PlayerName": "Keeper", )") + c.member + "}";
  const std::string stored = Encrypt(original);
  WriteFile(saveFile(), stored);
  CreateSaveManager();
  SaveData& p = SaveData::Instance();
  EXPECT_EQ(p.PlayerName(), "Keeper");
  // The surrounding ": " and " holds" pin the whole field name, so a longer name ending or
  // starting the same way does not match.
  EXPECT_TRUE(Logged(std::string(": ") + c.field + " holds")) << c.field;
  EXPECT_TRUE(FilesStartingWith(dataFolder(), "Save.original-").empty()) << "nothing is written before a save";
  EXPECT_EQ(ReadFile(saveFile()), stored);

  // The first save would lose the value that could not be read, so the stored bytes are copied
  // before it.
  engine().SendApplicationFocus(false);
  const auto copies = FilesStartingWith(dataFolder(), "Save.original-");
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(ReadFile(dataFolder() + "/" + copies[0]), stored) << "byte for byte what was there";
  EXPECT_EQ(StoredJson()["PlayerName"], "Keeper") << "and the save itself went ahead";
  engine().SendApplicationFocus(true);
  EXPECT_EQ(FilesStartingWith(dataFolder(), "Save.original-").size(), 1u) << "one copy, before the first save only";
}

INSTANTIATE_TEST_SUITE_P(
    Profile, SaveDamagedFieldTest,
    testing::Values(DamagedFieldCase{"MoneyAsText", R"("Money": "123456")", "Money"},
                    DamagedFieldCase{"MoneyBeyondInt", R"("Money": 3000000000)", "Money"},
                    DamagedFieldCase{"WeaponListAsText", R"("List_WeaponGot": "0,2")", "List_WeaponGot"},
                    DamagedFieldCase{"CompleteLevelBeyondTheMaximum", R"("CompleteLevel": 2000000000)",
                                     "CompleteLevel"}),
    [](const testing::TestParamInfo<DamagedFieldCase>& info) { return info.param.name; });

TEST_F(SaveStorageTest, AHugeCompleteLevelIsBoundedOnReadAndTheRestKept) {
  // The largest 32-bit int passes the type check, so only the range rule can act on it.
  WriteFile(saveFile(), Encrypt(R"({"Money": 50, "CompleteLevel": 2147483647})"));
  SaveData& p = SaveData::Instance();
  EXPECT_EQ(p.CompleteLevel, SaveData::kMaxCompleteLevel);
  EXPECT_EQ(p.Money(), 50);
  EXPECT_TRUE(Logged("CompleteLevel holds 2147483647, outside 0 to 100000; read as 100000"));
}

TEST_F(SaveStorageTest, AProfileReadAsItStandsGetsNoCopy) {
  CreateSaveManager();
  SaveData::Instance().SetMoney(5);
  ASSERT_TRUE(SaveManager::Save());
  ResetProfile();
  (void)SaveData::Instance();
  // Nothing was altered while reading, so this save has nothing to preserve and makes no copy.
  ASSERT_TRUE(SaveManager::Save());
  EXPECT_EQ(FilesStartingWith(dataFolder(), "Save.").size(), 0u);
}

// ---- leftovers of interrupted writes ----

TEST_F(SaveStorageTest, TemporaryFilesOfAnInterruptedWriteAreRemovedAtTheNextStart) {
  // As a run before this one left them: last changed an hour ago.
  auto leftOver = [](const std::string& path, std::string_view bytes) {
    WriteFile(path, bytes);
    struct timespec times[2] {};
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 3600;
    // utimensat takes the access time first and the modification time second; both are set an hour
    // back.
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  };
  leftOver(dataFolder() + "/.Save.tmp-Ab12Cd", "half a profile");
  // Lies in the parent folder, not the data folder, so the sweep has to cover both.
  leftOver(folder() + "/.prefs.json.tmp-zz99ZZ", "half the preferences");
  // Not the shape of a temporary name: left alone.
  leftOver(dataFolder() + "/notes.tmp-Ab12Cd", "mine");
  // A temporary name is a dot, the file's name, ".tmp-" and six characters. This one has four, and
  // the one above lacks the leading dot.
  leftOver(dataFolder() + "/.Save.tmp-Ab12", "too short");
  CreateSaveManager();
  EXPECT_FALSE(engine::Files::Exists(dataFolder() + "/.Save.tmp-Ab12Cd"));
  EXPECT_FALSE(engine::Files::Exists(folder() + "/.prefs.json.tmp-zz99ZZ"));
  EXPECT_TRUE(engine::Files::Exists(dataFolder() + "/notes.tmp-Ab12Cd"));
  EXPECT_TRUE(engine::Files::Exists(dataFolder() + "/.Save.tmp-Ab12"));
  EXPECT_TRUE(Logged("left by an interrupted write"));
}

}  // namespace
