/*
 * Drives the ad path from request to reward against the simulated ad network. A typical test boots
 * an SDK component, asks it or its ad manager for an ad, steps frames while the ad runs, and then
 * checks callbacks, broadcast events, log lines and the tracking outbox. The ad layer, preferences
 * and event centre are shared by the whole process, so the tests lean on the SdkTest fixture to
 * reset them. A test that needs other settings installs them before it boots.
 */
#include <gtest/gtest.h>

#include "SdkTest.h"
#include "battle/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "sdk/MaxSdk.h"
#include "sdk/SDK.h"
#include "sdk/ZAdMgrEx.h"
#include "sdk/ZDebugTips.h"
#include "sdk/ZStubAdImpl.h"
#include "sdk/ZTrackingMgrEx.h"

using namespace Zelk;
using AdjustSdk::Adjust;

namespace {

// The tracking events in the outbox as "name:pairs" by their configured tokens.
std::vector<std::string> OutboxEvents() {
  std::vector<std::string> out;
  for (const auto& line : Adjust::outbox()) {
    // One string holds the token and its pairs, such as "tok_analysis id=wheel name=RV_to_IV
    // type=0", so a single comparison covers them all. Each value is read as a string, and
    // nlohmann's get throws if it is of another kind.
    std::string text = line["event_token"].get<std::string>();
    for (const auto& [k, v] : line["callback_params"].items()) text += " " + k + "=" + v.get<std::string>();
    out.push_back(text);
  }
  return out;
}

// An object under the ad canvas, active or not.
engine::GameObject* AdObject(const char* path) {
  // Paths are relative to the MaxAds root, as in "Fullscreen/Close". The result is null both when
  // the root does not exist and when the path matches nothing.
  engine::GameObject* root = engine::GameObject::Find("MaxAds");
  if (!root) return nullptr;
  engine::Transform* t = root->transform()->Find(path);
  return t ? t->gameObject() : nullptr;
}

}  // namespace

// Adds the two steps the ad tests share: starting the SDK, with or without waiting for loaded ads,
// and sitting through an ad until it may be closed.
class AdServiceTest : public SdkTest {
 protected:
  // Pass false when the configuration keeps ads from loading, or when the test looks at the state
  // before they have. The check is an EXPECT because gtest's ASSERT macros only work in functions
  // that return void.
  SDK* Boot(bool waitForAds = true) {
    engine::GameObject* go = engine::GameObject::Create("SDK");
    SDK* sdk = go->AddComponent<SDK>();
    if (waitForAds) {
      EXPECT_TRUE(StepUntil(
          [] { return MaxSdk::IsRewardedAdReady("rv-unit") && MaxSdk::IsInterstitialReady("iv-unit"); }));
    }
    return sdk;
  }
  // Plays out the full-screen ad on screen: waits its countdown, then closes it.
  void WatchAndClose() {
    // An ad must already be on screen. A failed ASSERT ends this helper but not the test that
    // called it.
    ASSERT_TRUE(MaxSdk::showingAd().active);
    // The configuration sets 3 seconds for an interstitial and 5 for a rewarded video, both well
    // inside StepUntil's default limit of 30 seconds.
    ASSERT_TRUE(StepUntil([] { return MaxSdk::showingAd().elapsed >= MaxSdk::showingAd().duration; }));
    Step();
    ASSERT_TRUE(MaxSdk::CloseFullscreenAd());
    Step();
  }
};

TEST_F(AdServiceTest, StartsWithTheUserIdAndLoadsBothFullScreenUnits) {
  SDK* sdk = Boot();
  ASSERT_EQ(SDK::Instance(), sdk);
  EXPECT_TRUE(sdk->ADMgr()->IsInit);
  EXPECT_TRUE(MaxSdk::IsInitialized());
  // The network behaves as the configuration says.
  EXPECT_EQ(MaxSdk::simulation().rewardedSeconds, 5.0f);
  EXPECT_EQ(MaxSdk::simulation().loadSeconds, 0.5f);
  // The user id came from the attribution layer at once: no wait for the 10 s fallback.
  EXPECT_FALSE(Logged("WaitUntil running.... False"));
}

TEST_F(AdServiceTest, NoKeyOrTokenReachesTheLog) {
  Boot();
  // ConfigText puts both secrets into the configuration, so a layer that echoed its settings
  // during start-up or loading would be caught here.
  for (const auto& line : logLines) {
    EXPECT_EQ(line.find(kSdkKey), std::string::npos) << line;
    EXPECT_EQ(line.find(kAppToken), std::string::npos) << line;
  }
}

TEST_F(AdServiceTest, RewardArrivesOnceAsTheEventWhitchAdNamesAfterTheVideoIsWatched) {
  Boot();
  auto* gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  // Index 2 in the reward table stands for AdRespawn. AdFreeMoney, index 6, is counted as a
  // control: it must stay at zero.
  int respawns = 0;
  int others = 0;
  EventCenter::AddListener(EventTypeEnum::AdRespawn, CallBack<>([&] { ++respawns; }, &respawns));
  EventCenter::AddListener(EventTypeEnum::AdFreeMoney, CallBack<>([&] { ++others; }, &others));
  // A finger on the game when the ad comes up is let go: the game gets no input under the ad.
  engine::Input::System()->PointerDown(engine::Vector2(300, 300));
  // The press has to be visible to the game first; otherwise the later check that it was let go
  // would prove nothing.
  Step();
  ASSERT_TRUE(engine::Input::GetMouseButton(0));
  gm->ShowRewardAD(2);
  Step();
  EXPECT_FALSE(engine::Input::GetMouseButton(0));
  ASSERT_TRUE(MaxSdk::showingAd().active);
  EXPECT_TRUE(MaxSdk::showingAd().rewarded);
  // The game is held under the ad.
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(engine::AudioListener::pause());
  WatchAndClose();
  EXPECT_EQ(respawns, 1);
  EXPECT_EQ(others, 0);
  EXPECT_TRUE(Logged("获取广告奖励"));
  EXPECT_TRUE(Logged("播放完激励广告"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(engine::AudioListener::pause());
  // The close after the reward delivers nothing more.
  Step(120);
  EXPECT_EQ(respawns, 1);
}

TEST_F(AdServiceTest, ClosedEarlyVideoGivesNothingAndAnInterstitialCannotBeClosedEarly) {
  SDK* sdk = Boot();
  bool rewarded = false;
  sdk->ShowRV([&] { rewarded = true; }, "p");
  // Half a second into a five-second video, so the close comes long before the reward is due.
  Step(30);
  ASSERT_TRUE(MaxSdk::CloseFullscreenAd());
  // Ten seconds, twice the video's length, so a reward that was merely late would still be
  // noticed.
  Step(600);
  EXPECT_FALSE(rewarded);
  EXPECT_TRUE(Logged("(no reward)"));

  ASSERT_TRUE(StepUntil([] { return MaxSdk::IsInterstitialReady("iv-unit"); }));
  bool over = false;
  EXPECT_TRUE(sdk->ADMgr()->ShowInterstitial([&] { over = true; }, "level"));
  Step(30);
  // After half a second of its three the interstitial refuses to close and stays on screen. The
  // same call succeeds in WatchAndClose once the countdown is over.
  EXPECT_FALSE(MaxSdk::CloseFullscreenAd());
  EXPECT_TRUE(MaxSdk::showingAd().active);
  WatchAndClose();
  EXPECT_TRUE(over);
}

TEST_F(AdServiceTest, RewardTableBroadcastsOnlyTheTenRewardEvents) {
  const std::vector<std::pair<int, EventTypeEnum>> table = {
      {1, EventTypeEnum::AdDoubleLevelReward}, {2, EventTypeEnum::AdRespawn},
      {3, EventTypeEnum::AdRefreshTrophy},     {4, EventTypeEnum::AdFreeWeapon},
      {5, EventTypeEnum::AdOnlineRevenue},     {6, EventTypeEnum::AdFreeMoney},
      {7, EventTypeEnum::AdTryWeapon},         {8, EventTypeEnum::AdRookieWeapon},
      {9, EventTypeEnum::AdLuckyWheel},        {10, EventTypeEnum::RotateControl},
  };
  // A listener adds an entry the first time its event fires. After index n has been delivered the
  // map must therefore hold n entries: one after index 1, two after index 2. A stray event from
  // further down the table would make the count too high.
  std::map<EventTypeEnum, int> heard;
  for (const auto& [index, type] : table) {
    // The init capture gives each listener its own copy of the event type; C++17 does not let a
    // lambda capture a structured binding directly.
    EventCenter::AddListener(type, CallBack<>([&heard, t = type] { ++heard[t]; }, &heard));
  }
  // 0 and 11 lie just outside the range 1 to 10, and -1 is negative. None of them may broadcast a
  // listed event.
  for (int whitchAd : {0, 11, -1}) SDK::DeliverReward(whitchAd);
  EXPECT_TRUE(heard.empty());
  for (const auto& [index, type] : table) {
    SDK::DeliverReward(index);
    EXPECT_EQ(heard[type], 1) << index;
    EXPECT_EQ(heard.size(), static_cast<size_t>(index)) << "only " << index << "'s event";
  }
}

TEST_F(AdServiceTest, PassSwitchesPersistAndSkipTheAd) {
  struct Case {
    int stored;
    bool on;
  };
  // Only a stored 1 means on. 2 and -1 read as off, so the flag is not a plain non-zero test.
  for (const Case& c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
    engine::PlayerPrefs::SetInt(ZAdMgrEx::kIVPassKey, c.stored);
    EXPECT_EQ(ZAdMgrEx::IsIVPass(), c.on) << c.stored;
  }
  // Clears the last stored value, so the next check shows that a missing key reads as off.
  engine::PlayerPrefs::DeleteAll();
  EXPECT_FALSE(ZAdMgrEx::IsRVPass());
  ZAdMgrEx::SetIsIVPass(true);
  ZAdMgrEx::SetIsRVPass(true);
  // Kept in the preferences file: another run reads them back.
  engine::PlayerPrefs::Unload();
  EXPECT_TRUE(ZAdMgrEx::IsIVPass());
  EXPECT_TRUE(ZAdMgrEx::IsRVPass());

  SDK* sdk = Boot();
  // Counted after the boot because starting up may itself write to the outbox.
  const size_t eventsBefore = Adjust::outbox().size();
  int lucky = 0;
  EventCenter::AddListener(EventTypeEnum::AdLuckyWheel, CallBack<>([&] { ++lucky; }, &lucky));
  bool ivDone = false;
  EXPECT_TRUE(sdk->ADMgr()->ShowInterstitial([&] { ivDone = true; }, "level"));
  // No frame has passed since the call: with the pass on, the callback runs before
  // ShowInterstitial returns.
  EXPECT_TRUE(ivDone);
  bool rvDone = false;
  EXPECT_TRUE(sdk->ADMgr()->ShowRewarded([&] { rvDone = true; }, "shop"));
  EXPECT_TRUE(rvDone);
  auto* gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  gm->ShowRewardAD(9);
  EXPECT_EQ(lucky, 1);
  EXPECT_FALSE(MaxSdk::showingAd().active);
  EXPECT_EQ(Adjust::outbox().size(), eventsBefore) << "a pass sends no tracking event";
}

TEST_F(AdServiceTest, SecondInterstitialWithinTheCooldownRunsAtOnceAndSaysSo) {
  SDK* sdk = Boot();
  int done = 0;
  ASSERT_TRUE(sdk->ADMgr()->ShowInterstitial([&] { ++done; }, "first"));
  WatchAndClose();
  ASSERT_EQ(done, 1);
  EXPECT_TRUE(sdk->ADMgr()->isIVCD);
  EXPECT_EQ(sdk->ADMgr()->curTimes, 10);
  Step(125);  // a little over two seconds of real time
  // With the unit loaded again, only the cooldown can explain why the second request shows no ad.
  ASSERT_TRUE(StepUntil([] { return MaxSdk::IsInterstitialReady("iv-unit"); }));
  const int left = sdk->ADMgr()->curTimes;
  // About two of the ten seconds are gone, which leaves 8. The lower bound allows for time spent
  // waiting for the reload.
  EXPECT_GE(left, 6);
  EXPECT_LE(left, 8);
  logLines.clear();
  EXPECT_TRUE(sdk->ADMgr()->ShowInterstitial([&] { ++done; }, "second"));
  EXPECT_EQ(done, 2);
  EXPECT_FALSE(MaxSdk::showingAd().active);
  EXPECT_TRUE(Logged("插屏CD还剩下： " + std::to_string(left)));
  EXPECT_EQ(OutboxEvents().back(), "tok_analysis id=second name=IV_InCold type=1");
  // The cooldown ends after its ten seconds.
  ASSERT_TRUE(StepUntil([&] { return !sdk->ADMgr()->isIVCD; }, 11));
  EXPECT_TRUE(sdk->ADMgr()->ShowInterstitial([&] { ++done; }, "third"));
  // ShowInterstitial also returned true during the cooldown, so only this flag tells a shown ad
  // from a skipped one.
  EXPECT_TRUE(MaxSdk::showingAd().active);
}

TEST_F(AdServiceTest, NoRewardedFillFallsBackToOneInterstitialWhoseCloseRewards) {
  SDK* sdk = Boot();
  // Spend the rewarded video so the unit is not ready: show it, close it early.
  sdk->ShowRV([] {}, "spent");
  // No frame runs between this close and the request below, so the half-second reload cannot
  // finish in between.
  ASSERT_TRUE(MaxSdk::CloseFullscreenAd());
  ASSERT_FALSE(MaxSdk::IsRewardedAdReady("rv-unit"));
  const size_t before = Adjust::outbox().size();
  int rewards = 0;
  // The result is false although an ad appears: no rewarded video was shown. The callback is still
  // kept and runs when the interstitial closes.
  EXPECT_FALSE(sdk->ADMgr()->ShowRewarded([&] { ++rewards; }, "wheel"));
  ASSERT_TRUE(MaxSdk::showingAd().active);
  EXPECT_FALSE(MaxSdk::showingAd().rewarded) << "an interstitial in its place";
  auto events = OutboxEvents();
  ASSERT_EQ(events.size(), before + 3);
  // The RV_to_IV event comes twice, with type=0 when the replacement starts and type=1 after it
  // has closed.
  EXPECT_EQ(events[before], "tok_analysis id=wheel name=RV_to_IV type=0");
  EXPECT_EQ(events[before + 1], "tok_analysis id=wheel name=RV_NoFill type=0");
  EXPECT_EQ(events[before + 2], "tok_noads id=wheel type=1");
  WatchAndClose();
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(OutboxEvents().back(), "tok_analysis id=wheel name=RV_to_IV type=1");
}

TEST_F(AdServiceTest, NeitherAdReadyShowsTheNotReadyTipAndGivesNothing) {
  // The added key follows the "sim_fill_rate": 1 already in the section, so the test counts on the
  // later duplicate winning.
  UseConfig(ConfigText(R"(, "sim_fill_rate": 0)"));
  SDK* sdk = Boot(false);
  ASSERT_TRUE(StepUntil([&] { return sdk->ADMgr()->IsInit && MaxSdk::IsInitialized(); }));
  // One second is longer than the simulated half-second load, so the first attempts have had time
  // to come back empty.
  Step(60);
  int rewards = 0;
  EXPECT_FALSE(sdk->ADMgr()->ShowRewarded([&] { ++rewards; }, "shop"));
  EXPECT_FALSE(MaxSdk::showingAd().active);
  EXPECT_TRUE(Logged("ShowTip: Ad not ready (AdNotReady"));
  Step(600);
  EXPECT_EQ(rewards, 0);
}

TEST_F(AdServiceTest, RequestBeforeInitialisationIsRefusedWithoutCallback) {
  // No user id ever: the attribution layer is off.
  UseConfig(ConfigText("", "", false));
  SDK* sdk = Boot(false);
  ASSERT_FALSE(sdk->ADMgr()->IsInit);
  bool ran = false;
  EXPECT_FALSE(sdk->ADMgr()->ShowRewarded([&] { ran = true; }, "early"));
  EXPECT_FALSE(sdk->ADMgr()->ShowInterstitial([&] { ran = true; }, "early"));
  // A refused request drops its callback, so a caller has to look at the returned false and not
  // wait to be called.
  EXPECT_FALSE(ran);
  // A banner asked for now is remembered through the wait.
  sdk->ShowBanner();
  // The fallback initialises the ad manager after ten seconds without a user id.
  Advance(9.5);
  // 9.5 seconds is just short of the fallback and 10.5 just past it.
  EXPECT_FALSE(sdk->ADMgr()->IsInit);
  Advance(1.0);
  EXPECT_TRUE(sdk->ADMgr()->IsInit);
  EXPECT_TRUE(StepUntil([] { return MaxSdk::IsRewardedAdReady("rv-unit"); }));
  EXPECT_TRUE(MaxSdk::IsBannerShowing());
}

TEST_F(AdServiceTest, BannerAskedForBeforeStartUpAppearsOnceItsUnitIsReady) {
  SDK* sdk = Boot(false);
  ASSERT_FALSE(MaxSdk::IsInitialized());
  sdk->ShowBanner();
  EXPECT_FALSE(MaxSdk::IsBannerShowing());
  // Five seconds leaves ample room for 0.1 seconds of initialisation and 0.5 of loading.
  ASSERT_TRUE(StepUntil([] { return MaxSdk::IsBannerShowing(); }, 5));
  Step();
  engine::GameObject* banner = AdObject("Banner");
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->activeInHierarchy());
  sdk->HideBanner();
  Step();
  EXPECT_FALSE(banner->activeInHierarchy());
  sdk->ShowMRec();
  Step();
  EXPECT_TRUE(AdObject("MRec")->activeInHierarchy());
  sdk->CloseMRec();
  Step();
  EXPECT_FALSE(AdObject("MRec")->activeInHierarchy());
}

TEST_F(AdServiceTest, FullScreenAdIsAPanelTheCloseButtonEnds) {
  // The click below goes through EventSystem::current(), so one has to exist.
  engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  SDK* sdk = Boot();
  bool rewarded = false;
  sdk->ShowRV([&] { rewarded = true; }, "p");
  Step();
  engine::GameObject* close = AdObject("Fullscreen/Close");
  ASSERT_NE(close, nullptr);
  ASSERT_TRUE(StepUntil([] { return MaxSdk::showingAd().rewardGiven; }));
  std::string error;
  ASSERT_TRUE(engine::EventSystem::current()->ClickObject(close, &error)) << error;
  Step(3);
  EXPECT_FALSE(MaxSdk::showingAd().active);
  // activeSelf shows that the panel itself was switched off, not merely one of its parents.
  EXPECT_FALSE(AdObject("Fullscreen")->activeSelf());
  EXPECT_TRUE(rewarded);
}

TEST_F(AdServiceTest, DeveloperSwitchesFlipThePassFlagsAndShowTheirValue) {
  Boot();
  auto entry = [](const std::string& label) -> ZDebug::DebugMenu* {
    for (auto& e : ZDebug::MenuList) {
      // Compares the bare text; Label and Press return it with the current value appended. The
      // pointer refers into MenuList, so it holds only while that list is not rebuilt.
      if (e.Text == label) return &e;
    }
    return nullptr;
  };
  ZDebug::DebugMenu* iv = entry("插屏免广告");
  ASSERT_NE(iv, nullptr);
  ASSERT_NE(entry("激励免广告"), nullptr);
  ASSERT_NE(entry("广告测试切换"), nullptr);
  EXPECT_EQ(ZDebug::Label(*iv), "插屏免广告:False");
  EXPECT_EQ(ZDebug::Press(*iv), "插屏免广告:True");
  EXPECT_TRUE(ZAdMgrEx::IsIVPass());
  EXPECT_FALSE(ZAdMgrEx::IsRVPass());
  EXPECT_EQ(ZDebug::Press(*iv), "插屏免广告:False");
  EXPECT_FALSE(ZAdMgrEx::IsIVPass());
  logLines.clear();
  ZDebug::Press(*entry("广告测试切换"));
  EXPECT_TRUE(Logged("MaxSdk debugger"));
}

TEST_F(AdServiceTest, NewTipReplacesTheOldOneAndRestartsItsTimer) {
  Boot(false);
  engine::GameObject* manager = engine::GameObject::Find("TipsManager");
  ASSERT_NE(manager, nullptr);
  auto* tips = manager->GetComponent<ZDebugTips>();
  ASSERT_NE(tips, nullptr);
  ASSERT_NE(tips->cgTips.Get(), nullptr);
  EXPECT_EQ(tips->cgTips.Get()->alpha, 0.0f);
  ZDebug::ShowTip("first");
  EXPECT_EQ(tips->cgTips.Get()->alpha, 1.0f);
  Advance(1.0);
  ZDebug::ShowTip("second");
  EXPECT_EQ(tips->tipText.Get()->text(), "second");
  // The first tip would now be 2.5 seconds old and the second is 1.5. At 2.1 seconds the second
  // has gone, so without a restart the tip would already have vanished here.
  Advance(1.5);
  EXPECT_TRUE(tips->isShow) << "the timer restarted with the second tip";
  Advance(0.6);
  EXPECT_FALSE(tips->isShow);
  EXPECT_EQ(tips->cgTips.Get()->alpha, 0.0f);
}

TEST(MaxSimulationTest, SettingsOutsideTheirRangeOrOfTheWrongKindKeepTheDefault) {
  // Expected values come from a default-constructed Simulation, so changing a default does not
  // break the test.
  const MaxSdk::Simulation defaults;
  struct Case {
    const char* json;
    float fillRate;
    float rewardedSeconds;
  };
  // The cases are two accepted values, two outside their range, two of the wrong kind, and a
  // document that is not an object at all.
  for (const Case& c : {Case{R"({"sim_fill_rate": 0.25, "sim_rewarded_seconds": 30})", 0.25f, 30.0f},
                        Case{R"({"sim_fill_rate": 1.5, "sim_rewarded_seconds": -1})", defaults.fillRate,
                             defaults.rewardedSeconds},
                        Case{R"({"sim_fill_rate": "all", "sim_rewarded_seconds": null})", defaults.fillRate,
                             defaults.rewardedSeconds},
                        Case{R"([1, 2])", defaults.fillRate, defaults.rewardedSeconds}}) {
    const MaxSdk::Simulation sim = MaxSdk::SimulationFromJson(nlohmann::json::parse(c.json));
    EXPECT_EQ(sim.fillRate, c.fillRate) << c.json;
    EXPECT_EQ(sim.rewardedSeconds, c.rewardedSeconds) << c.json;
  }
}

TEST_F(AdServiceTest, SettingChoosesTheSimulationWithoutANetwork) {
  UseConfig(ConfigText(R"(, "use_stub_ads": true)"));
  SDK* sdk = Boot(false);
  // True without a single frame stepped: the stub does not wait for ads to load.
  ASSERT_TRUE(sdk->ADMgr()->IsInit);
  EXPECT_NE(dynamic_cast<ZStubAdImpl*>(sdk->ADMgr()->_adMgr.get()), nullptr);
  EXPECT_FALSE(MaxSdk::IsInitialized()) << "the mediation layer is not started";
  Advance(1.1);
  EXPECT_TRUE(Logged("ZStubAdImpl userID:"));
}
