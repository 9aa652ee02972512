/*
 * Imitates an ad SDK with tips, random draws and coroutines run on the behaviour component. One
 * second after construction InitRoutine calls OnInit; a load reports its outcome at once, while a
 * show goes through ShowRoutine, which reports each stage to OnAdPlatformEvent. The coroutines
 * hold a raw pointer to this object, so their handles are kept and the destructor stops them.
 */
#include "sdk/ZStubAdImpl.h"

#include <fmt/format.h>

#include "engine/random/Random.h"
#include "engine/routine/Waits.h"
#include "sdk/ZDebug.h"

namespace Zelk {

namespace {
// A random integer in 0..99 at or below 20: the one-in-five failure of the simulation.
bool Unlucky() { return engine::Random::Range(0, 100) <= 20; }
}  // namespace

ZStubAdImpl::ZStubAdImpl(engine::MonoBehaviour* b, const std::string& userID) : ZAdImpl(b), behaviour(b) {
  ZDebug::Log("ZStubAdImpl userID:", userID);
  _DefaultAdUnitId[ZAdType::Interstitial] = "IVDefault";
  _DefaultAdUnitId[ZAdType::Rewarded] = "RVDefault";
  _DefaultAdUnitId[ZAdType::Banner] = "BDefault";
  _DefaultAdUnitId[ZAdType::MRec] = "MDefault";
  if (engine::MonoBehaviour* runner = behaviour.Get())
    initRoutine_ = runner->StartCoroutine(InitRoutine(this));
}

ZStubAdImpl::~ZStubAdImpl() { StopRoutines(); }

void ZStubAdImpl::StopRoutines() {
  engine::MonoBehaviour* runner = behaviour.Get();
  if (!runner) return;
  if (initRoutine_) runner->StopCoroutine(initRoutine_);
  for (auto& c : showRoutines_) runner->StopCoroutine(c);
  showRoutines_.clear();
}

engine::Routine ZStubAdImpl::InitRoutine(ZStubAdImpl* self) {
  co_await engine::WaitForSeconds(1);
  self->OnInit();
}

// The outcome is reported inside this call, so the caller's state must be ready for the event
// before it asks for a load.
void ZStubAdImpl::LoadAdImpl(ZAdType adType, const std::string& adUnitId) {
  OnAdPlatformEvent(adType, Unlucky() ? ZAdEvent::AdLoadedFail : ZAdEvent::AdLoaded, adUnitId, {});
}

// Drawn afresh on each call and unrelated to the load result, so two calls in a row can disagree;
// only banners give a constant answer.
bool ZStubAdImpl::IsAdLoadedImpl(ZAdType adType, const std::string&) {
  if (adType == ZAdType::Banner) return true;
  return !Unlucky();
}

void ZStubAdImpl::HideAdImpl(ZAdType adType, const std::string&) {
  ZDebug::ShowTip(fmt::format("假装 {0} 隐藏了", ZAdTypeName(adType)));
}

void ZStubAdImpl::ShowAdImpl(ZAdType adType, const std::string& adUnitId) {
  engine::MonoBehaviour* runner = behaviour.Get();
  if (!runner) return;
  // Finished routines are dropped at each show, which keeps the list from growing with every ad.
  std::erase_if(showRoutines_, [](const engine::Coroutine& c) { return !IsRoutineRunning(c); });
  engine::Coroutine c = runner->StartCoroutine(ShowRoutine(this, adType, adUnitId));
  // A banner, an MRec or a failed show ends without waiting, so its routine may already be over
  // here and needs no stopping later.
  if (IsRoutineRunning(c)) showRoutines_.push_back(c);
}

// The unit id is taken by value because the routine lives on across its waits; a reference could
// outlast the caller's string.
engine::Routine ZStubAdImpl::ShowRoutine(ZStubAdImpl* self, ZAdType adType, std::string adUnitId) {
  const char* name = ZAdTypeName(adType);
  if (adType == ZAdType::Banner || adType == ZAdType::MRec) {
    ZDebug::ShowTip(fmt::format("假装 {0} 显示出来了", name));
    co_return;
  }
  if (Unlucky()) {
    ZDebug::ShowTip(fmt::format("{0} 播放失败", name));
    self->OnAdPlatformEvent(adType, ZAdEvent::AdShowFailed, adUnitId, {});
    co_return;
  }
  ZDebug::ShowTip(fmt::format("假装 {0} 开始播放", name));
  self->OnAdPlatformEvent(adType, ZAdEvent::AdStart, adUnitId, {});
  co_await engine::WaitForSeconds(2);
  ZDebug::ShowTip(fmt::format("假装 {0} 播放结束", name));
  self->OnAdPlatformEvent(adType, ZAdEvent::AdClose, adUnitId, {});
  // The reward is settled a second after the close: AdStart comes at 0 s, AdClose at 2 s and
  // AdReward at 3 s. A close therefore does not yet mean that the reward was missed.
  co_await engine::WaitForSeconds(1);
  if (adType != ZAdType::Rewarded) co_return;
  if (!Unlucky()) {
    ZDebug::ShowTip("恭喜, 获得奖励成功");
    self->OnAdPlatformEvent(adType, ZAdEvent::AdReward, adUnitId, {});
  } else {
    // A missed reward shows a tip but raises no event.
    ZDebug::ShowTip("很抱歉, 本次视频没有获得奖励");
  }
}

void ZStubAdImpl::EnableDebug() { ZDebug::LogError("ADSDKEnableDebug"); }

}  // namespace Zelk
