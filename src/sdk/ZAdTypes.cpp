/*
 * Turns the ad type and ad event enumerators into fixed text. The returned pointers refer to
 * string literals, so callers may keep them and must not free them.
 */
#include "sdk/ZAdTypes.h"

namespace Zelk {

const char* ZAdTypeName(ZAdType type) {
  switch (type) {
    case ZAdType::Interstitial:
      return "Interstitial";
    case ZAdType::Rewarded:
      return "Rewarded";
    case ZAdType::CrossPromotionInterstitial:
      return "CrossPromotionInterstitial";
    case ZAdType::CrossPromotionRewarded:
      return "CrossPromotionRewarded";
    case ZAdType::Banner:
      return "Banner";
    case ZAdType::MRec:
      return "MRec";
  }
  // Reached only by a value outside the enumerators, such as 6 cast to ZAdType. With no default
  // label, compilers can warn when a new enumerator has no case.
  return "Unknown";
}

const char* ZAdEventName(ZAdEvent event) {
  switch (event) {
    case ZAdEvent::AdNotReady:
      return "AdNotReady";
    case ZAdEvent::AdLoaded:
      return "AdLoaded";
    case ZAdEvent::AdLoadedFail:
      return "AdLoadedFail";
    case ZAdEvent::AdStart:
      return "AdStart";
    case ZAdEvent::AdShowFailed:
      return "AdShowFailed";
    case ZAdEvent::AdClick:
      return "AdClick";
    case ZAdEvent::AdExpired:
      return "AdExpired";
    case ZAdEvent::AdRevenuePaid:
      return "AdRevenuePaid";
    case ZAdEvent::AdClose:
      return "AdClose";
    case ZAdEvent::AdReward:
      return "AdReward";
  }
  // Same fallback for events, for example 10 cast to ZAdEvent.
  return "Unknown";
}

}  // namespace Zelk
