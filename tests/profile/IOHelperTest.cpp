/*
 * Pins the encrypted save text and the file helpers built on it: Base64 of AES output,
 * whole-profile storing and loading, and folder creation. The fixture gives each test its own
 * scratch folder and empty profile singletons, so file tests work below folder(). Stored text is
 * also decoded with the engine's Aes and Base64 directly, so an encrypt and decrypt pair that
 * shared one mistake would still be noticed.
 */
#include "profile/IOHelper.h"

#include <gtest/gtest.h>

#include <string>

#include "ProfileTestSupport.h"

namespace {

using IOHelperTest = ProfileTest;

TEST_F(IOHelperTest, EncryptionIsAesEcbUnderTheKeyInBase64) {
  const std::string key = "abcdefghijklmnopqrstuvwxyz012345";
  auto text = IOHelper::RijndaelEncrypt("{\"Money\":1}", key);
  ASSERT_TRUE(text.ok()) << text.error();
  // Independently: Base64 of AES-256-ECB with PKCS#7 (11 bytes pad to one block).
  auto cipher = engine::Base64::Decode(*text);
  ASSERT_TRUE(cipher.ok());
  EXPECT_EQ(cipher->size(), 16u);
  EXPECT_EQ(engine::Aes::DecryptEcb(*cipher, key).value_or(""), "{\"Money\":1}");
  EXPECT_EQ(IOHelper::RijndaelDecrypt(*text, key).value_or(""), "{\"Money\":1}");
  // A line break an editor added does not make the file unreadable.
  std::string wrapped = *text;
  // The 16 cipher bytes encode to 24 Base64 characters, so offset 8 lies inside the text and
  // trimming the ends would not be enough.
  wrapped.insert(8, "\r\n");
  wrapped += "\n";
  EXPECT_EQ(IOHelper::RijndaelDecrypt(wrapped, key).value_or(""), "{\"Money\":1}");
  // A key that is not 256 bits is an error, not a crash.
  EXPECT_FALSE(IOHelper::RijndaelEncrypt("x", "short").ok());
}

TEST_F(IOHelperTest, TheSaveKeyIsTheBuildSetting) {
  EXPECT_EQ(IOHelper::SaveKey(), std::string_view(tw::settings::kSaveKey));
  EXPECT_EQ(IOHelper::SaveKey().size(), 32u);
}

TEST_F(IOHelperTest, SetDataAndGetDataRoundTripThroughTheFile) {
  SaveData& p = SaveData::GetDefaultSaveData();
  p.SetMoney(77);
  p.List_WeaponGot().Add(5);
  // The nested folder does not exist yet, so storing has to create the parent as well.
  const std::string file = folder() + "/nested/Save";
  ASSERT_TRUE(IOHelper::SetData(file, p).ok());
  EXPECT_EQ(DecodeStored(ReadFile(file)), IOHelper::SerializeObject(p));
  auto back = IOHelper::GetData<SaveData>(file);
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(back->Money(), 77);
  EXPECT_EQ(back->List_WeaponGot().items(), std::vector<int>{5});
}

TEST_F(IOHelperTest, ClearJsonWithAByteOrderMarkIsRead) {
  const std::string file = folder() + "/Save";
  // The three leading bytes are the UTF-8 byte order mark; what follows is unencrypted JSON, which
  // GetData must accept too.
  WriteFile(file, "\xEF\xBB\xBF{\"Money\": 9, \"OnlineTimeLog\": {}}");
  auto back = IOHelper::GetData<SaveData>(file);
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(back->Money(), 9);
}

TEST_F(IOHelperTest, AMissingFileIsAnError) {
  auto back = IOHelper::GetData<SaveData>(folder() + "/none");
  EXPECT_FALSE(back.ok());
}

TEST_F(IOHelperTest, CreateDirectoryMakesParentsAndAcceptsAnExistingFolder) {
  const std::string dir = folder() + "/a/b";
  EXPECT_TRUE(IOHelper::CreateDirectory(dir).ok());
  EXPECT_TRUE(engine::Files::IsDirectory(dir));
  EXPECT_TRUE(IOHelper::CreateDirectory(dir).ok());
  WriteFile(folder() + "/file", "x");
  // A regular file occupies this path, so the call must fail even though something exists there.
  EXPECT_FALSE(IOHelper::CreateDirectory(folder() + "/file").ok());
}

}  // namespace
