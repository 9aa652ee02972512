/*
 * Declares two interchangeable tracking implementations, one over the Adjust SDK and one that only
 * logs. Each is also its own attribution side, so GetAttribution without arguments returns the
 * same object, and that pointer is valid only as long as the tracker lives.
 */
#pragma once
#include <map>
#include <string>

#include "engine/core/Handle.h"
#include "sdk/ZAttributionImpl.h"
#include "sdk/ZTrackingImpl.h"
#include "services/ConfigManager.h"

namespace Zelk {

class ZSDKBehaviour;

// Tracking and attribution over the attribution layer (AdjustSdk::Adjust).
class ZAdjustTackingImpl final : public ZTrackingImpl, public ZAttributionImpl {
 public:
  ZAdjustTackingImpl(const ConfigManager::Adjust& config, ZSDKBehaviour* sdk);

  void TrackEvent(const std::string& id) override;
  void TrackEvent(const std::string& id, const ZTrackPairs& list) override;
  [[nodiscard]] ZAttributionImpl* GetAttribution() override { return this; }

  void GetID(IdCallback callfunc) override;
  void GetAttribution(AttributionCallback callfunc) override;
  void RequestIdfa(IdfaCallback callfunc) override;

  // Event name to Adjust event token, copied from the configuration at construction.
  std::map<std::string, std::string> _events;
  // The latest listener; a second GetAttribution call replaces the first one's.
  AttributionCallback attrCallfunc;
  engine::Handle<ZSDKBehaviour> _mSDK;

 private:
  // Delivers the attribution if both it and a listener are present, and says whether it did.
  bool TryEmitAttribution();
};

// Tracking without an attribution SDK: events go to the info log.
class ZStubTackingImpl final : public ZTrackingImpl, public ZAttributionImpl {
 public:
  void TrackEvent(const std::string& id) override;
  void TrackEvent(const std::string& id, const ZTrackPairs& list) override;
  [[nodiscard]] ZAttributionImpl* GetAttribution() override { return this; }
  void GetID(IdCallback callfunc) override;
  void GetAttribution(AttributionCallback callfunc) override;
  void RequestIdfa(IdfaCallback callfunc) override;
};

}  // namespace Zelk
