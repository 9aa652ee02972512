/*
 * Sets the stored time of every listed trophy to 0 once the refresh event arrives. The ad button
 * only asks GameManager for the ad; the work is done in AdRefreshTrophy, which Start registers
 * with EventCenter and OnDestroy takes off again.
 */
#include "screens/RefreshTrophyPanel.h"

#include "battle/EventCenter.h"
#include "battle/GameManager.h"
#include "engine/core/Reflect.h"
#include "profile/SaveData2.h"
#include "screens/ScreenSupport.h"
#include "ui/UIManager.h"

void RefreshTrophyPanel::Reflect(engine::Reflector& r) {
  UIBase::Reflect(r);
  r.Field("btn_AD", btn_AD);
  r.Field("btn_No", btn_No);
  r.Field("trophygetids", trophygetids);
}

void RefreshTrophyPanel::Start() {
  screens::OnClick(btn_AD.Get(), [] {
    if (GameManager* gm = GameManager::Instance()) gm->ShowRewardAD(3);
  });
  screens::OnClick(btn_No.Get(), [self = engine::Handle<RefreshTrophyPanel>(this)] {
    if (RefreshTrophyPanel* p = self.Get()) UIManager::Instance()->PopPanel(p->gameObject()->name());
  });
  if (!listening_) {
    // Keeps whether the listener was accepted, so OnDestroy removes only one that was registered.
    listening_ = EventCenter::AddListener(EventTypeEnum::AdRefreshTrophy, this, &RefreshTrophyPanel::AdRefreshTrophy).ok;
  }
}

void RefreshTrophyPanel::OnDestroy() {
  if (listening_) (void)EventCenter::RemoveListener(EventTypeEnum::AdRefreshTrophy, this, &RefreshTrophyPanel::AdRefreshTrophy);
  listening_ = false;
}

void RefreshTrophyPanel::AdRefreshTrophy() {
  SaveData2& profile = SaveData2::Instance();
  trophygetids.clear();
  // The ids are copied out first so that SetTrophyTime is not called while the collection is being
  // walked.
  for (const auto& [id, time] : profile.Trophytime()) trophygetids.push_back(id);
  for (int id : trophygetids) profile.SetTrophyTime(id, 0);
  UIManager::Instance()->PopPanel(gameObject()->name());
}
