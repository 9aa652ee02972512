#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "sdk/IAdPlatformListener.h"
#include "sdk/ZAdImpl.h"

namespace engine {
class Reflector;
}

namespace Zelk {

class ZSDKBehaviour;

// Keeps the caller's callbacks for the interstitial and the rewarded video on screen and routes
// the implementation's events to them by the request's tag.
class ZAdMgr : public IAdPlatformListener {
 public:
  using Action = std::function<void()>;

  ZAdMgr();
  ~ZAdMgr() override;
  ZAdMgr(const ZAdMgr&) = delete;
  ZAdMgr& operator=(const ZAdMgr&) = delete;

  // Makes the implementation from the configuration's "max" section (the stub implementation
  // when that section asks for it) and registers the developer entry that toggles its debugger.
  virtual void Init(ZSDKBehaviour* behaviour, const std::string& userID);

  void onInit() override;
  void onAdLoaded(ZAdType adType, const std::string& adUnitId) override;
  void AdLoadedFail(ZAdType adType, const std::string& adUnitId, const std::string& error) override;
  void onAdNotReady(ZAdType adType, const std::string& adUnitId, const std::string& adUserId) override;
  void onAdStart(ZAdType adType, const std::string& adUnitId, const std::string& adUserId) override;
  void onAdShowFailed(ZAdType adType, const std::string& adUnitId, const std::string& adUserId,
                      const std::string& error) override;
  void onAdClosed(ZAdType adType, const std::string& adUnitId, const std::string& adUserId) override;
  void onAdRewarded(ZAdType adType, const std::string& adUnitId, const std::string& adUserId) override;

  bool ShowInterstitial(Action cb);
  bool ShowRewarded(Action cb);
  bool ShowRIV(Action cb);
  void PlayBanner();
  // A banner asked for before the implementation exists is shown once it does.
  void ShowBanner();
  void HideBanner();
  void ShowMRec();
  void HideMRec();
  void EnableDebug();
  void OnApplicationPause(bool paused);

  // Uses `impl` from now on (tests; Init makes the configured one).
  void SetImpl(std::unique_ptr<ZAdImpl> impl);
  virtual void ReflectFields(engine::Reflector& r, const std::string& prefix);

  std::unique_ptr<ZAdImpl> _adMgr;
  engine::Handle<ZSDKBehaviour> _behaviour;
  bool IsInit = false;
  Action ivCallBack;
  Action rvCallBack;

 protected:
  bool bannerWanted_ = false;
};

}  // namespace Zelk
