/*
 * Checks the layer between the game and an ad platform: loading with delayed retries, showing with
 * a tag, and the callbacks that follow. A hand-driven implementation counts the requests while the
 * tests feed in platform events themselves, and a recorder notes what reaches the listener. Loads,
 * shows and tags are kept by ad unit. Further tests cover the manager's handling of refused and
 * failed ads, the failure rate of the stub, and the choice of language for error texts.
 */
#include <gtest/gtest.h>

#include <map>

#include "SdkTest.h"
#include "engine/core/GameObject.h"
#include "engine/random/Random.h"
#include "sdk/ZAdImpl.h"
#include "sdk/ZAdMgr.h"
#include "sdk/ZStubAdImpl.h"

using namespace Zelk;

namespace {

// An implementation whose loads and shows the test answers by hand.
class HandImpl final : public ZAdImpl {
 public:
  using ZAdImpl::ZAdImpl;
  void LoadAdImpl(ZAdType, const std::string& unit) override { ++loads[unit]; }
  // A unit the test never mentioned is created as false by the map access, so it counts as not
  // loaded.
  bool IsAdLoadedImpl(ZAdType, const std::string& unit) override { return loaded[unit]; }
  void HideAdImpl(ZAdType, const std::string&) override {}
  void ShowAdImpl(ZAdType, const std::string& unit) override { ++shows[unit]; }
  void EnableDebug() override {}
  std::map<std::string, int> loads;
  std::map<std::string, int> shows;
  std::map<std::string, bool> loaded;
};

// Records what reaches the listener, as "call type unit tag".
class Recorder final : public IAdPlatformListener {
 public:
  void onInit() override { calls.push_back("init"); }
  void onAdLoaded(ZAdType t, const std::string& u) override { Add("loaded", t, u, ""); }
  // The error text is dropped here and in the failed show, so expected lines do not depend on its
  // wording.
  void AdLoadedFail(ZAdType t, const std::string& u, const std::string&) override {
    Add("loadFail", t, u, "");
  }
  void onAdNotReady(ZAdType t, const std::string& u, const std::string& tag) override {
    Add("notReady", t, u, tag);
  }
  void onAdStart(ZAdType t, const std::string& u, const std::string& tag) override {
    Add("start", t, u, tag);
  }
  void onAdShowFailed(ZAdType t, const std::string& u, const std::string& tag, const std::string&) override {
    Add("showFailed", t, u, tag);
  }
  void onAdClosed(ZAdType t, const std::string& u, const std::string& tag) override {
    Add("closed", t, u, tag);
  }
  void onAdRewarded(ZAdType t, const std::string& u, const std::string& tag) override {
    Add("rewarded", t, u, tag);
  }
  std::vector<std::string> calls;

 private:
  // The tag is always preceded by a space, so a call without one ends in a blank, as in "closed
  // Rewarded rv ".
  void Add(const char* what, ZAdType t, const std::string& u, const std::string& tag) {
    calls.push_back(std::string(what) + " " + ZAdTypeName(t) + " " + u + " " + tag);
  }
};

class AdImplTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    host = engine::GameObject::Create("Host")->AddComponent<engine::MonoBehaviour>();
    impl = std::make_unique<HandImpl>(host);
    // Default units let the tests ask by ad type alone; the counters are then read under these
    // names.
    impl->_DefaultAdUnitId[ZAdType::Rewarded] = "rv";
    impl->_DefaultAdUnitId[ZAdType::Interstitial] = "iv";
    impl->SetListener(&recorder);
  }
  void TearDown() override {
    // Released before the base teardown, because the implementation was built with a pointer to
    // the host component.
    impl.reset();
    SdkTest::TearDown();
  }
  engine::MonoBehaviour* host = nullptr;
  std::unique_ptr<HandImpl> impl;
  Recorder recorder;
};

}  // namespace

TEST_F(AdImplTest, FailedLoadRetriesAfterTenSecondsAndASecondFailureStartsNoSecondRetry) {
  ASSERT_TRUE(impl->LoadAd(ZAdType::Rewarded));
  EXPECT_EQ(impl->loads["rv"], 1);
  EXPECT_FALSE(impl->LoadAd(ZAdType::Rewarded)) << "a load is outstanding";
  impl->OnAdPlatformEvent(ZAdType::Rewarded, ZAdEvent::AdLoadedFail, "rv", "no fill");
  EXPECT_FALSE(impl->isAdLoading["rv"]);
  ASSERT_EQ(impl->isAdRequestingDelayed.count("rv"), 1u);
  // A second failure report while the retry waits: still one retry.
  impl->OnAdPlatformEvent(ZAdType::Rewarded, ZAdEvent::AdLoadedFail, "rv", "no fill");
  // 9.8 and then 0.4 seconds enclose the ten-second mark: nothing yet at 9.8, loaded at 10.2.
  Advance(9.8);
  EXPECT_EQ(impl->loads["rv"], 1);
  Advance(0.4);
  EXPECT_EQ(impl->loads["rv"], 2);
  // Time enough for a second retry to fire, had the second failure queued one.
  Advance(20);
  EXPECT_EQ(impl->loads["rv"], 2);
  EXPECT_EQ(impl->isAdRequestingDelayed.count("rv"), 0u);
}

TEST_F(AdImplTest, ImmediateLoadReplacesAWaitingRetry) {
  // The failure report alone queues a retry; no load was requested before it, so the count is
  // still 0.
  impl->OnAdPlatformEvent(ZAdType::Interstitial, ZAdEvent::AdLoadedFail, "iv", "");
  ASSERT_EQ(impl->isAdRequestingDelayed.count("iv"), 1u);
  EXPECT_EQ(impl->loads["iv"], 0);
  ASSERT_TRUE(impl->LoadAd(ZAdType::Interstitial));
  EXPECT_EQ(impl->isAdRequestingDelayed.count("iv"), 0u);
  // Passes the moment at which the replaced retry would have fired, which would make the count 2.
  Advance(12);
  EXPECT_EQ(impl->loads["iv"], 1) << "the stopped retry does not load again";
}

TEST_F(AdImplTest, ShowWhilePlayingIsRefusedAndTheTagTravelsUntilTheReward) {
  impl->loaded["rv"] = true;
  ASSERT_TRUE(impl->ShowAd(ZAdType::Rewarded, "RV"));
  // From this event on the unit counts as playing, and the next show request is turned down.
  impl->OnAdPlatformEvent(ZAdType::Rewarded, ZAdEvent::AdStart, "rv", "");
  EXPECT_FALSE(impl->ShowAd(ZAdType::Rewarded, "RIV"));
  EXPECT_EQ(impl->shows["rv"], 1);
  EXPECT_EQ(impl->_userData["rv"], "RV") << "the refused request changed nothing";
  impl->OnAdPlatformEvent(ZAdType::Rewarded, ZAdEvent::AdReward, "rv", "");
  // The video is used up, so the unit is marked as not loaded before the close, which is expected
  // to request a new one.
  impl->loaded["rv"] = false;
  impl->OnAdPlatformEvent(ZAdType::Rewarded, ZAdEvent::AdClose, "rv", "");
  // The platform events carry no tag themselves; it is filled in from the stored request and is
  // gone once the reward has been reported.
  const std::vector<std::string> expected = {"start Rewarded rv RV", "rewarded Rewarded rv RV",
                                             "closed Rewarded rv "};
  EXPECT_EQ(recorder.calls, expected) << "a close after the reward carries no tag";
  EXPECT_FALSE(impl->isAdPlaying["rv"]);
  EXPECT_EQ(impl->loads["rv"], 1) << "a close reloads at once";
  EXPECT_TRUE(Logged("OnAdPlatformEvent: adType:Rewarded, adEvent:AdReward, adUnitId:rv, adUserId:RV"));
}

TEST_F(AdImplTest, NotReadyIsReportedAtOnceAndRoutedByTag) {
  ZAdMgr mgr;
  auto owned = std::make_unique<HandImpl>(host);
  // The manager takes ownership in SetImpl, so this plain pointer is kept to drive the
  // implementation afterwards. It is valid while the manager holds it.
  HandImpl* hand = owned.get();
  owned->_DefaultAdUnitId[ZAdType::Interstitial] = "iv";
  owned->_DefaultAdUnitId[ZAdType::Rewarded] = "rv";
  mgr.SetImpl(std::move(owned));
  bool iv = false;
  // Refused, yet the callback runs, unlike the two rewarded requests below, whose callback would
  // amount to a reward.
  EXPECT_FALSE(mgr.ShowInterstitial([&] { iv = true; }));
  EXPECT_TRUE(iv) << "an interstitial that is not ready lets the caller go on";
  bool rv = false;
  EXPECT_FALSE(mgr.ShowRewarded([&] { rv = true; }));
  EXPECT_FALSE(mgr.rvCallBack) << "a refused rewarded request stores nothing";
  EXPECT_FALSE(mgr.ShowRIV([&] { rv = true; }));
  EXPECT_TRUE(Logged("ShowTip: Ad not ready (AdNotReady"));
  EXPECT_FALSE(rv);

  // A failed substitute gives no reward; both callbacks go.
  hand->loaded["iv"] = true;
  ASSERT_TRUE(mgr.ShowRIV([&] { rv = true; }));
  // Set by hand so that both callbacks are filled when the failure arrives and the clearing of
  // each can be seen.
  mgr.ivCallBack = [] {};
  hand->OnAdPlatformEvent(ZAdType::Interstitial, ZAdEvent::AdShowFailed, "iv", "boom");
  EXPECT_FALSE(rv);
  EXPECT_FALSE(mgr.rvCallBack);
  EXPECT_FALSE(mgr.ivCallBack);
  EXPECT_TRUE(Logged("Ad show fail (AdShowFail boom)"));
}

TEST_F(AdImplTest, StubFailsAboutOneShowAndOneRewardInFive) {
  // A fixed seed keeps the counts the same from run to run, so the bounds below cannot fail by
  // chance.
  engine::Random::InitState(7);
  ZStubAdImpl stub(host, "u1");
  Recorder rec;
  stub.SetListener(&rec);
  Advance(1.1);
  ASSERT_FALSE(rec.calls.empty());
  EXPECT_EQ(rec.calls.front(), "init");
  int failedShows = 0;
  int rewards = 0;
  int finished = 0;
  for (int i = 0; i < 200; ++i) {
    rec.calls.clear();
    stub.ShowAdImpl(ZAdType::Rewarded, "RVDefault");
    // Long enough for a show to reach its end, so no result spills over into the next round.
    Advance(3.1);
    for (const auto& c : rec.calls) {
      // Searching backwards from position 0 tests for a prefix, and the comparison adds 1 or 0.
      failedShows += c.rfind("showFailed", 0) == 0;
      rewards += c.rfind("rewarded", 0) == 0;
      finished += c.rfind("closed", 0) == 0;
    }
  }
  // 21 of 100 draws fail: expect about 42 of 200 shows and 21% of finished videos.
  EXPECT_GT(failedShows, 20);
  EXPECT_LT(failedShows, 70);
  // A show either fails or closes, never both and never neither.
  EXPECT_EQ(finished, 200 - failedShows);
  // With 42 failed shows, 158 finish and about 33 of them go without a reward, well inside the
  // limits of 15 and 52.
  EXPECT_GT(finished - rewards, finished / 10);
  EXPECT_LT(finished - rewards, finished / 3);
  EXPECT_TRUE(Logged("很抱歉, 本次视频没有获得奖励"));
  EXPECT_TRUE(Logged("Rewarded 播放失败"));
}

TEST(ZErrorTextTest, TableFollowsTheSystemLanguage) {
  struct Case {
    const char* lang;
    const char* notReady;
  };
  const char* saved = getenv("LC_ALL");
  // Copied because the text behind the getenv pointer may change with setenv; afterwards the
  // pointer serves just to tell whether the variable existed.
  const std::string keep = saved ? saved : "";
  // German has no table of its own and falls back to English.
  for (const Case& c : {Case{"zh_CN.UTF-8", "广告没有准备好"}, Case{"en_US.UTF-8", "Ad not ready"},
                        Case{"de_DE.UTF-8", "Ad not ready"}}) {
    setenv("LC_ALL", c.lang, 1);
    // The chosen table is remembered, so it has to be dropped after the variable changes, or the
    // first language would stay for the later cases.
    ZError::ResetTextChoice();
    const std::string text = ZError::From(ZErrorCode::AdNotReady).AddExtra("a", 1).GetText();
    EXPECT_EQ(text.rfind(std::string(c.notReady) + " (AdNotReady a 1)", 0), 0u) << c.lang << ": " << text;
    // Stub has no message of its own.
    const std::string stub = ZError::From(ZErrorCode::Stub).GetText();
    EXPECT_NE(stub.find(ZError::Text().at(ZErrorCode::Unknown)), std::string::npos);
  }
  // An unset variable and an empty one are different things, so the former state is restored by
  // unsetting where there was none.
  if (saved) {
    setenv("LC_ALL", keep.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
  // Once more after restoring, so later tests choose by the real environment and not by the last
  // case.
  ZError::ResetTextChoice();
}
