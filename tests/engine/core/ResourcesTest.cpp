/*
 * Checks that Resources reads files by a path relative to the assets root and returns nullopt for
 * paths that step out of it. Each test gets a folder tree on disk, with a readable file just
 * outside the root as bait. The root is shared static state, so the fixture saves it, points it at
 * the tree and puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "support/SceneTest.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// An assets folder of its own, with a file beside it that must stay out of reach.
class ResourcesTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    previousRoot_ = Resources::assetsRoot();
    // Process id and test name together keep tests that run at the same time in separate processes
    // from deleting each other's files.
    base_ = fs::path(testing::TempDir()) / ("resources-" + std::to_string(::getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base_);
    fs::create_directories(base_ / "assets" / "Datas");
    Write(base_ / "assets" / "Datas" / "Table.csv", "\xEF\xBB\xBFid,name\n1,a\n");
    Write(base_ / "assets" / "note.txt", "inside");
    Write(base_ / "secret.txt", "outside");
    Resources::SetAssetsRoot((base_ / "assets").string());
  }
  void TearDown() override {
    Resources::SetAssetsRoot(previousRoot_);
    fs::remove_all(base_);
    SceneTest::TearDown();
  }
  // Binary mode writes the bytes unchanged, and the temporary stream closes at the end of the
  // statement, so the text is on file before a test reads it.
  static void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  }

  fs::path base_;
  std::string previousRoot_;
};

TEST_F(ResourcesTest, LoadsTextByResourcePathWithoutTheByteOrderMark) {
  EXPECT_EQ(Resources::LoadText("Datas/Table"), "id,name\n1,a\n");
  EXPECT_EQ(Resources::LoadText("note"), "inside");
  EXPECT_EQ(Resources::LoadText("note.txt"), "inside");
  EXPECT_EQ(Resources::LoadText("Datas/Missing"), std::nullopt);
  EXPECT_EQ(Resources::LoadText("Datas"), std::nullopt) << "a folder is not a file";
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheAssetsFolder) {
  // Without the bait file, a nullopt below could just mean that nothing was there.
  ASSERT_TRUE(fs::exists(base_ / "secret.txt"));
  for (const std::string& path :
       std::vector<std::string>{"../secret", "../secret.txt", "Datas/../../secret", "./../secret", "..",
                                "/etc/passwd", (base_ / "secret.txt").string(), "Datas\\..\\..\\secret",
                                "a\\b", "", "Datas/..", "Datas/../note"}) {
    // Datas/../note would end up inside the root at note.txt, yet it is refused too: a path is
    // turned down for its .. step, not only for where it leads.
    EXPECT_EQ(Resources::LoadText(path), std::nullopt) << path;
    EXPECT_EQ(Resources::LoadBytes(path, {"", ".txt"}), std::nullopt) << path;
  }
}

}  // namespace
