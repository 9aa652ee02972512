/*
 * Runs the trial weapon offer: the body slides up from -700 over 0.2 s, and a reward switches the
 * battle to the weapon without adding it to the owned list.
 */
#include "screens/TryWeaponPanel.h"

#include "battle/GameManager.h"
#include "engine/routine/Waits.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

void TryWeaponPanel::OnEnter() {
  transform()->SetLocalScale(engine::Vector3::one());
  if (engine::Transform* b = body()) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(b)) {
      rect->SetAnchoredPosition3D(engine::Vector3(0, -700, 0));
      engine::AnchorPosYTo(rect, 0, 0.2f);
    }
  }
  ChooseWeapon();
  SetData();
}

void TryWeaponPanel::OnExit() {
  if (GameManager* gm = GameManager::Instance()) gm->cantMoveScreen = false;
  StartCoroutine(ShrinkLater());
}

engine::Routine TryWeaponPanel::ShrinkLater() {
  // Keeps the panel at full scale for 0.2 s after the exit before it shrinks to nothing.
  co_await engine::WaitForSeconds(0.2f);
  transform()->SetLocalScale(engine::Vector3::zero());
}

void TryWeaponPanel::OnReward() {
  HideModel();
  if (GameManager* gm = GameManager::Instance()) (void)gm->ChangeWeapon(WeaponIndex);
  Pop();
}
