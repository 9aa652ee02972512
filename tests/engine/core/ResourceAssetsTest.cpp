/*
 * Checks how Resources hands out assets whose builders are registered under a path: built at the
 * first load, shared afterwards, and null when a load cannot be met. The fixture registers one
 * Palette builder and counts its runs in builds, so a test can tell a fresh build from a shared
 * one. The tests load by type and compare pointers, colours and logged lines. Loaded assets live
 * no longer than the engine, which the last test shows by cycling the fixture by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "support/SceneTest.h"

using namespace engine;

namespace {

// Two small asset kinds, shared-owned as the engine's assets are.
class Palette final : public Object, public std::enable_shared_from_this<Palette> {
 public:
  explicit Palette(std::string name) : Object(std::move(name)) {}
  int colours = 0;
};
class Curve final : public Object, public std::enable_shared_from_this<Curve> {};

class ResourceAssetsTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Resources::RegisterAsset<Palette>("Tests/Assets/dusk", [this] {
      ++builds;
      auto p = std::make_shared<Palette>("dusk");
      p->colours = 5;
      return p;
    });
  }
  int builds = 0;
};

TEST_F(ResourceAssetsTest, AnAssetIsMadeOnceAtItsFirstLoadAndSharedAfter) {
  EXPECT_TRUE(Resources::HasAsset("Tests/Assets/dusk"));
  EXPECT_EQ(builds, 0) << "made lazily, like a prefab";
  Palette* first = Resources::Load<Palette>("Tests/Assets/dusk");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->colours, 5);
  EXPECT_EQ(Resources::Load<Palette>("Tests/Assets/dusk"), first);
  EXPECT_EQ(Resources::LoadShared<Palette>("Tests/Assets/dusk").get(), first);
  EXPECT_EQ(builds, 1);
  EXPECT_FALSE(first->weak_from_this().expired()) << "shared-owned, so components can keep it";
}

TEST_F(ResourceAssetsTest, AMissAWrongTypeAndAFailingBuilderGiveNull) {
  Resources::RegisterAsset<Palette>("Tests/Assets/throws", []() -> std::shared_ptr<Palette> {
    throw std::runtime_error("no pigments");
  });
  Resources::RegisterAsset<Palette>("Tests/Assets/empty", [] { return std::shared_ptr<Palette>(); });

  EXPECT_EQ(Resources::Load<Palette>("Tests/Assets/nothing"), nullptr);
  EXPECT_FALSE(Resources::HasAsset("Tests/Assets/nothing"));
  EXPECT_TRUE(errorLines.empty()) << "a miss is the caller's to report, as for prefabs";

  // The type is checked against what the path holds, so a wrong request is logged, unlike a plain
  // miss, and leaves the Palette loadable.
  EXPECT_EQ(Resources::Load<Curve>("Tests/Assets/dusk"), nullptr);
  EXPECT_TRUE(Logged("'Tests/Assets/dusk' is a Palette, not a Curve"));
  EXPECT_NE(Resources::Load<Palette>("Tests/Assets/dusk"), nullptr) << "still there as what it is";

  EXPECT_EQ(Resources::Load<Palette>("Tests/Assets/throws"), nullptr);
  EXPECT_TRUE(Logged("no pigments"));
  EXPECT_EQ(Resources::Load<Palette>("Tests/Assets/empty"), nullptr);
}

TEST_F(ResourceAssetsTest, PrefabsAndAssetsShareOneLoad) {
  Resources::RegisterPrefab("Tests/Assets/Crate", [] { return GameObject::CreateTemplate("Crate"); });
  GameObject* crate = Resources::Load<GameObject>("Tests/Assets/Crate");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate, Resources::LoadPrefab("Tests/Assets/Crate"));
  EXPECT_EQ(Resources::Load<Palette>("Tests/Assets/Crate"), nullptr) << "a prefab is no palette";
  EXPECT_EQ(Resources::Load<GameObject>("Tests/Assets/dusk"), nullptr) << "an asset is no prefab";
}

TEST_F(ResourceAssetsTest, RegisteringAgainReplacesTheAssetForLaterLoads) {
  Palette* old = Resources::Load<Palette>("Tests/Assets/dusk");
  ASSERT_NE(old, nullptr);
  // This share keeps the first Palette alive past the replacement; the raw pointer old gives no
  // such hold and is not read again.
  std::shared_ptr<Palette> kept = old->shared_from_this();
  Resources::RegisterAsset<Palette>("Tests/Assets/dusk", [] {
    auto p = std::make_shared<Palette>("dusk2");
    p->colours = 7;
    return p;
  });
  Palette* now = Resources::Load<Palette>("Tests/Assets/dusk");
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->colours, 7);
  EXPECT_EQ(kept->colours, 5) << "whoever still holds the old one keeps it";
}

TEST_F(ResourceAssetsTest, LoadedAssetsGoWithTheEngineAndAreMadeAgainByTheNext) {
  // The shared pointer returned here dies at the end of the statement, so the check below passes
  // only because something else, the engine's own hold, keeps the Palette alive.
  std::weak_ptr<Palette> loaded = Resources::LoadShared<Palette>("Tests/Assets/dusk");
  ASSERT_FALSE(loaded.expired());
  // Called by hand to end one engine in mid-test. SetUp must follow, as gtest calls TearDown once
  // more at the end. The member builds belongs to the fixture object and counts across both.
  TearDown();
  EXPECT_TRUE(loaded.expired());
  SetUp();
  EXPECT_NE(Resources::Load<Palette>("Tests/Assets/dusk"), nullptr);
  EXPECT_EQ(builds, 2) << "one build for each engine";
}

}  // namespace
