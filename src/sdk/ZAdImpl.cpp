/*
 * Keeps the state that ad implementations share, by ad unit: the tag of the last request, loads in
 * progress, ads on screen and pending delayed reloads. The public calls turn an ad type into its
 * unit and go on to the protected forms, which check this state before calling the virtual Impl
 * methods. Results come back through OnAdPlatformEvent, which updates the state, starts the next
 * load where one is due and tells the listener.
 */
#include "sdk/ZAdImpl.h"

#include "engine/core/Reflect.h"
#include "engine/routine/Waits.h"
#include "sdk/ZDebug.h"

namespace Zelk {

ZAdImpl::ZAdImpl(engine::MonoBehaviour* behaviour) : mBehaviour(behaviour) {}

ZAdImpl::~ZAdImpl() {
  // The delayed reloads point at this object: they must not outlive it.
  if (engine::MonoBehaviour* b = mBehaviour.Get()) {
    for (auto& [unit, routine] : isAdRequestingDelayed) {
      if (routine) b->StopCoroutine(routine);
    }
  }
}

std::string ZAdImpl::UnitOf(ZAdType adType) const {
  auto it = _DefaultAdUnitId.find(adType);
  return it == _DefaultAdUnitId.end() ? std::string() : it->second;
}

bool ZAdImpl::ShowAd(ZAdType adType, const std::string& adUserId) {
  return ShowAd(adType, UnitOf(adType), adUserId);
}

bool ZAdImpl::LoadAd(ZAdType adType) { return LoadAd(adType, UnitOf(adType), false); }

bool ZAdImpl::IsAdLoaded(ZAdType adType) { return IsAdLoadedImpl(adType, UnitOf(adType)); }

bool ZAdImpl::HideAd(ZAdType adType) {
  HideAdImpl(adType, UnitOf(adType));
  return true;
}

// Returns true when a load was started or scheduled, false when the ad is ready, already loading
// or already waiting for its delayed load. An immediate load cancels a waiting one; a second
// delayed request does not restart the wait.
bool ZAdImpl::LoadAd(ZAdType adType, const std::string& adUnitId, bool dealy) {
  if (IsAdLoadedImpl(adType, adUnitId) || isAdLoading[adUnitId]) return false;
  auto pending = isAdRequestingDelayed.find(adUnitId);
  if (!dealy) {
    if (pending != isAdRequestingDelayed.end()) {
      if (engine::MonoBehaviour* b = mBehaviour.Get()) b->StopCoroutine(pending->second);
      isAdRequestingDelayed.erase(pending);
    }
    // Set before the call, because an implementation may report its result from inside LoadAdImpl.
    // Set afterwards, the flag would stay true and block later loads.
    isAdLoading[adUnitId] = true;
    LoadAdImpl(adType, adUnitId);
    return true;
  }
  if (pending != isAdRequestingDelayed.end() && IsRoutineRunning(pending->second)) return false;
  engine::MonoBehaviour* b = mBehaviour.Get();
  if (!b) {
    ZDebug::LogError("ZAdImpl: no component to run the delayed load of", adUnitId, "on");
    return false;
  }
  // Stored before the routine starts: it runs synchronously up to its first wait.
  isAdRequestingDelayed[adUnitId] = {};
  engine::Coroutine c = b->StartCoroutine(DelayedLoad(this, adType, adUnitId, interstitialRequestDelay));
  // Looks the entry up again instead of using []: if the routine has already finished and erased
  // it, nothing may be put back.
  if (auto it = isAdRequestingDelayed.find(adUnitId); it != isAdRequestingDelayed.end()) it->second = c;
  return true;
}

// The unit is taken by value because the routine outlives the caller's string.
engine::Routine ZAdImpl::DelayedLoad(ZAdImpl* self, ZAdType adType, std::string adUnitId, float seconds) {
  co_await engine::WaitForSeconds(seconds);
  // Erased first, or the LoadAd below would find this very routine as pending and stop it while it
  // runs.
  self->isAdRequestingDelayed.erase(adUnitId);
  self->LoadAd(adType, adUnitId, false);
}

bool ZAdImpl::ShowAd(ZAdType adType, const std::string& adUnitId, const std::string& adUserId) {
  ZDebug::Log("ShowAd:", adUnitId);
  if (isAdPlaying[adUnitId]) return false;
  // Stored before the show, since the events that follow carry just the unit and get their tag
  // from here.
  _userData[adUnitId] = adUserId;
  if (IsAdLoadedImpl(adType, adUnitId)) {
    ShowAdImpl(adType, adUnitId);
    return true;
  }
  OnAdPlatformEvent(adType, ZAdEvent::AdNotReady, adUnitId, {});
  return false;
}

void ZAdImpl::OnAdPlatformEvent(ZAdType adType, ZAdEvent adEvent, const std::string& adUnitId,
                                const std::string& error) {
  auto tagIt = _userData.find(adUnitId);
  // Copied, because a listener may start a new request and the reward case erases the entry.
  const std::string tag = tagIt == _userData.end() ? std::string() : tagIt->second;
  engine::Log::Error("OnAdPlatformEvent: adType:{0}, adEvent:{1}, adUnitId:{2}, adUserId:{3}",
                     ZAdTypeName(adType), ZAdEventName(adEvent), adUnitId, tag);
  switch (adEvent) {
    case ZAdEvent::AdNotReady:
      if (listener1) listener1->onAdNotReady(adType, adUnitId, tag);
      break;
    case ZAdEvent::AdLoaded:
      isAdLoading[adUnitId] = false;
      if (listener1) listener1->onAdLoaded(adType, adUnitId);
      break;
    case ZAdEvent::AdLoadedFail:
      // Cleared before the reload, which would otherwise be refused as still loading. The retry
      // waits interstitialRequestDelay, 10 seconds by default.
      isAdLoading[adUnitId] = false;
      LoadAd(adType, adUnitId, true);
      if (listener1) listener1->AdLoadedFail(adType, adUnitId, error);
      break;
    case ZAdEvent::AdStart:
      isAdPlaying[adUnitId] = true;
      if (listener1) listener1->onAdStart(adType, adUnitId, tag);
      break;
    case ZAdEvent::AdShowFailed:
      LoadAd(adType, adUnitId, false);
      if (listener1) listener1->onAdShowFailed(adType, adUnitId, tag, error);
      break;
    case ZAdEvent::AdExpired:
      LoadAd(adType, adUnitId, false);
      break;
    case ZAdEvent::AdClose:
      // Cleared before the listener runs, so its callback may show this unit again.
      isAdPlaying[adUnitId] = false;
      LoadAd(adType, adUnitId, false);
      if (listener1) listener1->onAdClosed(adType, adUnitId, tag);
      break;
    case ZAdEvent::AdReward:
      if (listener1) listener1->onAdRewarded(adType, adUnitId, tag);
      // The tag goes after the reward, so a close event that follows carries an empty one.
      _userData.erase(adUnitId);
      break;
    case ZAdEvent::AdClick:
    case ZAdEvent::AdRevenuePaid:
      break;
  }
}

void ZAdImpl::OnInit() {
  if (listener1) listener1->onInit();
}

void ZAdImpl::ReflectFields(engine::Reflector& r, const std::string& prefix) {
  r.Field(prefix + "interstitialRequestDelay", interstitialRequestDelay);
  r.Field(prefix + "mBehaviour", mBehaviour);
}

}  // namespace Zelk
