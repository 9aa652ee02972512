/*
 * Pays out the waiting idle income once per opening, doubled through the ad event or plain through
 * the No button. Both paths test and clear open_ first, so the earlier one wins and the other
 * returns at once, until OnEnter sets it again.
 */
#include "screens/OnlineRevenuePanel.h"

#include <string>

#include "battle/EventCenter.h"
#include "battle/GameManager.h"
#include "engine/core/Reflect.h"
#include "screens/ScreenSupport.h"
#include "ui/UIManager.h"

void OnlineRevenuePanel::Awake() {
  UIBase::Awake();
  if (engine::Button* b = btn_AD.Get())
    b->onClick.AddListener([] { GameManager::Instance()->ShowRewardAD(5); });
  if (engine::Button* b = btn_No.Get()) b->onClick.AddListener([this] { Collect(); });
}

void OnlineRevenuePanel::Start() {
  (void)EventCenter::AddListener(EventTypeEnum::AdOnlineRevenue, this, &OnlineRevenuePanel::OnReward);
}

void OnlineRevenuePanel::OnDestroy() {
  (void)EventCenter::RemoveListener(EventTypeEnum::AdOnlineRevenue, this, &OnlineRevenuePanel::OnReward);
}

void OnlineRevenuePanel::Reflect(engine::Reflector& r) {
  UIBase::Reflect(r);
  r.Field("btn_AD", btn_AD);
  r.Field("btn_No", btn_No);
  r.Field("text_Money", text_Money);
}

void OnlineRevenuePanel::OnEnter() {
  UIBase::OnEnter();
  open_ = true;
  // The amount shown is read once on opening; the payouts read OnlineRevenue afresh.
  if (engine::Text* t = text_Money.Get()) t->SetText(std::to_string(GameManager::Instance()->OnlineRevenue));
}

void OnlineRevenuePanel::OnReward() {
  if (!open_) return;
  open_ = false;
  GameManager* gm = GameManager::Instance();
  if (gm->OnlineRevenue > 0) {
    // With 120 waiting this pays 240, where Collect pays 120. Zeroing the income afterwards keeps
    // it from being paid again at the next opening.
    screens::AddMoney(2 * gm->OnlineRevenue, 10);
    gm->OnlineRevenue = 0;
  }
  UIManager::Instance()->PopPanel(gameObject()->name());
}

void OnlineRevenuePanel::Collect() {
  if (!open_) return;
  open_ = false;
  GameManager* gm = GameManager::Instance();
  // With nothing waiting no money is added, but the panel still closes.
  if (gm->OnlineRevenue > 0) {
    screens::AddMoney(gm->OnlineRevenue, 5);
    gm->OnlineRevenue = 0;
  }
  UIManager::Instance()->PopPanel(gameObject()->name());
}
