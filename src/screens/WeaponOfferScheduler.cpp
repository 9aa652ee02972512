/*
 * Decides frame by frame whether a running battle should be interrupted by a weapon offer. Update
 * first checks that a battle is on and the screen is free, then tries the start-of-battle offers,
 * then the low-bullet one. Two flags remember what this battle has already been through, and
 * leaving the battle state clears them for the next one.
 */
#include "screens/WeaponOfferScheduler.h"

#include "battle/GameManager.h"
#include "battle/GameState.h"
#include "battle/IPlayerWeapon.h"
#include "data/MyData.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "profile/SaveData.h"
#include "screens/RookiePanel.h"
#include "screens/WeaponOfferPanel.h"
#include "ui/BattlePanel.h"
#include "ui/UIManager.h"

namespace {

// Nothing but the battle display is open.
bool OnlyTheBattleDisplay() {
  UIManager* ui = UIManager::Instance();
  if (!ui) return false;
  UIBase* top = ui->top();
  return !top || top->gameObject()->name() == "BattlePanel(Clone)";
}

}  // namespace

void WeaponOfferScheduler::Reflect(engine::Reflector& r) {
  r.Field("startChecked", startChecked);
  r.Field("superOffered", superOffered);
}

bool WeaponOfferScheduler::StrongerWeaponLocked() {
  const SaveData& profile = SaveData::Instance();
  const MyWeaponData* selected = MyData::GetMyWeaponDataByID(profile.nowSelectWeapon);
  const float power = selected ? selected->power : 0;
  for (int id : WeaponOfferPanel::OfferPool()) {
    const MyWeaponData* row = MyData::GetMyWeaponDataByID(id);
    // The ownership test is needed because OfferPool returns an owned weapon when all are owned.
    if (row && row->power > power && !SaveData::Instance().List_WeaponGot().Contains(id)) return true;
  }
  return false;
}

GameManager* WeaponOfferScheduler::Battle() {
  // The search repeats each frame until a controller is found, and again if the handle has gone
  // empty.
  if (!battle_) {
    auto found = engine::FindObjectsOfType<GameManager>();
    if (!found.empty()) battle_ = found.front();
  }
  return battle_.Get();
}

void WeaponOfferScheduler::Update() {
  GameManager* gm = Battle();
  if (!gm || gm->gameState != GameState::Battle) {
    startChecked = false;
    superOffered = false;
    return;
  }
  // Once the goal is reached the result is on its way: an offer opened now would end up under
  // the result panel and keep the battle display on the stack after the return to the hub.
  if (!gm->NowWeapon() || !OnlyTheBattleDisplay() || !BattlePanel::isend) return;
  SaveData& profile = SaveData::Instance();
  if (!startChecked) {
    // Set before the conditions are tested, so the start offers get one chance per battle even
    // when neither applies.
    startChecked = true;
    const int level = gm->NowLevel();
    const PList<int>& owned = profile.List_WeaponGot();
    if (level >= kRookieFromLevel && !owned.Contains(RookiePanel::kRookieWeapon) && owned.Count() <= 1) {
      UIManager::Instance()->PushPanel(UIPanelType::RookiePanel);
      return;
    }
    // Levels 3, 6 and 9 pass. The lower bound keeps level 0 out, since 0 % 3 is also 0.
    if (level >= kTrialEveryLevels && level % kTrialEveryLevels == 0 && StrongerWeaponLocked()) {
      gm->cantMoveScreen = true;
      UIManager::Instance()->PushPanel(UIPanelType::TryWeaponPanel);
      // Returning here keeps the low-bullet offer from being pushed on top in the same frame.
      return;
    }
  }
  // With the limit at 3, this passes at 3, 2 or 1 bullets; an empty magazine does not trigger the
  // offer.
  if (!superOffered && gm->BulletNumber() > 0 && gm->BulletNumber() <= kLowBullets) {
    superOffered = true;
    bool locked = false;
    // A pool that is not empty proves nothing, as it may hold just the owned fallback, so each id
    // is checked against the profile.
    for (int id : WeaponOfferPanel::OfferPool()) locked |= !profile.List_WeaponGot().Contains(id);
    if (!locked) return;
    gm->cantMoveScreen = true;
    UIManager::Instance()->PushPanel(UIPanelType::SuperWeaponPanel);
  }
}
