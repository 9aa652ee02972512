#include "sdk/ZAdMgrEx.h"

#include "engine/core/Reflect.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/routine/Waits.h"
#include "sdk/ZDebug.h"
#include "sdk/ZSDKBehaviour.h"
#include "sdk/ZTrackingMgrEx.h"
#include "services/ConfigManager.h"

namespace Zelk {

using AdState = ZTrackingMgrEx::AdState;

ZAdMgrEx::~ZAdMgrEx() {
  // The cooldown routine points at this manager.
  if (ZSDKBehaviour* b = _behaviour.Get(); b && cooldown_) b->StopCoroutine(cooldown_);
}

bool ZAdMgrEx::IsIVPass() { return engine::PlayerPrefs::GetInt(kIVPassKey, 0) == 1; }
void ZAdMgrEx::SetIsIVPass(bool on) {
  engine::PlayerPrefs::SetInt(kIVPassKey, on ? 1 : 0);
  engine::PlayerPrefs::Save();
}
bool ZAdMgrEx::IsRVPass() { return engine::PlayerPrefs::GetInt(kRVPassKey, 0) == 1; }
void ZAdMgrEx::SetIsRVPass(bool on) {
  engine::PlayerPrefs::SetInt(kRVPassKey, on ? 1 : 0);
  engine::PlayerPrefs::Save();
}

void ZAdMgrEx::Init(ZSDKBehaviour* behaviour, const std::string& userID) {
  ZAdMgr::Init(behaviour, userID);
  ZDebug::RegistDebugMenu({
      ZDebug::DebugMenu{"插屏免广告", IsIVPass(), ZDebug::DebugMenuType::Switch,
                        [](ZDebug::DebugMenu& e) {
                          // Press flips Value before it calls this handler, so the value read here
                          // is the new one. The pointer form of any_cast gives null when Value
                          // holds no bool, and that is stored as off.
                          const bool* on = std::any_cast<bool>(&e.Value);
                          SetIsIVPass(on && *on);
                        },
                        "iv_pass"},
      ZDebug::DebugMenu{"激励免广告", IsRVPass(), ZDebug::DebugMenuType::Switch,
                        [](ZDebug::DebugMenu& e) {
                          const bool* on = std::any_cast<bool>(&e.Value);
                          SetIsRVPass(on && *on);
                        },
                        "rv_pass"},
  });
}

void ZAdMgrEx::TrackAnalysis(int state, const std::string& des, bool watched) {
  if (ZSDKBehaviour* b = _behaviour.Get(); b && b->EventMgr()) {
    b->EventMgr()->TrackAdTrackingEvent(static_cast<AdState>(state), des, watched);
  }
}

void ZAdMgrEx::TrackAd(bool isRv, bool isOk, const std::string& des) {
  if (ZSDKBehaviour* b = _behaviour.Get(); b && b->EventMgr()) b->EventMgr()->TrackAdEvent(isRv, isOk, des);
}

bool ZAdMgrEx::ShowInterstitial(Action ivCallBack, const std::string& des) {
  if (IsIVPass()) {
    if (ivCallBack) ivCallBack();
    return true;
  }
  // During the cooldown the caller is let through without an ad: its callback runs at once and the
  // result is true.
  if (isIVCD) {
    if (ivCallBack) ivCallBack();
    ZDebug::LogError("插屏CD还剩下：", curTimes);
    TrackAnalysis(static_cast<int>(AdState::IV_InCold), des, true);
    return true;
  }
  // The callback and placement are captured by value because the base class keeps this action
  // beyond the call. The caller's callback runs before the cooldown starts.
  const bool shown = ZAdMgr::ShowInterstitial([this, ivCallBack, des] {
    if (ivCallBack) ivCallBack();
    StartIVCD();
    TrackAnalysis(static_cast<int>(AdState::IV_OK), des, true);
  });
  TrackAnalysis(static_cast<int>(shown ? AdState::IV_OK : AdState::IV_NoFill), des, false);
  TrackAd(false, shown, des);
  if (!shown && NoFillStandInSlot() && NoFillStandInSlot()(des, ivCallBack)) return true;
  return shown;
}

ZAdMgrEx::NoFillStandIn& ZAdMgrEx::NoFillStandInSlot() {
  // One slot serves all managers, and it is built on first use, so SetNoFillStandIn works before a
  // manager exists.
  static NoFillStandIn standIn;
  return standIn;
}

void ZAdMgrEx::SetNoFillStandIn(NoFillStandIn standIn) { NoFillStandInSlot() = std::move(standIn); }

bool ZAdMgrEx::ShowRewarded(Action rvCallBack, const std::string& des) {
  if (IsRVPass()) {
    if (rvCallBack) rvCallBack();
    return true;
  }
  const bool shown = ZAdMgr::ShowRewarded([this, rvCallBack, des] {
    if (rvCallBack) rvCallBack();
    TrackAnalysis(static_cast<int>(AdState::RV_OK), des, true);
  });
  if (shown) {
    TrackAd(true, true, des);
    TrackAnalysis(static_cast<int>(AdState::RV_OK), des, false);
    return true;
  }
  // The substitute reports RV_to_IV instead of RV_OK, which keeps the two kinds of completed view
  // apart in the analysis.
  const bool substitute = ShowRIV([this, rvCallBack, des] {
    if (rvCallBack) rvCallBack();
    TrackAnalysis(static_cast<int>(AdState::RV_to_IV), des, true);
  });
  if (substitute) TrackAnalysis(static_cast<int>(AdState::RV_to_IV), des, false);
  TrackAnalysis(static_cast<int>(AdState::RV_NoFill), des, false);
  TrackAd(true, false, des);
  return false;
}

void ZAdMgrEx::StartIVCD() {
  ZSDKBehaviour* b = _behaviour.Get();
  // Without a behaviour the flag must stay clear, since no routine would run to clear it again.
  if (!b) return;
  // Two live countdowns would both decrement curTimes and end the cooldown early.
  if (cooldown_) b->StopCoroutine(cooldown_);
  // Must precede StartCoroutine: IVCDDown exits at once when it finds the flag clear.
  isIVCD = true;
  cooldown_ = b->StartCoroutine(IVCDDown(this));
}

engine::Routine ZAdMgrEx::IVCDDown(ZAdMgrEx* self) {
  if (!self->isIVCD) co_return;
  // The interval is read at each start. With IVInterval 3, curTimes goes 3, 2, 1, 0 and the flag
  // clears after three waits; with 0 the first wait still happens, so the cooldown lasts about one
  // second.
  self->curTimes = ConfigManager::Instance().basic.IVInterval;
  while (true) {
    co_await engine::WaitForSecondsRealtime(1);
    --self->curTimes;
    if (self->curTimes <= 0) {
      self->isIVCD = false;
      co_return;
    }
  }
}

void ZAdMgrEx::ReflectFields(engine::Reflector& r, const std::string& prefix) {
  ZAdMgr::ReflectFields(r, prefix);
  r.Field(prefix + "curTimes", curTimes);
  r.Field(prefix + "isIVCD", isIVCD);
}

}  // namespace Zelk
