/*
 * Checks how deep links travel from the platform plugin through the DeepLink component into the
 * saved data and the tracking outbox. A link delivered before the component exists must still
 * arrive, and a repeated or empty one must not be reported again.
 */
#include <gtest/gtest.h>

#include "SdkTest.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DeepLinkPlugin.h"
#include "profile/SaveData.h"
#include "sdk/Adjust.h"
#include "sdk/DeepLink.h"
#include "sdk/SDK.h"

using namespace Zelk;
using AdjustSdk::Adjust;

class DeepLinkTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    // The plugin and the save data outlive a test, so both are reset before and after it.
    engine::DeepLinkPlugin::Reset();
    SaveData::ResetInstance();
  }
  void TearDown() override {
    engine::DeepLinkPlugin::Reset();
    SaveData::ResetInstance();
    SdkTest::TearDown();
  }
  [[nodiscard]] static std::vector<std::string> Links() {
    std::vector<std::string> links;
    for (const auto& e : Adjust::outbox()) {
      // Start-up may send other events, so only those with the deep link token count.
      if (e["event_token"] == "tok_deeplink") links.push_back(e["callback_params"]["link"]);
    }
    return links;
  }
};

TEST_F(DeepLinkTest, LinksAtStartAndWhileRunningAreReportedOnceEach) {
  engine::DeepLinkPlugin::Deliver("tarnwick://start");
  engine::GameObject::Create("SDK")->AddComponent<SDK>();
  engine::GameObject::Create("DeepLink")->AddComponent<DeepLink>();
  Step(3);
  EXPECT_EQ(engine::DeepLinkPlugin::receiverName(), "DeepLink");
  EXPECT_EQ(Links(), std::vector<std::string>{"tarnwick://start"});
  EXPECT_EQ(SaveData::Instance().DeepLinkUri, "tarnwick://start");
  engine::DeepLinkPlugin::Deliver("tarnwick://start");
  engine::DeepLinkPlugin::Deliver("");
  engine::DeepLinkPlugin::Deliver("tarnwick://later");
  Step(3);
  EXPECT_EQ(Links(), (std::vector<std::string>{"tarnwick://start", "tarnwick://later"}));
  EXPECT_EQ(SaveData::Instance().DeepLinkUri, "tarnwick://later");
  // All four deliveries are logged, including the repeated and the empty one that produced no
  // event.
  EXPECT_EQ(CountLogged("收到DeepLink回调"), 4);
}
