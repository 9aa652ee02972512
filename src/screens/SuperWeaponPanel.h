#pragma once
#include "screens/WeaponOfferPanel.h"

// The super-weapon offer: a weapon the player does not own, given for good and taken into the
// running battle. Opened during a battle when the bullets run low.
class SuperWeaponPanel final : public WeaponOfferPanel {
 public:
  void OnEnter() override;
  void NoClick() override;

 protected:
  void OnReward() override;
  [[nodiscard]] EventTypeEnum RewardEvent() const override { return EventTypeEnum::AdFreeWeapon; }
  [[nodiscard]] int AdIndex() const override { return 4; }
};
