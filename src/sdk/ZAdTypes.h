#pragma once
#include <string>

namespace Zelk {

enum class ZAdType {
  Interstitial = 0,
  Rewarded = 1,
  CrossPromotionInterstitial = 2,
  CrossPromotionRewarded = 3,
  Banner = 4,
  MRec = 5
};

// What an ad implementation reports.
enum class ZAdEvent {
  AdNotReady = 0,
  AdLoaded = 1,
  AdLoadedFail = 2,
  AdStart = 3,
  AdShowFailed = 4,
  AdClick = 5,
  AdExpired = 6,
  AdRevenuePaid = 7,
  AdClose = 8,
  AdReward = 9,
};

[[nodiscard]] const char* ZAdTypeName(ZAdType type);
[[nodiscard]] const char* ZAdEventName(ZAdEvent event);

// The user-id tags a show request carries back in every callback.
namespace AdTag {
inline constexpr const char* IV = "IV";
inline constexpr const char* RV = "RV";
inline constexpr const char* RIV = "RIV";
inline constexpr const char* Banner = "Banner";
inline constexpr const char* MRec = "MRec";
}  // namespace AdTag

}  // namespace Zelk
