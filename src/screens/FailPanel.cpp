/*
 * Connects the choices of a lost battle to the game manager. The video button only requests an ad,
 * and the revival follows when the AdRespawn event arrives; the free button revives at once, and
 * the No button ends the run. Start and OnDestroy bracket the subscription, while open_, true
 * between OnEnter and OnExit, decides whether the event counts.
 */
#include "screens/FailPanel.h"

#include <string>

#include "analytics/LogServerManager.h"
#include "battle/EventCenter.h"
#include "battle/GameManager.h"
#include "battle/IPlayerWeapon.h"
#include "data/MyWeaponData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "screens/ScreenSupport.h"
#include "ui/UIManager.h"
#include "weapons/WeaponScript.h"

void FailPanel::Start() {
  if (engine::Button* b = btn_Yes.Get())
    b->onClick.AddListener([] { GameManager::Instance()->ShowRewardAD(2); });
  if (engine::Button* b = btn_No.Get()) b->onClick.AddListener([this] { GiveUp(); });
  if (engine::Button* b = btn_Free.Get()) b->onClick.AddListener([this] { Respawn(); });
  (void)EventCenter::AddListener(EventTypeEnum::AdRespawn, this, &FailPanel::OnRespawnReward);
}

void FailPanel::OnDestroy() {
  (void)EventCenter::RemoveListener(EventTypeEnum::AdRespawn, this, &FailPanel::OnRespawnReward);
}

void FailPanel::Reflect(engine::Reflector& r) {
  UIBase::Reflect(r);
  r.Field("btn_Yes", btn_Yes);
  r.Field("btn_No", btn_No);
  r.Field("btn_Free", btn_Free);
}

void FailPanel::OnEnter() {
  UIBase::OnEnter();
  open_ = true;
  if (engine::Button* b = btn_No.Get()) b->gameObject()->SetActive(true);
  if (engine::Button* b = btn_Yes.Get()) b->gameObject()->SetActive(true);
  // Strictly below -1: level -2 gets the free revival, levels -1, 0 and up do not.
  if (engine::Button* b = btn_Free.Get()) b->gameObject()->SetActive(GameManager::Instance()->nowLevel < -1);
  GameManager::Instance()->SetGetTrophy(false);
  screens::PlaySound(AudioType::失败);
}

void FailPanel::OnExit() {
  open_ = false;
  UIBase::OnExit();
}

void FailPanel::OnRespawnReward() {
  // Only a video watched from this panel revives.
  if (!open_) return;
  Respawn();
}

// Shared by the free button and the ad event. Without a weapon or its row the bullet count stays
// as it is, but the battle still resumes and the panel still closes.
void FailPanel::Respawn() {
  GameManager* gm = GameManager::Instance();
  if (IPlayerWeapon* weapon = gm->NowWeapon()) {
    if (const MyWeaponData* row = weapon->WeaponRow()) gm->SetBulletNumber(row->bulletCount);
  }
  if (auto* script = dynamic_cast<WeaponScript*>(gm->nowWeapon.Get())) script->Reload();
  gm->gameState = GameState::Battle;
  UIManager::Instance()->PopPanel(gameObject()->name());
}

void FailPanel::GiveUp() {
  // From here on only static names and managers are used, so the remaining steps do not depend on
  // this panel still being alive.
  UIManager::Instance()->PopPanel(gameObject()->name());
  UIManager::Instance()->PopPanel(kBattlePanelName);
  GameManager* gm = GameManager::Instance();
  gm->FailBackToMain();
  if (LogServerManager* log = LogServerManager::Instance())
    log->LogMissionPassEvent(std::to_string(gm->nowLevel), "0");
}
