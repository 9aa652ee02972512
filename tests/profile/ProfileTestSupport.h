/*
 * Provides the shared fixture for profile tests, with helpers to write, read, encrypt and decode
 * save files. SetUp points the engine's data path at a new scratch folder before a test can touch
 * the profile singletons, and TearDown clears those singletons before the folder goes away. The
 * decoding helpers use Aes and Base64 rather than the profile's own I/O code, so they can serve as
 * an independent check on it.
 */
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "BuildSettings.h"
#include "data/DataManager.h"
#include "engine/platform/Aes.h"
#include "engine/platform/Application.h"
#include "engine/platform/Base64.h"
#include "engine/platform/Files.h"
#include "engine/random/Random.h"
#include "profile/SaveData.h"
#include "profile/SaveData2.h"
#include "profile/SaveManager.h"
#include "support/SceneTest.h"

// A fresh engine and a fresh data folder per test; the profile singletons start empty.
class ProfileTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    std::string pattern = engine::Files::Join(testing::TempDir(), "tw-profile-XXXXXX");
    // mkdtemp replaces the trailing X characters in the buffer itself, so pattern holds the real
    // folder name only after this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    engine::Application::SetPersistentDataPath(folder_);
    // A constant seed makes randomly drawn profile values repeat from run to run.
    engine::Random::InitState(20240601u);
    ResetProfile();
  }
  void TearDown() override {
    ResetProfile();
    DataManager::SetLanguageSource(nullptr);
    (void)engine::Files::RemoveAll(folder_);
    SceneTest::TearDown();
  }

  // Static state outlives a test, so it is cleared both before and after; a leftover profile or
  // donsave flag would otherwise leak into the next test.
  static void ResetProfile() {
    SaveData::ResetInstance();
    SaveData2::ResetInstance();
    SaveManager::donsave = false;
  }

  [[nodiscard]] const std::string& folder() const { return folder_; }
  [[nodiscard]] std::string dataFolder() const { return folder_ + "/Data"; }
  [[nodiscard]] std::string saveFile() const { return folder_ + "/Data/Save"; }

  // The stored text, decoded the long way round: Base64, AES-256-ECB, PKCS#7, UTF-8.
  [[nodiscard]] static std::string DecodeStored(const std::string& text) {
    auto cipher = engine::Base64::Decode(text);
    EXPECT_TRUE(cipher.ok()) << cipher.error();
    // EXPECT_TRUE records a failure but carries on, so this return is what prevents dereferencing
    // a failed result.
    if (!cipher) return {};
    auto plain = engine::Aes::DecryptEcb(*cipher, tw::settings::kSaveKey);
    EXPECT_TRUE(plain.ok()) << plain.error();
    return plain.value_or({});
  }
  [[nodiscard]] static std::string ReadFile(const std::string& path) {
    auto text = engine::Files::ReadAll(path);
    EXPECT_TRUE(text.ok()) << text.error();
    return text.value_or({});
  }
  [[nodiscard]] nlohmann::json StoredJson() const {
    // With exceptions turned off, invalid text yields a discarded value, which the next line turns
    // into a test failure.
    auto json = nlohmann::json::parse(DecodeStored(ReadFile(saveFile())), nullptr, false);
    EXPECT_FALSE(json.is_discarded());
    return json;
  }
  static void WriteFile(const std::string& path, std::string_view bytes) {
    // A failed ASSERT leaves only this helper; the calling test goes on running.
    ASSERT_TRUE(engine::Files::CreateDirectories(engine::Files::ParentOf(path)).ok());
    ASSERT_TRUE(engine::Files::WriteAtomic(path, bytes).ok());
  }
  // The text of `json` encrypted as a save file holds it.
  static std::string Encrypt(std::string_view json, std::string_view key = tw::settings::kSaveKey) {
    auto text = engine::Aes::EncryptToBase64(json, key);
    EXPECT_TRUE(text.ok()) << text.error();
    return text.value_or({});
  }

  // A save manager as the persistent root would carry it; its creation step runs now.
  SaveManager* CreateSaveManager() {
    return engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
  }

 private:
  std::string folder_;
};
