// Loading by resource path: prefabs, clips and texts, and the line a miss writes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "services/AssetManager.h"
#include "support/SceneTest.h"

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::GameObject;

namespace {

// Loads prefabs, clips and texts by resource path and checks both what comes back and what is
// logged on a miss. Each test starts on the assets root already in force and moves to its own
// scratch folder with SetAssetsRoot when it needs prepared files. Results are judged twice: by the
// returned pointer or optional, and by the inherited errorLines, where Misses counts the exact
// miss line.
class AssetManagerTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // Process id and test name make the folder unique, so test processes running side by side do
    // not delete each other's files.
    dir_ = fs::path(testing::TempDir()) / ("tw_assets_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "Texts");
    std::ofstream(dir_ / "Texts" / "Hello.txt") << "hello, world";
    // Not a WAV: the loader reports it as unreadable, not as missing.
    std::ofstream(dir_ / "Texts" / "Broken.wav") << "RIFF but not really";
    // The root is static state of Resources, so it is kept here and put back in TearDown, or later
    // tests would look in a deleted folder.
    savedRoot_ = engine::Resources::assetsRoot();
  }
  void TearDown() override {
    engine::Resources::SetAssetsRoot(savedRoot_);
    SceneTest::TearDown();
    fs::remove_all(dir_);
  }

  [[nodiscard]] int Misses(const std::string& path) const {
    int n = 0;
    // The sum binds before ==, and == before ?:, so a whole line is compared and a longer path or
    // another error adds 0.
    for (const auto& l : errorLines) n += l == "Assets file path not be found in Resources: " + path ? 1 : 0;
    return n;
  }

  fs::path dir_;
  std::string savedRoot_;
};

TEST_F(AssetManagerTest, LoadsARegisteredPrefabAndReportsAMiss) {
  engine::Resources::RegisterPrefab("Prefabs/Test/Thing", [] { return GameObject::CreateTemplate("Thing"); });
  GameObject* thing = AssetManager::LoadAssetsFormResource<GameObject>("Prefabs/Test/Thing");
  ASSERT_NE(thing, nullptr);
  EXPECT_EQ(thing->name(), "Thing");
  EXPECT_TRUE(thing->isTemplate());
  EXPECT_EQ(AssetManager::LoadAssetsFormResource<GameObject>("Prefabs/Test/Thing"), thing);  // built once
  EXPECT_TRUE(errorLines.empty());

  EXPECT_EQ(AssetManager::LoadAssetsFormResource<GameObject>("Prefabs/Test/Nothing"), nullptr);
  EXPECT_EQ(Misses("Prefabs/Test/Nothing"), 1);
}

TEST_F(AssetManagerTest, LoadsClipsAndReportsAMiss) {
  AudioClip* clip = AssetManager::LoadAssetsFormResource<AudioClip>("Audio/胜利");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "胜利");
  EXPECT_GT(clip->length(), 0.0f);

  EXPECT_EQ(AssetManager::LoadAssetsFormResource<AudioClip>("Audio/NoSuchSound"), nullptr);
  EXPECT_EQ(Misses("Audio/NoSuchSound"), 1);

  // From here paths resolve in the scratch folder. The clear that follows drops the NoSuchSound
  // line, so the last check can be met just by an error about Broken.wav.
  engine::Resources::SetAssetsRoot(dir_.string());
  errorLines.clear();
  EXPECT_EQ(AssetManager::LoadAssetsFormResource<AudioClip>("Texts/Broken"), nullptr);
  EXPECT_EQ(Misses("Texts/Broken"), 0) << "the file is there; it is the content that is wrong";
  EXPECT_FALSE(errorLines.empty());
}

TEST_F(AssetManagerTest, LoadsTextsAndReportsAMiss) {
  engine::Resources::SetAssetsRoot(dir_.string());
  auto text = AssetManager::LoadAssetsFormResource<std::string>("Texts/Hello");
  // Texts come back as an optional, not a pointer; the fatal check guards the dereference below
  // it.
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, "hello, world");

  EXPECT_FALSE(AssetManager::LoadAssetsFormResource<std::string>("Texts/Absent").has_value());
  EXPECT_EQ(Misses("Texts/Absent"), 1);
  // A path that would leave the assets folder is a miss like any other.
  EXPECT_FALSE(AssetManager::LoadAssetsFormResource<std::string>("../outside").has_value());
  EXPECT_EQ(Misses("../outside"), 1);
}

}  // namespace
