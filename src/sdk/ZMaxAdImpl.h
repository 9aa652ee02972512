/*
 * Declares an ad implementation that copies its ad unit ids out of the configuration when
 * constructed, so later changes to the configuration do not reach it.
 */
#pragma once
#include <string>
#include <vector>

#include "sdk/ZAdImpl.h"
#include "services/ConfigManager.h"

namespace Zelk {

// The ad implementation over the mediation layer (MaxSdk).
class ZMaxAdImpl final : public ZAdImpl {
 public:
  ZMaxAdImpl(engine::MonoBehaviour* behaviour, const ConfigManager::Max& config, const std::string& userID);
  ~ZMaxAdImpl() override;

  void LoadAdImpl(ZAdType adType, const std::string& adUnitId) override;
  [[nodiscard]] bool IsAdLoadedImpl(ZAdType adType, const std::string& adUnitId) override;
  void HideAdImpl(ZAdType adType, const std::string& adUnitId) override;
  void ShowAdImpl(ZAdType adType, const std::string& adUnitId) override;
  void EnableDebug() override;

  std::string _adInterstitialId;
  std::string _adRewardedId;
  std::string _adBannerId;
  std::string _adMRecId;

 private:
  void OnSdkInitialized();
  void Subscribe();
  // Holds one remover per event subscription. A listener added without one would outlive this
  // object and call into freed memory.
  std::vector<std::function<void()>> unsubscribe_;
};

}  // namespace Zelk
