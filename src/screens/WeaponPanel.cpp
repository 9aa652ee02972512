/*
 * Builds the weapon rows by cloning a template and shows the preview models while the screen is
 * open. Build runs once from Start and joins three sources by weapon: the table row by id, the
 * preview image by prefab name, and the cloned WeaponItem that receives both. OnEnter and OnExit
 * then switch the models on and off, and each entry has the existing rows refresh themselves.
 */
#include "screens/WeaponPanel.h"

#include <string>

#include "data/DataManager.h"
#include "data/MyData.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "profile/SaveData.h"
#include "screens/ScreenSupport.h"
#include "ui/UIController.h"
#include "ui/UIManager.h"

void WeaponPanel::Reflect(engine::Reflector& r) {
  UIBase::Reflect(r);
  r.Field("WeaponContent", WeaponContent);
  r.Field("list_RenderWeapon", list_RenderWeapon);
  r.Field("MainItem", MainItem);
  r.Field("ItemList", ItemList);
  r.Field("close", close);
  r.Field("back", back);
  r.Field("display", display);
}

void WeaponPanel::Start() { Build(); }

void WeaponPanel::Build() {
  if (built_) return;
  // Set before the work starts, so a build that stops at the error below is not tried again and
  // the buttons are not wired twice.
  built_ = true;
  for (const auto& button : {close, back}) {
    screens::OnClick(button.Get(), [self = engine::Handle<WeaponPanel>(this)] {
      if (WeaponPanel* p = self.Get()) p->CloseOnClick();
    });
  }
  UIController* hub = screens::Hub();
  if (!WeaponContent.Get() && hub) WeaponContent = hub->_WeapenDisplay;
  SaveData& profile = SaveData::Instance();
  // A profile without weapons is given weapon 0 before the rows are filled.
  if (profile.List_WeaponGot().empty()) profile.List_WeaponGot().Add(0);

  WeaponItem* templ = MainItem.Get();
  DataManager* dataManager = DataManager::Instance();
  if (!templ || !dataManager) {
    engine::Log::Error("WeaponPanel: the row template or the data manager is missing");
    return;
  }
  // Leaves out the last weapon: a table of 11 gives ids 0 to 9. An empty table gives -1, and the
  // loop does not run.
  const int rows = static_cast<int>(dataManager->list_WeaponData().size()) - 1;
  engine::Transform* parent = templ->transform()->parent();
  for (int id = 0; id < rows; ++id) {
    const MyWeaponData* row = MyData::GetMyWeaponDataByID(id);
    if (!row) {
      engine::Log::Error("WeaponPanel: weapon {} is not in the weapon table", id);
      continue;
    }
    auto* copy = engine::Object::Instantiate(templ->gameObject(), parent);
    // Named by weapon id, so each row has its own path.
    copy->SetName(templ->gameObject()->name() + std::to_string(id));
    WeaponItem* item = copy->GetComponent<WeaponItem>();
    ItemList.emplace_back(item);
    // Init comes before the row receives its data.
    item->Init();
    engine::Log::Info("{}", row->prefab_name);
    // Stays null when no image carries the prefab name, and the row is then set up without one.
    engine::Object* texture = nullptr;
    for (const auto& t : list_RenderWeapon) {
      if (t.Get() && t.Get()->name() == row->prefab_name) {
        texture = t.Get();
        break;
      }
    }
    item->SetItemData(*row, texture);
  }
}

void WeaponPanel::ShowDisplay(bool shown) {
  engine::GameObject* shownDisplay = display.Get();
  if (!shownDisplay) return;
  engine::Transform* t = shownDisplay->transform();
  // Switches all the models together, including one that an offer panel may have switched on by
  // itself.
  for (int i = 0; i < t->childCount(); ++i) t->GetChild(i)->gameObject()->SetActive(shown);
}

void WeaponPanel::OnEnter() {
  if (UIController* hub = screens::Hub(); hub && hub->_WeapenDisplay.Get()) display = hub->_WeapenDisplay;
  // Falls back to the panel's own content object when the hub has no display.
  if (!display.Get()) display = WeaponContent;
  ShowDisplay(true);
  // If the panel is entered before Build has run, the list is empty and nothing is refreshed here.
  for (const auto& item : ItemList) {
    if (WeaponItem* row = item.Get()) row->ReNewData();
  }
  UIBase::OnEnter();
}

void WeaponPanel::OnExit() {
  ShowDisplay(false);
  UIBase::OnExit();
}

void WeaponPanel::CloseOnClick() {
  screens::PlayClick();
  UIManager::Instance()->PopPanel(gameObject()->name());
}
