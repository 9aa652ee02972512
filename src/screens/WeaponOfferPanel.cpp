/*
 * Implements what the weapon offers have in common, from picking a weapon to hearing that its
 * video was watched. A picked weapon travels as WeaponIndex: ChooseWeapon draws it from OfferPool,
 * and SetData turns it into a model, a camera image and two numbers. AdClick asks for the video
 * under AdIndex, and the answer comes back through the EventCenter event named by RewardEvent,
 * which ends in the subclass's OnReward.
 */
#include "screens/WeaponOfferPanel.h"

#include <algorithm>

#include "battle/EventCenter.h"
#include "battle/GameManager.h"
#include "data/DataManager.h"
#include "data/MyData.h"
#include "engine/core/Reflect.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "profile/SaveData.h"
#include "screens/ScreenSupport.h"
#include "ui/UIController.h"
#include "ui/UIManager.h"

namespace {
// The rocket launcher's id in the weapon table.
constexpr int kRocketLauncher = 10;
}  // namespace

void WeaponOfferPanel::Reflect(engine::Reflector& r) {
  UIBase::Reflect(r);
  r.Field("btn_No", btn_No);
  r.Field("btn_AdFree", btn_AdFree);
  r.Field("rawImage_Weapon", rawImage_Weapon);
  r.Field("text_Bullet", text_Bullet);
  r.Field("text_Power", text_Power);
  r.Field("tempObj", tempObj);
  r.Field("WeaponIndex", WeaponIndex);
}

void WeaponOfferPanel::Start() {
  // The handler holds a handle and not a bare pointer, so a click that arrives after the panel is
  // gone finds null and does nothing.
  screens::OnClick(btn_No.Get(), [self = engine::Handle<WeaponOfferPanel>(this)] {
    if (WeaponOfferPanel* p = self.Get()) p->NoClick();
  });
  screens::OnClick(btn_AdFree.Get(), [self = engine::Handle<WeaponOfferPanel>(this)] {
    if (WeaponOfferPanel* p = self.Get()) p->AdClick();
  });
  // The flag records whether the registration succeeded, so a repeated Start adds no second
  // listener and OnDestroy removes just what was added.
  if (!listening_) listening_ = EventCenter::AddListener(RewardEvent(), this, &WeaponOfferPanel::Reward).ok;
}

void WeaponOfferPanel::OnDestroy() {
  if (listening_) (void)EventCenter::RemoveListener(RewardEvent(), this, &WeaponOfferPanel::Reward);
  listening_ = false;
}

std::vector<int> WeaponOfferPanel::OfferPool() {
  std::vector<int> pool;
  int highest = 0;
  const PList<int>& owned = SaveData::Instance().List_WeaponGot();
  for (const MyWeaponData& row : MyData::myweapondatas()) {
    if (row.id == kRocketLauncher) continue;
    highest = std::max(highest, row.id);
    if (!owned.Contains(row.id)) pool.push_back(row.id);
  }
  // With nothing left to offer, the pool still holds one id, so ChooseWeapon can index it without
  // an empty check.
  if (pool.empty()) pool.push_back(highest);
  return pool;
}

void WeaponOfferPanel::ChooseWeapon() {
  const std::vector<int> pool = OfferPool();
  WeaponIndex = pool[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
}

void WeaponOfferPanel::SetData() {
  if (UIController* hub = screens::Hub()) {
    if (engine::GameObject* displays = hub->_WeapenDisplay.Get()) {
      engine::Transform* t = displays->transform();
      // The weapon's id serves as a child position here and as a row position below, so both lists
      // must stay in id order.
      if (WeaponIndex >= 0 && WeaponIndex < t->childCount()) {
        engine::GameObject* model = t->GetChild(WeaponIndex)->gameObject();
        // Remembered so that HideModel can switch off the same model later.
        tempObj = model;
        model->SetActive(true);
        auto* camera = model->GetComponentInChildren<engine::Camera>(true);
        if (engine::RawImage* img = rawImage_Weapon.Get(); img && camera) img->SetTexture(camera->targetTexture());
      }
    }
  }
  // Runs even when no model or camera was found: the image then stays visible if it already has a
  // texture and is hidden if it has none.
  if (engine::RawImage* img = rawImage_Weapon.Get()) img->SetEnabled(img->texture() != nullptr);
  if (DataManager* data = DataManager::Instance()) {
    const auto& rows = data->list_WeaponData();
    if (WeaponIndex >= 0 && WeaponIndex < static_cast<int>(rows.size())) {
      const WeaponData& row = rows[static_cast<size_t>(WeaponIndex)];
      if (engine::Text* t = text_Bullet.Get()) t->SetText(std::to_string(row.Bullet));
      if (engine::Text* t = text_Power.Get()) t->SetText(std::to_string(row.Power));
    }
  }
}

void WeaponOfferPanel::HideModel() { screens::SetActive(tempObj, false); }

void WeaponOfferPanel::NoClick() {
  HideModel();
  Pop();
}

void WeaponOfferPanel::AdClick() {
  if (GameManager* gm = GameManager::Instance()) gm->ShowRewardAD(AdIndex());
}

void WeaponOfferPanel::Pop() { UIManager::Instance()->PopPanel(gameObject()->name()); }
