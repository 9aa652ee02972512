/*
 * Pins the inherited WeaponIndex to weapon 2 on both start and entry, and on reward adds it to the
 * owned list only if missing, then pops the panel.
 */
#include "screens/RookiePanel.h"

#include "engine/core/Log.h"
#include "profile/SaveData.h"

void RookiePanel::Start() {
  WeaponIndex = kRookieWeapon;
  WeaponOfferPanel::Start();
}

void RookiePanel::OnEnter() {
  UIBase::OnEnter();
  WeaponIndex = kRookieWeapon;
  SetData();
}

void RookiePanel::OnReward() {
  PList<int>& owned = SaveData::Instance().List_WeaponGot();
  if (!owned.Contains(WeaponIndex)) {
    engine::Log::Info("Rookie panel add weapon id:{}", WeaponIndex);
    owned.Add(WeaponIndex);
  }
  HideModel();
  Pop();
}
