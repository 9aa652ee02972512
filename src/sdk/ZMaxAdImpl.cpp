/*
 * Carries the ad operations over to MaxSdk, with one configured ad unit per ad type. The
 * constructor listens for the initialised event and starts the SDK; when that event arrives,
 * OnSdkInitialized subscribes to the ad events, calls OnInit and creates the banner and the MRec.
 * From then on interstitial and rewarded callbacks are passed to OnAdPlatformEvent. Each listener
 * captures this, so each one leaves a remover in unsubscribe_ for the destructor to run.
 */
#include "sdk/ZMaxAdImpl.h"

#include "sdk/MaxSdk.h"

namespace Zelk {

ZMaxAdImpl::ZMaxAdImpl(engine::MonoBehaviour* behaviour, const ConfigManager::Max& config,
                       const std::string& userID)
    : ZAdImpl(behaviour) {
  _adInterstitialId = config.InterstitialAdUnitId;
  _adRewardedId = config.RewardedAdUnitId;
  _adBannerId = config.BannerAdUnitId;
  _adMRecId = config.MRecAdUnitId;
  _DefaultAdUnitId[ZAdType::Interstitial] = _adInterstitialId;
  _DefaultAdUnitId[ZAdType::Rewarded] = _adRewardedId;
  _DefaultAdUnitId[ZAdType::Banner] = _adBannerId;
  _DefaultAdUnitId[ZAdType::MRec] = _adMRecId;
  // Added before InitializeSdk, so the event is not missed even if it is raised during that call.
  const int id =
      MaxSdkCallbacks::OnSdkInitializedEvent.Add([this](const MaxSdkConfiguration&) { OnSdkInitialized(); });
  unsubscribe_.push_back([id] { MaxSdkCallbacks::OnSdkInitializedEvent.Remove(id); });
  MaxSdk::SetSdkKey(config.SdkKey);
  // An empty user id is not passed on. Like the key, the id has to be set before initialisation
  // starts.
  if (!userID.empty()) MaxSdk::SetUserId(userID);
  MaxSdk::InitializeSdk();
}

ZMaxAdImpl::~ZMaxAdImpl() {
  // If the initialised event never came, the list holds just that one remover.
  for (auto& f : unsubscribe_) f();
}

void ZMaxAdImpl::OnSdkInitialized() {
  MaxSdk::SetIsAgeRestrictedUser(false);
  MaxSdk::SetDoNotSell(false);
  // Subscribing comes before OnInit, so the ad events already have listeners if OnInit leads to a
  // load.
  Subscribe();
  OnInit();
  MaxSdk::CreateBanner(_adBannerId, BannerPosition::BottomCenter);
  MaxSdk::CreateMRec(_adMRecId, AdViewPosition::Centered);
}

void ZMaxAdImpl::Subscribe() {
  // Each callback passes on the unit id it received and no error text.
  auto report = [this](ZAdType type, ZAdEvent event) {
    // The generic trailing parameters let one lambda serve events with different extra arguments,
    // which are dropped. The type and event are captured by value because report's own parameters
    // are gone by the time a callback runs.
    return [this, type, event](const std::string& unit, const auto&...) {
      OnAdPlatformEvent(type, event, unit, {});
    };
  };
  auto add = [this](auto& ev, auto fn) {
    const int id = ev.Add(fn);
    // The remover keeps a reference to the event, which works because the MaxSdkCallbacks events
    // are static; a local event would leave it dangling.
    unsubscribe_.push_back([&ev, id] { ev.Remove(id); });
  };
  using I = MaxSdkCallbacks::Interstitial;
  using R = MaxSdkCallbacks::Rewarded;
  // Only interstitial and rewarded events are subscribed, so banners and MRecs report nothing
  // through this class. Rewarded ads have the same seven events as interstitials plus the reward.
  add(I::OnAdLoadedEvent, report(ZAdType::Interstitial, ZAdEvent::AdLoaded));
  add(I::OnAdLoadFailedEvent, report(ZAdType::Interstitial, ZAdEvent::AdLoadedFail));
  add(I::OnAdDisplayedEvent, report(ZAdType::Interstitial, ZAdEvent::AdStart));
  add(I::OnAdDisplayFailedEvent, report(ZAdType::Interstitial, ZAdEvent::AdShowFailed));
  add(I::OnAdClickedEvent, report(ZAdType::Interstitial, ZAdEvent::AdClick));
  add(I::OnAdRevenuePaidEvent, report(ZAdType::Interstitial, ZAdEvent::AdRevenuePaid));
  add(I::OnAdHiddenEvent, report(ZAdType::Interstitial, ZAdEvent::AdClose));
  add(R::OnAdLoadedEvent, report(ZAdType::Rewarded, ZAdEvent::AdLoaded));
  add(R::OnAdLoadFailedEvent, report(ZAdType::Rewarded, ZAdEvent::AdLoadedFail));
  add(R::OnAdDisplayedEvent, report(ZAdType::Rewarded, ZAdEvent::AdStart));
  add(R::OnAdDisplayFailedEvent, report(ZAdType::Rewarded, ZAdEvent::AdShowFailed));
  add(R::OnAdClickedEvent, report(ZAdType::Rewarded, ZAdEvent::AdClick));
  add(R::OnAdRevenuePaidEvent, report(ZAdType::Rewarded, ZAdEvent::AdRevenuePaid));
  add(R::OnAdReceivedRewardEvent, report(ZAdType::Rewarded, ZAdEvent::AdReward));
  add(R::OnAdHiddenEvent, report(ZAdType::Rewarded, ZAdEvent::AdClose));
}

// The unit id argument is ignored here and in the three methods below, which use the configured id
// of the type. Banner and MRec requests do nothing here, since OnSdkInitialized creates those
// views.
void ZMaxAdImpl::LoadAdImpl(ZAdType adType, const std::string&) {
  if (adType == ZAdType::Rewarded) {
    MaxSdk::LoadRewardedAd(_adRewardedId);
  } else if (adType == ZAdType::Interstitial) {
    MaxSdk::LoadInterstitial(_adInterstitialId);
  }
}

bool ZMaxAdImpl::IsAdLoadedImpl(ZAdType adType, const std::string&) {
  switch (adType) {
    case ZAdType::Banner:
    case ZAdType::MRec:
      // Answered without asking the SDK, so true here does not show that an ad has arrived.
      return true;
    case ZAdType::Interstitial:
      return MaxSdk::IsInterstitialReady(_adInterstitialId);
    case ZAdType::Rewarded:
      return MaxSdk::IsRewardedAdReady(_adRewardedId);
    default:
      return false;
  }
}

// Only the MRec and the banner can be hidden; a call for another type has no effect.
void ZMaxAdImpl::HideAdImpl(ZAdType adType, const std::string&) {
  if (adType == ZAdType::MRec) {
    MaxSdk::HideMRec(_adMRecId);
  } else if (adType == ZAdType::Banner) {
    MaxSdk::HideBanner(_adBannerId);
  }
}

void ZMaxAdImpl::ShowAdImpl(ZAdType adType, const std::string&) {
  switch (adType) {
    case ZAdType::Interstitial:
      MaxSdk::ShowInterstitial(_adInterstitialId);
      break;
    case ZAdType::Rewarded:
      MaxSdk::ShowRewardedAd(_adRewardedId);
      break;
    case ZAdType::Banner:
      MaxSdk::ShowBanner(_adBannerId);
      break;
    case ZAdType::MRec:
      MaxSdk::ShowMRec(_adMRecId);
      break;
    default:
      break;
  }
}

void ZMaxAdImpl::EnableDebug() { MaxSdk::ShowMediationDebugger(); }

}  // namespace Zelk
