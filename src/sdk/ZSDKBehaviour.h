#pragma once
#include <memory>

#include "engine/core/MonoBehaviour.h"

namespace Zelk {

class ZTrackingMgrEx;
class ZAttributionMgr;
class ZAdMgrEx;
class ZFatId;

// The framework's root component: holds the tracking, attribution and ad managers, starts them,
// and is the component their timed routines run on. Kept across scene loads.
class ZSDKBehaviour : public engine::MonoBehaviour {
 public:
  // Ready-made managers handed into the initialisation; a missing one is made by default.
  struct ZSdkBuilder {
    std::unique_ptr<ZTrackingMgrEx> EventMgr;
    std::unique_ptr<ZAttributionMgr> AttrMgr;
    std::unique_ptr<ZAdMgrEx> ADMgr;
  };

  ZSDKBehaviour();
  ~ZSDKBehaviour() override;

  void OnApplicationPause(bool paused) override;
  void Reflect(engine::Reflector& r) override;

  [[nodiscard]] ZTrackingMgrEx* EventMgr() const { return eventMgr_.get(); }
  [[nodiscard]] ZAttributionMgr* AttrMgr() const { return attrMgr_.get(); }
  [[nodiscard]] ZAdMgrEx* ADMgr() const { return adMgr_.get(); }

  // Whether one of the identifiers is a test device of the configuration's DebugADIDList.
  [[nodiscard]] static bool IsTestDevice(const ZFatId& id);

  // The seconds the ad manager waits for a user id before it initialises without one.
  static constexpr float kAdInitFallbackSeconds = 10.0f;

 protected:
  // Takes the builder's managers, starts tracking and attribution, and the fallback routine.
  void InitSdk(ZSdkBuilder builder);

 private:
  void OnDeviceId(const ZFatId& id);
  static engine::Routine InitFallback(ZSDKBehaviour* self);

  std::unique_ptr<ZTrackingMgrEx> eventMgr_;
  std::unique_ptr<ZAttributionMgr> attrMgr_;
  std::unique_ptr<ZAdMgrEx> adMgr_;
  bool debugViewMade_ = false;
};

}  // namespace Zelk
