/*
 * Connects the game's ad requests to one ad implementation and runs the caller's callback when the
 * outcome is known. Init picks the simulated or the Max implementation from the configuration, and
 * SetImpl installs it and registers this manager as its listener. A show call passes a tag (IV, RV
 * or RIV) along with the ad type; the tag returns with the events and decides which of the two
 * callback slots is run. Interstitials use one slot, while rewarded ads and rewarded interstitials
 * share the other.
 */
#include "sdk/ZAdMgr.h"

#include "engine/core/Reflect.h"
#include "engine/platform/Json.h"
#include "sdk/MaxSdk.h"
#include "sdk/ZAdMgrEx.h"
#include "sdk/ZDebug.h"
#include "sdk/ZError.h"
#include "sdk/ZMaxAdImpl.h"
#include "sdk/ZSDKBehaviour.h"
#include "sdk/ZStubAdImpl.h"
#include "services/ConfigManager.h"

namespace Zelk {

namespace {
// Takes the callback out before running it: it may store a new one.
void RunAndClear(ZAdMgr::Action& slot) {
  ZAdMgr::Action cb = std::move(slot);
  // A moved-from std::function has no specified content, so the slot is emptied explicitly, and
  // before the call, so that a callback stored by `cb` survives.
  slot = nullptr;
  if (cb) cb();
}

// The configuration's "max" section as read (an empty object when there is none).
const nlohmann::json& MaxSection() {
  static const nlohmann::json empty = nlohmann::json::object();
  const nlohmann::json& root = ConfigManager::Instance().JsonNode;
  const nlohmann::json* libs = root.is_object() ? engine::Json::Find(root, "libs") : nullptr;
  const nlohmann::json* max = libs && libs->is_object() ? engine::Json::Find(*libs, "max") : nullptr;
  // A missing or wrongly typed level on the way from root to "libs" to "max" ends here with the
  // empty object. That one is static, so the returned reference stays valid.
  return max && max->is_object() ? *max : empty;
}
}  // namespace

ZAdMgr::ZAdMgr() = default;
ZAdMgr::~ZAdMgr() = default;

// Registers the test entry, then creates the implementation. Without "use_stub_ads" in the section
// the Max one is used.
void ZAdMgr::Init(ZSDKBehaviour* behaviour, const std::string& userID) {
  _behaviour = behaviour;
  IsInit = true;
  // The menu is static and may outlive this manager: it reaches the manager through its owner.
  engine::Handle<ZSDKBehaviour> owner(behaviour);
  ZDebug::RegistDebugMenu({ZDebug::DebugMenu{"广告测试切换",
                                             {},
                                             ZDebug::DebugMenuType::Button,
                                             [owner](ZDebug::DebugMenu&) {
                                               if (ZSDKBehaviour* b = owner.Get(); b && b->ADMgr()) {
                                                 b->ADMgr()->EnableDebug();
                                               }
                                             },
                                             "ad_debug"}});
  std::unique_ptr<ZAdImpl> impl;
  const nlohmann::json& section = MaxSection();
  if (engine::Json::GetBool(section, "use_stub_ads", false)) {
    ZDebug::Log("ZAdMgr: the configuration asks for simulated ads without a network");
    impl = std::make_unique<ZStubAdImpl>(behaviour, userID);
  } else {
    // How the simulated network behaves comes from the same section.
    MaxSdk::SetSimulation(MaxSdk::SimulationFromJson(section));
    impl = std::make_unique<ZMaxAdImpl>(behaviour, ConfigManager::Instance().max, userID);
  }
  SetImpl(std::move(impl));
}

// Replaces the current implementation; destroying the old one also stops its delayed reloads. Null
// leaves the manager without one, and the show calls then return false or do nothing.
void ZAdMgr::SetImpl(std::unique_ptr<ZAdImpl> impl) {
  _adMgr = std::move(impl);
  if (!_adMgr) return;
  _adMgr->SetListener(this);
  // A banner asked for earlier, even before there was an implementation, is shown now. The
  // listener is set first so that its events arrive here.
  if (bannerWanted_) _adMgr->ShowAd(ZAdType::Banner, AdTag::Banner);
}

void ZAdMgr::onInit() {
  if (!_adMgr) return;
  _adMgr->LoadAd(ZAdType::Interstitial);
  _adMgr->LoadAd(ZAdType::Rewarded);
}

void ZAdMgr::onAdLoaded(ZAdType, const std::string&) {}
void ZAdMgr::AdLoadedFail(ZAdType, const std::string&, const std::string&) {}
void ZAdMgr::onAdStart(ZAdType, const std::string&, const std::string&) {}

// An interstitial that is not ready runs its callback at once, so the caller goes on as if the ad
// had been closed. A rewarded interstitial pays nothing and shows a tip instead.
void ZAdMgr::onAdNotReady(ZAdType adType, const std::string& adUnitId, const std::string& adUserId) {
  if (adUserId == AdTag::IV) {
    RunAndClear(ivCallBack);
  } else if (adUserId == AdTag::RIV) {
    ZError::From(ZErrorCode::AdNotReady).AddDebug(ZAdTypeName(adType), adUnitId, adUserId).ShowTip();
  }
}

void ZAdMgr::onAdClosed(ZAdType, const std::string&, const std::string& adUserId) {
  if (adUserId == AdTag::IV) {
    RunAndClear(ivCallBack);
  } else if (adUserId == AdTag::RIV) {
    RunAndClear(rvCallBack);
  }
}

void ZAdMgr::onAdRewarded(ZAdType, const std::string&, const std::string& adUserId) {
  if (adUserId == AdTag::RV) RunAndClear(rvCallBack);
}

void ZAdMgr::onAdShowFailed(ZAdType adType, const std::string& adUnitId, const std::string& adUserId,
                            const std::string& error) {
  ZError::From(ZErrorCode::AdShowFail)
      .AddExtra(error)
      .AddDebug(ZAdTypeName(adType), adUnitId, adUserId)
      .ShowTip();
  // Both slots are emptied before the callback runs, so a new request made inside it is kept. The
  // interstitial's caller still continues; a reward is dropped, because no ad was watched.
  Action iv = std::move(ivCallBack);
  ivCallBack = nullptr;
  rvCallBack = nullptr;
  if (adUserId == AdTag::IV && iv) iv();
}

bool ZAdMgr::ShowInterstitial(Action cb) {
  // Stored before ShowAd, which may report "not ready" before it returns; onAdNotReady then needs
  // the callback in place. In that case the result is false although the callback has already run.
  ivCallBack = std::move(cb);
  if (!_adMgr) return false;
  return _adMgr->ShowAd(ZAdType::Interstitial, AdTag::IV);
}

bool ZAdMgr::ShowRewarded(Action cb) {
  if (!_adMgr) return false;
  const bool shown = _adMgr->ShowAd(ZAdType::Rewarded, AdTag::RV);
  // Stored only after a successful start, so a refused request leaves the callback of an ad
  // already on screen untouched.
  if (shown) rvCallBack = std::move(cb);
  return shown;
}

bool ZAdMgr::ShowRIV(Action cb) {
  if (!_adMgr) return false;
  // Shows the ordinary interstitial unit; just the tag RIV sends the outcome to the reward slot.
  const bool shown = _adMgr->ShowAd(ZAdType::Interstitial, AdTag::RIV);
  if (shown) rvCallBack = std::move(cb);
  return shown;
}

void ZAdMgr::PlayBanner() { ShowBanner(); }

void ZAdMgr::ShowBanner() {
  // The wish is remembered even when nothing can show it yet, so SetImpl can catch up.
  bannerWanted_ = true;
  if (_adMgr) _adMgr->ShowAd(ZAdType::Banner, AdTag::Banner);
}

void ZAdMgr::HideBanner() {
  // Withdraws the wish too, or the next SetImpl would bring the banner back.
  bannerWanted_ = false;
  if (_adMgr) _adMgr->HideAd(ZAdType::Banner);
}

void ZAdMgr::ShowMRec() {
  if (_adMgr) _adMgr->ShowAd(ZAdType::MRec, AdTag::MRec);
}

void ZAdMgr::HideMRec() {
  if (_adMgr) _adMgr->HideAd(ZAdType::MRec);
}

void ZAdMgr::EnableDebug() {
  if (_adMgr) _adMgr->EnableDebug();
}

void ZAdMgr::OnApplicationPause(bool paused) {
  if (_adMgr) _adMgr->OnApplicationPause(paused);
}

void ZAdMgr::ReflectFields(engine::Reflector& r, const std::string& prefix) {
  r.Field(prefix + "_behaviour", _behaviour);
  r.Field(prefix + "IsInit", IsInit);
  // The prefix grows by one level: with "a." the delay field is named
  // "a._adMgr.interstitialRequestDelay".
  if (_adMgr) _adMgr->ReflectFields(r, prefix + "_adMgr.");
}

}  // namespace Zelk
