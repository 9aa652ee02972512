/*
 * Asks for a store rating and pays for it on a second page. btn_YesClick opens the store, marks
 * the game as rated and swaps RateObj for RewardObj; btn_GetClick then pays and closes.
 * btn_NoClick closes without touching RatedGame.
 */
#include "screens/RatePanel.h"

#include "BuildSettings.h"
#include "battle/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/platform/Application.h"
#include "profile/SaveData.h"
#include "screens/ScreenSupport.h"
#include "ui/UIManager.h"

void RatePanel::Reflect(engine::Reflector& r) {
  UIBase::Reflect(r);
  r.Field("btn_Yes", btn_Yes);
  r.Field("btn_No", btn_No);
  r.Field("btn_Get", btn_Get);
  r.Field("RateObj", RateObj);
  r.Field("RewardObj", RewardObj);
}

void RatePanel::Start() {
  const engine::Handle<RatePanel> self(this);
  screens::OnClick(btn_Yes.Get(), [self] {
    if (RatePanel* p = self.Get()) p->btn_YesClick();
  });
  screens::OnClick(btn_No.Get(), [self] {
    if (RatePanel* p = self.Get()) p->btn_NoClick();
  });
  screens::OnClick(btn_Get.Get(), [self] {
    if (RatePanel* p = self.Get()) p->btn_GetClick();
  });
}

void RatePanel::OnEnter() {
  UIBase::OnEnter();
  if (GameManager* gm = GameManager::Instance()) gm->SetGetTrophy(false);
  screens::PlaySound(AudioType::失败);
}

std::string RatePanel::StorePage(std::string_view storeAddress, std::string_view packageId) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string page(storeAddress);
  // The unsigned type keeps bytes from 128 up non-negative, so c >> 4 is a valid index into kHex.
  // A slash, 0x2F, becomes "%2F".
  for (unsigned char c : packageId) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~';
    if (plain) {
      page += static_cast<char>(c);
    } else {
      page += '%';
      page += kHex[c >> 4];
      page += kHex[c & 15];
    }
  }
  return page;
}

void RatePanel::btn_YesClick() {
  screens::PlayClick();
  const std::string page = StorePage(tw::settings::kStoreUrl, tw::settings::kPackageId);
  // A failed open is logged and the steps below still run.
  if (!engine::Application::OpenURL(page)) engine::Log::Error("RatePanel: the store page {} could not be opened", page);
  SaveData::Instance().RatedGame = true;
  screens::SetActive(RateObj, false);
  screens::SetActive(RewardObj, true);
}

void RatePanel::btn_GetClick() {
  if (!rewarded_) {
    // Set before the payment and not reset in this class, so further clicks only ask to close the
    // panel.
    rewarded_ = true;
    screens::AddMoney(kReward, 5);
  }
  UIManager::Instance()->PopPanel(gameObject()->name());
}

void RatePanel::btn_NoClick() {
  UIManager::Instance()->PopPanel(gameObject()->name());
  screens::PlayClick();
}
