/*
 * A pure interface through which an ad implementation reports start-up, the outcome of a load and
 * the stages of a show, naming the ad by type and unit id.
 */
#pragma once
#include <string>

#include "sdk/ZAdTypes.h"

namespace Zelk {

// What an ad implementation calls back (the ad manager).
class IAdPlatformListener {
 public:
  // Virtual, so that deleting an implementer through this interface runs its own destructor.
  virtual ~IAdPlatformListener() = default;
  virtual void onInit() = 0;
  virtual void onAdLoaded(ZAdType adType, const std::string& adUnitId) = 0;
  virtual void AdLoadedFail(ZAdType adType, const std::string& adUnitId, const std::string& error) = 0;
  // The load reports above carry no adUserId; from here on each call passes it.
  virtual void onAdNotReady(ZAdType adType, const std::string& adUnitId, const std::string& adUserId) = 0;
  virtual void onAdStart(ZAdType adType, const std::string& adUnitId, const std::string& adUserId) = 0;
  virtual void onAdShowFailed(ZAdType adType, const std::string& adUnitId, const std::string& adUserId,
                              const std::string& error) = 0;
  virtual void onAdClosed(ZAdType adType, const std::string& adUnitId, const std::string& adUserId) = 0;
  virtual void onAdRewarded(ZAdType adType, const std::string& adUnitId, const std::string& adUserId) = 0;
};

}  // namespace Zelk
