/*
 * Offers a weapon to keep during a battle: entering picks and shows one, and both ways out clear
 * cantMoveScreen, hide the model and pop the panel.
 */
#include "screens/SuperWeaponPanel.h"

#include "battle/GameManager.h"
#include "engine/core/Log.h"
#include "profile/SaveData.h"
#include "screens/ScreenSupport.h"

void SuperWeaponPanel::OnEnter() {
  UIBase::OnEnter();
  ChooseWeapon();
  SetData();
  screens::SetActive(btn_AdFree, true);
  screens::SetActive(btn_No, true);
}

void SuperWeaponPanel::NoClick() {
  if (GameManager* gm = GameManager::Instance()) gm->cantMoveScreen = false;
  HideModel();
  Pop();
}

void SuperWeaponPanel::OnReward() {
  GameManager* gm = GameManager::Instance();
  if (gm) gm->cantMoveScreen = false;
  PList<int>& owned = SaveData::Instance().List_WeaponGot();
  // Checked first so the id is not listed twice; a weapon already owned is still switched to.
  if (!owned.Contains(WeaponIndex)) {
    engine::Log::Info("super weapon panel add weapon id:{}", WeaponIndex);
    owned.Add(WeaponIndex);
  }
  HideModel();
  if (gm) (void)gm->ChangeWeapon(WeaponIndex);
  Pop();
  // Ready for the next time it opens.
  ChooseWeapon();
  SetData();
}
