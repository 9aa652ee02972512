/*
 * Replaces the game state while the player decides on a rocket launcher. OnEnter saves the state
 * and sets it to Fail; useRPG and notuse create the player's weapon and end in onclose, which puts
 * the saved state back. lookad only starts the video, whose reward callback leads to useRPG. These
 * three check open_ first, and onclose relies on its callers for that check.
 */
#include "screens/RPGPanel.h"

#include "battle/GameManager.h"
#include "data/DataManager.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "profile/SaveData.h"
#include "screens/ScreenSupport.h"
#include "sdk/SDK.h"
#include "ui/BattlePanel.h"
#include "ui/UIController.h"
#include "ui/UIManager.h"

void RPGPanel::Awake() {
  if (engine::Button* b = close.Get()) b->onClick.AddListener([this] { notuse(); });
  if (engine::Button* b = ad.Get()) b->onClick.AddListener([this] { lookad(); });
  if (engine::Button* b = no.Get()) b->onClick.AddListener([this] { notuse(); });
  if (engine::Button* b = free.Get()) b->onClick.AddListener([this] { useRPG(); });
  UIBase::Awake();
}

void RPGPanel::Reflect(engine::Reflector& r) {
  UIBase::Reflect(r);
  r.Field("close", close);
  r.Field("ad", ad);
  r.Field("no", no);
  r.Field("free", free);
  r.Field("state", state);
  r.Field("showtex", showtex);
  r.Field("tex", tex);
  r.Field("gunmodule", gunmodule);
}

void RPGPanel::OnEnter() {
  if (DataManager* data = DataManager::Instance()) {
    for (const auto& row : data->list_WeaponData()) {
      // A row with 3 bullets gives "RPG*3" at the end; with no matching row the text keeps its
      // earlier value.
      if (row.Name == kLauncherRow) tex = "Watch an advertisement to get RPG*" + std::to_string(row.Bullet);
    }
  }
  if (engine::Text* t = showtex.Get()) t->SetText(tex);
  GameManager* gm = GameManager::Instance();
  // Below level 2 only the free button of these three is shown; from level 2 on the ad and refusal
  // buttons take its place.
  const bool early = gm->nowLevel < 2;
  if (engine::Button* b = free.Get()) b->gameObject()->SetActive(early);
  if (engine::Button* b = ad.Get()) b->gameObject()->SetActive(!early);
  if (engine::Button* b = no.Get()) b->gameObject()->SetActive(!early);
  // Cleared first, so a search that finds nothing cannot leave the preview of an earlier opening.
  gunmodule = {};
  if (auto* hub = dynamic_cast<UIController*>(IMenuShell::Current())) {
    if (engine::GameObject* display = hub->_WeapenDisplay.Get()) {
      engine::Transform* t = display->transform();
      for (int i = 0; i < t->childCount(); ++i) {
        if (t->GetChild(i)->gameObject()->name() == kPreviewName) gunmodule = t->GetChild(i)->gameObject();
      }
    }
  }
  screens::SetActive(gunmodule, true);
  // Must be read before the next line overwrites it, since onclose restores from it.
  state = gm->gameState;
  gm->gameState = GameState::Fail;
  open_ = true;
  UIBase::OnEnter();
}

void RPGPanel::lookad() {
  if (!open_) return;
  screens::PlayClick();
  if (Zelk::SDK* sdk = Zelk::SDK::Instance()) {
    sdk->ShowRV(
        [self = engine::Handle<RPGPanel>(this)] {
          if (RPGPanel* p = self.Get()) p->useRPG();
        },
        "获取RPG");
  }
}

void RPGPanel::useRPG() {
  if (!open_) return;
  const auto& rows = DataManager::Instance()->list_WeaponData();
  // The last table row supplies the id, so adding a row at the end changes the weapon given.
  if (!rows.empty()) GameManager::Instance()->InitPlayerController(rows.back().Id);
  onclose();
}

void RPGPanel::notuse() {
  if (!open_) return;
  GameManager::Instance()->InitPlayerController(SaveData::Instance().nowSelectWeapon);
  onclose();
}

void RPGPanel::onclose() {
  open_ = false;
  screens::SetActive(gunmodule, false);
  GameManager::Instance()->gameState = state;
  UIManager::Instance()->PopPanel(gameObject()->name());
  if (BattlePanel* battle = BattlePanel::instance()) battle->WinDoScale();
}
