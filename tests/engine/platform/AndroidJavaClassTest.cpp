/*
 * Exercises the bridge to Java-style classes, and the deep-link plugin reached through it, in a
 * scene stepped frame by frame. A link handed to the plugin waits until "start" has named a
 * receiving object and a frame runs, then arrives there as a "ReceiveURI" message. Plugin state
 * and registrations are static and outlive a scene, so the fixture clears them around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/platform/AndroidJavaClass.h"
#include "engine/platform/DeepLinkPlugin.h"
#include "support/SceneTest.h"

using namespace engine;

namespace {

class LinkReceiver final : public MonoBehaviour {
 public:
  void Awake() override {
    RegisterMessageHandler("ReceiveURI", [this](const std::string& uri) {
      links.push_back(uri);
      threads.push_back(std::this_thread::get_id());
    });
  }
  std::vector<std::string> links;
  // Filled in step with links: threads[i] is the thread that handled links[i].
  std::vector<std::thread::id> threads;
};

class BridgeTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // Reset on both sides, so neither a receiver name nor a waiting link crosses from one test to
    // the next.
    DeepLinkPlugin::Reset();
  }
  void TearDown() override {
    DeepLinkPlugin::Reset();
    AndroidJavaClass::UnregisterPlugin("com.example.Echo");
    SceneTest::TearDown();
  }
};

}  // namespace

TEST_F(BridgeTest, DeepLinksReachTheObjectNamedAtStart) {
  auto* receiver = GameObject::Create("DeepLink")->AddComponent<LinkReceiver>();
  DeepLinkPlugin::Deliver("tarnwick://early");  // the command line, before the receiver started
  Step();
  EXPECT_TRUE(receiver->links.empty());

  AndroidJavaClass plugin(DeepLinkPlugin::kClassName);
  EXPECT_TRUE(plugin.exists());
  EXPECT_EQ(plugin.CallStatic("start", "DeepLink"), "");
  EXPECT_EQ(DeepLinkPlugin::receiverName(), "DeepLink");
  EXPECT_TRUE(receiver->links.empty());  // delivered in a frame, not inside the call
  Step();
  EXPECT_EQ(receiver->links, std::vector<std::string>{"tarnwick://early"});

  // From another thread (the automation reader): still handled on the main thread.
  std::thread([] { DeepLinkPlugin::Deliver("tarnwick://level?id=7&src=a%20b"); }).join();
  Step();
  // ASSERT stops the test here, because the checks below index element 1.
  ASSERT_EQ(receiver->links.size(), 2u);
  EXPECT_EQ(receiver->links[1], "tarnwick://level?id=7&src=a%20b");
  EXPECT_EQ(receiver->threads[1], std::this_thread::get_id());
}

TEST_F(BridgeTest, MissingReceiverIsLogged) {
  AndroidJavaClass(DeepLinkPlugin::kClassName).CallStatic("start", "Nobody");
  DeepLinkPlugin::Deliver("tarnwick://x");
  Step();
  EXPECT_TRUE(Logged("Nobody"));
}

TEST_F(BridgeTest, UnknownClassesAndMethodsAnswerEmpty) {
  EXPECT_EQ(AndroidJavaClass("com.example.Missing").CallStatic("anything", "a"), "");
  EXPECT_TRUE(Logged("com.example.Missing"));
  // Emptied so the counts below start from zero: the unknown method makes one, the bare "start"
  // two.
  errorLines.clear();
  EXPECT_EQ(AndroidJavaClass(DeepLinkPlugin::kClassName).CallStatic("stop"), "");
  EXPECT_EQ(errorLines.size(), 1u);
  EXPECT_EQ(DeepLinkPlugin::receiverName(), "");  // "start" with no argument is not "start"
  EXPECT_EQ(AndroidJavaClass(DeepLinkPlugin::kClassName).CallStatic("start"), "");
  EXPECT_EQ(errorLines.size(), 2u);
}

TEST_F(BridgeTest, PluginsReceiveTheirArgumentsAsText) {
  AndroidJavaClass::RegisterPlugin(
      "com.example.Echo",
      [](const std::string& method, const std::vector<std::string>& args) -> std::optional<std::string> {
        // CallStatic answers "" both for nullopt and for an empty result; only nullopt, meaning an
        // unknown method, also logs an error. That is why errorLines is checked after each kind of
        // call.
        if (method != "join") return std::nullopt;
        std::string out;
        for (const auto& a : args) out += "[" + a + "]";
        return out;
      });
  AndroidJavaClass echo("com.example.Echo");
  EXPECT_EQ(echo.CallStatic("join", "a", std::string("b c"), 5, true), "[a][b c][5][true]");
  EXPECT_EQ(echo.CallStatic("join"), "");
  EXPECT_TRUE(errorLines.empty());
  EXPECT_EQ(echo.CallStatic("other", "x"), "");
  EXPECT_EQ(errorLines.size(), 1u);
}
