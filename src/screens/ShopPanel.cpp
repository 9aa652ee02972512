/*
 * Pays the shop's two gifts. The daily one is paid directly on the button press, guarded by the
 * date in the profile. The video one is split: the press sets a flag and asks for the ad, and the
 * payout happens later, when the AdFreeMoney event arrives and finds that flag set. The event
 * listener lives from Start to OnDestroy.
 */
#include "screens/ShopPanel.h"

#include <string>
#include <utility>

#include "battle/EventCenter.h"
#include "battle/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/random/Random.h"
#include "engine/ui/Text.h"
#include "profile/SaveData.h"
#include "screens/ScreenSupport.h"
#include "ui/UIManager.h"

void ShopPanel::Reflect(engine::Reflector& r) {
  UIBase::Reflect(r);
  r.Field("btn_Free", btn_Free);
  r.Field("btn_AdFree", btn_AdFree);
  r.Field("obj_Received", obj_Received);
  r.Field("obj_MoneyTween", obj_MoneyTween);
  r.Field("text_Yes", text_Yes);
  r.Field("text_No", text_No);
  r.Field("close", close);
}

void ShopPanel::Awake() {
  UIBase::Awake();
  screens::OnClick(close.Get(), [self = engine::Handle<ShopPanel>(this)] {
    if (ShopPanel* p = self.Get()) p->CloseClick();
  });
}

void ShopPanel::Start() {
  screens::OnClick(btn_Free.Get(), [self = engine::Handle<ShopPanel>(this)] {
    if (ShopPanel* p = self.Get()) p->TakeGift();
  });
  screens::OnClick(btn_AdFree.Get(), [self = engine::Handle<ShopPanel>(this)] {
    // Set before the ad is requested, so a reward event raised during that call is already
    // accepted.
    if (ShopPanel* p = self.Get()) p->awaitingVideo_ = true;
    if (GameManager* gm = GameManager::Instance()) gm->ShowRewardAD(6);
  });
  engine::Log::Info("{}", SaveData::Instance().gotDailyFreeGift.ToIso8601());
  CheckGift();
  // Remembers whether registration succeeded, so OnDestroy removes only a listener that was really
  // added.
  if (!listening_) listening_ = EventCenter::AddListener(EventTypeEnum::AdFreeMoney, this, &ShopPanel::AdFreeMoney).ok;
  screens::SetActive(text_No, false);
  screens::SetActive(text_Yes, false);
}

void ShopPanel::OnDestroy() {
  if (listening_) (void)EventCenter::RemoveListener(EventTypeEnum::AdFreeMoney, this, &ShopPanel::AdFreeMoney);
  listening_ = false;
}

void ShopPanel::CloseClick() {
  screens::PlayClick();
  UIManager::Instance()->PopPanel(gameObject()->name());
}

// Pairs compare by year first. Stored 2024 day 366 against now 2025 day 1 is not taken; stored
// 2025 day 1 against now 2024 day 366 still is.
bool ShopPanel::GiftTaken(const LocalDateTime& stored, const LocalDateTime& now) {
  return std::pair(stored.Year(), stored.DayOfYear()) >= std::pair(now.Year(), now.DayOfYear());
}

void ShopPanel::CheckGift() {
  const bool taken = GiftTaken(SaveData::Instance().gotDailyFreeGift, LocalDateTime::Now());
  screens::SetActive(btn_Free, !taken);
  screens::SetActive(obj_Received, taken);
}

void ShopPanel::TakeGift() {
  screens::PlayClick();
  // Stored before the money is paid, so a second press in the same frame finds the gift taken.
  if (GiftTaken(SaveData::Instance().gotDailyFreeGift, LocalDateTime::Now())) {
    // The button was still showing for a used gift, so bring the page up to date.
    CheckGift();
    return;
  }
  SaveData::Instance().gotDailyFreeGift = LocalDateTime::Now();
  screens::AddMoney(kDailyGift, 2);
  CheckGift();
}

void ShopPanel::AdFreeMoney() {
  if (!awaitingVideo_) return;
  // Cleared before paying, so one request pays once.
  awaitingVideo_ = false;
  screens::PlayClick();
  // The upper bound is exclusive; passing 1001 lets 1000 be drawn.
  const int amount = engine::Random::Range(kVideoMin, kVideoMax + 1);
  if (engine::GameObject* go = obj_MoneyTween.Get()) {
    // The search includes inactive children because the object is only switched on afterwards.
    if (auto* text = go->GetComponentInChildren<engine::Text>(true)) text->SetText("+" + std::to_string(amount));
    go->SetActive(true);
  }
  screens::AddMoney(amount, 2);
}
