#pragma once
#include "engine/routine/Routine.h"
#include "screens/WeaponOfferPanel.h"

// The trial offer: a weapon the player does not own, for the running level only. Opened at the
// start of a battle while a stronger weapon is still locked.
class TryWeaponPanel final : public WeaponOfferPanel {
 public:
  void OnEnter() override;
  void OnExit() override;

 protected:
  void OnReward() override;
  [[nodiscard]] EventTypeEnum RewardEvent() const override { return EventTypeEnum::AdTryWeapon; }
  [[nodiscard]] int AdIndex() const override { return 7; }

 private:
  engine::Routine ShrinkLater();
};
