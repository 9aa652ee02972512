/*
 * Turns app opens and ad outcomes into named events with text pairs and passes them to the
 * inherited TrackEvent. "type" changes meaning with the event: rewarded or interstitial for "ad"
 * and "noads", watched to the end for "ad_analysis".
 */
#include "sdk/ZTrackingMgrEx.h"

namespace Zelk {

const char* ZTrackingMgrEx::AdStateName(AdState state) {
  switch (state) {
    case AdState::RV_OK:
      return "RV_OK";
    case AdState::RV_NoFill:
      return "RV_NoFill";
    case AdState::IV_OK:
      return "IV_OK";
    case AdState::IV_NoFill:
      return "IV_NoFill";
    case AdState::RV_to_IV:
      return "RV_to_IV";
    case AdState::IV_InCold:
      return "IV_InCold";
  }
  // Reached only by a number cast to AdState that matches no enumerator.
  return "Unknown";
}

void ZTrackingMgrEx::TrackOpen() { TrackEvent(AdjustEventType::open); }

void ZTrackingMgrEx::TrackAdEvent(bool isRv, bool isOk, const std::string& placement) {
  // A rewarded ad that failed at "shop" sends "noads" with id "shop" and type "1".
  TrackEvent(isOk ? "ad" : "noads", {{"id", placement}, {"type", isRv ? "1" : "0"}});
}

void ZTrackingMgrEx::TrackAdTrackingEvent(AdState adState, const std::string& placement,
                                          bool hasWatchVideoBack) {
  TrackEvent("ad_analysis",
             {{"id", placement}, {"name", AdStateName(adState)}, {"type", hasWatchVideoBack ? "1" : "0"}});
}

}  // namespace Zelk
