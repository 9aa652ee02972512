#pragma once
#include <map>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/routine/Coroutine.h"
#include "sdk/IAdPlatformListener.h"
#include "sdk/ZAdTypes.h"

namespace engine {
class Reflector;
}

namespace Zelk {

// The bookkeeping every ad implementation shares: which request a unit's events belong to,
// outstanding loads, ads on screen, and the delayed reload after a failed load.
class ZAdImpl {
 public:
  explicit ZAdImpl(engine::MonoBehaviour* behaviour);
  virtual ~ZAdImpl();
  ZAdImpl(const ZAdImpl&) = delete;
  ZAdImpl& operator=(const ZAdImpl&) = delete;

  void SetListener(IAdPlatformListener* listener) { listener1 = listener; }
  // Each looks up the unit of `adType` and calls the two- or three-argument form.
  bool ShowAd(ZAdType adType, const std::string& adUserId);
  bool LoadAd(ZAdType adType);
  [[nodiscard]] bool IsAdLoaded(ZAdType adType);
  bool HideAd(ZAdType adType);

  virtual void LoadAdImpl(ZAdType adType, const std::string& adUnitId) = 0;
  [[nodiscard]] virtual bool IsAdLoadedImpl(ZAdType adType, const std::string& adUnitId) = 0;
  virtual void HideAdImpl(ZAdType adType, const std::string& adUnitId) = 0;
  virtual void ShowAdImpl(ZAdType adType, const std::string& adUnitId) = 0;
  virtual void EnableDebug() = 0;
  virtual void OnApplicationPause(bool /*isPaused*/) {}
  virtual void OnAdPlatformEvent(ZAdType adType, ZAdEvent adEvent, const std::string& adUnitId,
                                 const std::string& error);
  virtual void OnInit();

  // The scalar fields for the protocol, under `prefix` (the maps are not reflectable kinds).
  void ReflectFields(engine::Reflector& r, const std::string& prefix);
  [[nodiscard]] std::string UnitOf(ZAdType adType) const;

  std::map<ZAdType, std::string> _DefaultAdUnitId;
  std::map<std::string, std::string> _userData;
  std::map<std::string, engine::Coroutine> isAdRequestingDelayed;
  std::map<std::string, bool> isAdLoading;
  std::map<std::string, bool> isAdPlaying;
  float interstitialRequestDelay = 10.0f;
  engine::Handle<engine::MonoBehaviour> mBehaviour;
  IAdPlatformListener* listener1 = nullptr;

 protected:
  bool ShowAd(ZAdType adType, const std::string& adUnitId, const std::string& adUserId);
  bool LoadAd(ZAdType adType, const std::string& adUnitId, bool dealy);

 private:
  static engine::Routine DelayedLoad(ZAdImpl* self, ZAdType adType, std::string adUnitId, float seconds);
};

}  // namespace Zelk
