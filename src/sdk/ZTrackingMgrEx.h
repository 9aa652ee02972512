#pragma once
#include <string>

#include "sdk/AdjustEventType.h"
#include "sdk/ZTrackingMgr.h"

namespace Zelk {

// The tracking manager with the framework's named event senders.
class ZTrackingMgrEx final : public ZTrackingMgr {
 public:
  // The `name` of an ad-analysis event.
  enum class AdState { RV_OK = 0, RV_NoFill = 1, IV_OK = 2, IV_NoFill = 3, RV_to_IV = 4, IV_InCold = 5 };
  [[nodiscard]] static const char* AdStateName(AdState state);

  // "open" without pairs.
  void TrackOpen();
  // "ad" when shown, else "noads": ("id", placement), ("type", "1" rewarded / "0" interstitial).
  void TrackAdEvent(bool isRv, bool isOk, const std::string& placement);
  // "ad_analysis": ("id", placement), ("name", state), ("type", "1" watched to the end / "0").
  void TrackAdTrackingEvent(AdState adState, const std::string& placement, bool hasWatchVideoBack);
};

}  // namespace Zelk
