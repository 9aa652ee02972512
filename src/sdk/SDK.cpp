/*
 * Gives the game one entry point to ads and tracking. Awake stores the object in a static handle,
 * starts the framework and adds two test buttons to the developer menu; OnDestroy empties the
 * handle again. The show, hide and log calls pass to the ad or event manager and do nothing while
 * that manager is null. ShowRV without arguments ends in DeliverReward, which turns a number into
 * an event-centre broadcast.
 */
#include "sdk/SDK.h"

#include "battle/EventCenter.h"
#include "battle/GameManager.h"
#include "engine/core/FindObjects.h"
#include "sdk/ZAdMgrEx.h"
#include "sdk/ZAttributionMgr.h"
#include "sdk/ZDebug.h"
#include "sdk/ZTrackingMgrEx.h"

namespace Zelk {

engine::Handle<SDK>& SDK::InstanceHandle() {
  static engine::Handle<SDK> instance;
  return instance;
}

SDK* SDK::Instance() { return InstanceHandle().Get(); }

void SDK::Awake() {
  // Set before InitSdk, so code that runs during start-up can already reach the facade through
  // Instance().
  InstanceHandle() = this;
  InitSdk(ZSdkBuilder{});
  // Developer entries of test devices: play each kind of full-screen ad on demand (the rewarded
  // one for the reward the battle controller's WhitchAd names), to check the ads in a build.
  engine::Handle<SDK> self(this);
  ZDebug::RegistDebugMenu({
      ZDebug::DebugMenu{"激励视频测试",
                        {},
                        ZDebug::DebugMenuType::Button,
                        [self](ZDebug::DebugMenu&) {
                          // The entry holds a handle, not a raw pointer, so a press after the
                          // object is gone does nothing.
                          if (SDK* sdk = self.Get()) sdk->ShowRV();
                        },
                        "rv_test"},
      ZDebug::DebugMenu{"插屏测试",
                        {},
                        ZDebug::DebugMenuType::Button,
                        [self](ZDebug::DebugMenu&) {
                          if (SDK* sdk = self.Get()) sdk->ShowIV("测试");
                        },
                        "iv_test"},
  });
}

void SDK::OnDestroy() {
  // A newer SDK may have taken the handle in its own Awake; the check keeps the old one from
  // emptying it.
  if (InstanceHandle().Get() == this) InstanceHandle() = {};
}

void SDK::DeliverReward(int whitchAd) {
  // The position in this table is the meaning of the number: 1 gives index 0, AdDoubleLevelReward,
  // and 10 gives index 9, RotateControl. Reordering the entries would hand out the wrong rewards.
  static const EventTypeEnum kRewards[] = {
      EventTypeEnum::AdDoubleLevelReward, EventTypeEnum::AdRespawn,       EventTypeEnum::AdRefreshTrophy,
      EventTypeEnum::AdFreeWeapon,        EventTypeEnum::AdOnlineRevenue, EventTypeEnum::AdFreeMoney,
      EventTypeEnum::AdTryWeapon,         EventTypeEnum::AdRookieWeapon,  EventTypeEnum::AdLuckyWheel,
      EventTypeEnum::RotateControl,
  };
  if (whitchAd < 1 || whitchAd > static_cast<int>(std::size(kRewards))) return;
  EventCenter::Broadcast(kRewards[whitchAd - 1]);
}

void SDK::ShowRV() {
  if (!ADMgr()) return;
  ADMgr()->ShowRewarded(
      [] {
        ZDebug::Log("获取广告奖励");
        // The value is read when the reward comes: the last screen to ask decides.
        const GameManager* gm = engine::FindObjectOfType<GameManager>(true);
        // Without a battle controller the number is 0, which DeliverReward ignores.
        DeliverReward(gm ? gm->WhitchAd : 0);
        ZDebug::LogError("播放完激励广告");
      },
      "RV");
}

void SDK::ShowRV(det detegate, const std::string& tex) {
  if (ADMgr()) ADMgr()->ShowRewarded(std::move(detegate), tex);
}

void SDK::ShowIV(const std::string& tex) {
  if (ADMgr()) ADMgr()->ShowInterstitial([] { ZDebug::LogError("播放完激励广告"); }, tex);
}

void SDK::ShowBanner() {
  if (ADMgr()) ADMgr()->ShowBanner();
}

void SDK::HideBanner() {
  if (ADMgr()) ADMgr()->HideBanner();
}

void SDK::ShowMRec() {
  if (ADMgr()) ADMgr()->ShowMRec();
}

void SDK::CloseMRec() {
  if (ADMgr()) ADMgr()->HideMRec();
}

void SDK::LOG(const std::string& type, const ZTrackPairs& pairs) {
  if (EventMgr()) EventMgr()->TrackEvent(type, pairs);
}

}  // namespace Zelk
