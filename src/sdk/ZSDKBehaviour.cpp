/*
 * Starts tracking, attribution and ads, and decides when the ad manager gets its user id. InitSdk
 * starts the first two and a timer; ads then start from OnDeviceId once a USERID is known, or from
 * the timer after ten seconds, whichever comes first. IsInit is tested on both paths to keep the
 * later one from starting ads again.
 */
#include "sdk/ZSDKBehaviour.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/routine/Waits.h"
#include "sdk/SdkViews.h"
#include "sdk/ZAdMgrEx.h"
#include "sdk/ZAttributionMgr.h"
#include "sdk/ZDebug.h"
#include "sdk/ZDebugView.h"
#include "sdk/ZTrackingMgrEx.h"
#include "services/ConfigManager.h"

namespace Zelk {

// Defined here because the header only forward-declares the managers, and unique_ptr needs their
// complete types to delete them.
ZSDKBehaviour::ZSDKBehaviour() = default;
ZSDKBehaviour::~ZSDKBehaviour() = default;

void ZSDKBehaviour::InitSdk(ZSdkBuilder builder) {
  eventMgr_ = builder.EventMgr ? std::move(builder.EventMgr) : std::make_unique<ZTrackingMgrEx>();
  attrMgr_ = builder.AttrMgr ? std::move(builder.AttrMgr) : std::make_unique<ZAttributionMgr>();
  adMgr_ = builder.ADMgr ? std::move(builder.ADMgr) : std::make_unique<ZAdMgrEx>();
  engine::Object::DontDestroyOnLoad(gameObject());
  ZDebug::Init(this);
  eventMgr_->Init(this);
  // The attribution side comes from the tracking manager, so tracking has to be initialised first.
  attrMgr_->Init(eventMgr_->GetAttribution());
  attrMgr_->OnDeviceIdChange([this](const ZFatId& id) { OnDeviceId(id); });
  attrMgr_->OnAttributionChange([](const ZAttributionData&) {});
  eventMgr_->TrackOpen();
  StartCoroutine(InitFallback(this));
}

engine::Routine ZSDKBehaviour::InitFallback(ZSDKBehaviour* self) {
  co_await engine::WaitForSeconds(kAdInitFallbackSeconds);
  // Tested after the wait, since a user id may have arrived in the meantime; otherwise ads start
  // with an empty one.
  if (self->adMgr_ && !self->adMgr_->IsInit) self->adMgr_->Init(self, {});
}

bool ZSDKBehaviour::IsTestDevice(const ZFatId& id) {
  const auto& list = ConfigManager::Instance().basic.DebugADIDList;
  for (const ZId& each : id.GetIdList()) {
    if (std::find(list.begin(), list.end(), each.ID) != list.end()) return true;
  }
  return false;
}

void ZSDKBehaviour::OnDeviceId(const ZFatId& id) {
  if (!debugViewMade_ && IsTestDevice(id)) {
    // Set before the prefab is loaded, so a missing prefab is not tried again at the next id
    // change.
    debugViewMade_ = true;
    RegisterSdkViews();
    if (engine::GameObject* prefab = engine::Resources::LoadPrefab(kDebugViewResource)) {
      engine::GameObject* view = engine::Object::Instantiate(prefab);
      engine::Object::DontDestroyOnLoad(view);
      view->SetName("ZDebugView");
      ZDebug::_View = view->GetComponent<ZDebugView>();
    }
  }
  // An id set without a USERID leaves ads waiting for a later call or for the fallback.
  if (auto userId = id.GetId(ZIdEnum::USERID); userId && adMgr_ && !adMgr_->IsInit)
    adMgr_->Init(this, *userId);
}

void ZSDKBehaviour::OnApplicationPause(bool paused) {
  // The manager is null until InitSdk has run, and a pause can come earlier.
  if (adMgr_) adMgr_->OnApplicationPause(paused);
}

void ZSDKBehaviour::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  if (adMgr_) adMgr_->ReflectFields(r, "ADMgr.");
}

}  // namespace Zelk
