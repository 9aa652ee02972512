/*
 * Shows one weapon in the shop list and handles its button. Init has to come before SetItemData,
 * because it sets the maxima the sliders are divided by. The profile holds the owned list and the
 * selected weapon; a click changes the profile first and the cards are then redrawn from it, so a
 * card keeps no owned or selected state of its own.
 */
#include "screens/WeaponItem.h"

#include <algorithm>

#include "battle/GameManager.h"
#include "engine/core/Reflect.h"
#include "engine/math/NumberFormat.h"
#include "profile/SaveData.h"
#include "screens/ScreenSupport.h"
#include "screens/WeaponPanel.h"

void WeaponItem::Reflect(engine::Reflector& r) {
  r.Field("GUN_Name", GUN_Name);
  r.Field("BUY_Button", BUY_Button);
  r.Field("BUY", BUY);
  r.Field("BulletNumber", BulletNumber);
  r.Field("BulletPower", BulletPower);
  r.Field("BuyButtonImage", BuyButtonImage);
  r.Field("Using", Using);
  r.Field("ShowImg", ShowImg);
  r.Field("panel", panel);
  // The row's weapon id; the rest of the row is the weapon table's.
  r.Field("data", data.id);
  r.Field("maxpower", maxpower);
  r.Field("maxnumber", maxnumber);
}

void WeaponItem::Init() {
  maxpower = 180;
  maxnumber = 34;
  if (engine::Button* button = BUY.Get(); button && clickListener_ < 0) {
    clickListener_ = button->onClick.AddListener([self = engine::Handle<WeaponItem>(this)] {
      if (WeaponItem* item = self.Get()) item->BuyOnClick();
    });
  }
  gameObject()->SetActive(true);
}

void WeaponItem::SetItemData(const MyWeaponData& row, engine::Object* rander) {
  data = row;
  if (engine::Text* t = GUN_Name.Get()) t->SetText(data.name);
  if (engine::RawImage* img = ShowImg.Get()) {
    img->SetTexture(rander);
    // No camera image: an empty preview rather than a white box.
    img->SetEnabled(rander != nullptr);
  }
  // Both sliders take fractions of the maxima: 17 bullets of 34 give 0.5.
  if (engine::Slider* s = BulletNumber.Get()) s->SetValue(static_cast<float>(data.bulletCount) / maxnumber);
  if (engine::Slider* s = BulletPower.Get()) s->SetValue(data.power / maxpower);
  ReNewData();
}

void WeaponItem::ReNewData() {
  SaveData& profile = SaveData::Instance();
  const bool selected = profile.nowSelectWeapon == data.id;
  const bool owned = profile.List_WeaponGot().Contains(data.id);
  if (engine::GameObject* u = Using.Get()) u->SetActive(selected);
  std::string label;
  bool enabled = true;
  // Just the weapon in use turns its button image off; an owned one offers a switch, and one not
  // owned shows its price.
  if (owned && selected) {
    label = "USING";
    enabled = false;
  } else if (owned) {
    label = "USE THIS";
  } else {
    label = engine::FormatNumber(data.money);
  }
  if (engine::Text* t = BUY_Button.Get()) t->SetText(label);
  if (engine::Image* img = BuyButtonImage.Get()) img->SetEnabled(enabled);
}

void WeaponItem::RenewAllData() {
  // A new selection also changes the card that was in use before, so the whole list is redrawn.
  // Without a panel, this card redraws alone.
  if (WeaponPanel* owner = panel.Get()) {
    for (const auto& item : owner->ItemList) {
      if (WeaponItem* row = item.Get()) row->ReNewData();
    }
  } else {
    ReNewData();
  }
}

void WeaponItem::BuyOnClick() {
  screens::PlayClick();
  SaveData& profile = SaveData::Instance();
  // Ownership is tested first, so switching back to a weapon is free. Otherwise money equal to the
  // price is enough, and a purchase also selects the weapon.
  if (profile.List_WeaponGot().Contains(data.id)) {
    profile.nowSelectWeapon = data.id;
  } else if (profile.Money() < data.money) {
    screens::ShowTips(screens::LocalText("1047"));
    if (GameManager::GADopen()) profile.SetMoney(profile.Money() + 10000);
  } else {
    profile.SetMoney(profile.Money() - data.money);
    profile.List_WeaponGot().Add(data.id);
    profile.nowSelectWeapon = data.id;
    screens::PlaySound(AudioType::获得钱);
  }
  RenewAllData();
}
