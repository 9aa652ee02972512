#pragma once
#include <functional>
#include <string>

#include "engine/routine/Coroutine.h"
#include "engine/routine/Routine.h"
#include "sdk/ZAdMgr.h"

namespace Zelk {

// The ad manager the game uses: persistent pass switches, the interstitial cooldown, the
// fallback from a rewarded video to an interstitial, and the ad-analysis events.
class ZAdMgrEx final : public ZAdMgr {
 public:
  static constexpr const char* kIVPassKey = "ZSDKAd_IsIVPass";
  static constexpr const char* kRVPassKey = "ZSDKAd_IsRVPass";

  ~ZAdMgrEx() override;

  // ZAdMgr::Init, then the developer switches of the two pass flags.
  void Init(ZSDKBehaviour* behaviour, const std::string& userID) override;

  // `des` is the placement. True when the caller may go on as if the ad was seen.
  bool ShowInterstitial(Action ivCallBack, const std::string& des);
  bool ShowRewarded(Action rvCallBack, const std::string& des);

  // With a pass flag on, that kind of ad is never shown and its callback runs at once. Kept in
  // the preferences as 1 (on) or anything else (off).
  [[nodiscard]] static bool IsIVPass();
  static void SetIsIVPass(bool on);
  [[nodiscard]] static bool IsRVPass();
  static void SetIsRVPass(bool on);

  void StartIVCD();

  // Something shown in place of an interstitial the network has no fill for (the in-house
  // promotion panel): it gets the placement and the caller's callback, to run when it closes,
  // and says whether it showed. Null removes it.
  using NoFillStandIn = std::function<bool(const std::string& des, Action ivCallBack)>;
  static void SetNoFillStandIn(NoFillStandIn standIn);

  void ReflectFields(engine::Reflector& r, const std::string& prefix) override;

  int curTimes = 0;
  bool isIVCD = false;

 private:
  static engine::Routine IVCDDown(ZAdMgrEx* self);
  static NoFillStandIn& NoFillStandInSlot();
  void TrackAnalysis(int state, const std::string& des, bool watched);
  void TrackAd(bool isRv, bool isOk, const std::string& des);
  engine::Coroutine cooldown_;
};

}  // namespace Zelk
