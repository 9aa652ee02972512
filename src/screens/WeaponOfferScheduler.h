#pragma once
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"

class GameManager;

// Opens the three weapon offers during a battle, never in the menu: they switch or give the
// running weapon, and a menu has none.
//  - the rookie offer at the start of a battle from level 2 on, while the player owns only the
//    first weapon;
//  - otherwise the trial offer at the start of every third level while a stronger weapon is locked;
//  - the super-weapon offer once per battle when the bullets run low and a weapon is still locked.
// "The start" is the first frame with the battle's weapon up and no offer or result on top.
class WeaponOfferScheduler final : public engine::MonoBehaviour {
 public:
  static constexpr int kLowBullets = 3;
  static constexpr int kRookieFromLevel = 2;
  static constexpr int kTrialEveryLevels = 3;

  void Update() override;
  void Reflect(engine::Reflector& r) override;

  // Whether a weapon stronger than the selected one is still locked (the rocket launcher aside).
  [[nodiscard]] static bool StrongerWeaponLocked();

  bool startChecked = false;
  bool superOffered = false;

 private:
  // The battle controller, found once: a search every frame cost a third of a battle frame.
  GameManager* Battle();
  engine::Handle<GameManager> battle_;
};
