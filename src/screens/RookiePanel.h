#pragma once
#include "screens/WeaponOfferPanel.h"

// The rookie offer: weapon 2 for good, for a rewarded video. Opened once a battle runs while the
// player still has only the first weapon.
class RookiePanel final : public WeaponOfferPanel {
 public:
  static constexpr int kRookieWeapon = 2;

  void Start() override;
  void OnEnter() override;

 protected:
  void OnReward() override;
  [[nodiscard]] EventTypeEnum RewardEvent() const override { return EventTypeEnum::AdRookieWeapon; }
  [[nodiscard]] int AdIndex() const override { return 8; }
};
