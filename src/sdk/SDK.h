#pragma once
#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "sdk/ZSDKBehaviour.h"
#include "sdk/ZTrackingImpl.h"

namespace Zelk {

// The game-facing facade of the ads and tracking framework; one per process, made by the
// persistent root. Every call goes through SDK::Instance(), which is null until it exists.
class SDK final : public ZSDKBehaviour {
 public:
  using det = std::function<void()>;

  // The facade of this run, or null before the root is built (or after it is destroyed).
  [[nodiscard]] static SDK* Instance();

  void Awake() override;
  void OnDestroy() override;

  // Rewarded video for the reward the battle controller's WhitchAd names, at placement "RV":
  // the reward arrives as the matching event-centre event.
  void ShowRV();
  // Rewarded video whose reward is `detegate`, at placement `tex`.
  void ShowRV(det detegate, const std::string& tex);
  // Interstitial at placement `tex`.
  void ShowIV(const std::string& tex);
  void ShowBanner();
  void HideBanner();
  void ShowMRec();
  void CloseMRec();
  // A named tracking event with (key, value) pairs.
  void LOG(const std::string& type, const ZTrackPairs& pairs);

  // The reward routing of ShowRV(): broadcasts the event WhitchAd names (nothing for others).
  static void DeliverReward(int whitchAd);

 private:
  static engine::Handle<SDK>& InstanceHandle();
};

}  // namespace Zelk
