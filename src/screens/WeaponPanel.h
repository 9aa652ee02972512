#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "screens/WeaponItem.h"
#include "ui/UIBase.h"

// The weapon screen: one row per purchasable weapon (every weapon but the table's last, the
// rocket launcher), built at the first frame, refreshed on every entry and after every press.
class WeaponPanel final : public UIBase {
 public:
  void Start() override;
  void Reflect(engine::Reflector& r) override;

  void OnEnter() override;
  void OnExit() override;
  void CloseOnClick();

  [[nodiscard]] bool built() const { return built_; }

  engine::Handle<engine::GameObject> WeaponContent;
  // Preview camera images, each named after a weapon's prefab name.
  std::vector<engine::Handle<engine::Object>> list_RenderWeapon;
  engine::Handle<WeaponItem> MainItem;
  std::vector<engine::Handle<WeaponItem>> ItemList;
  engine::Handle<engine::GameObject> close;
  engine::Handle<engine::GameObject> back;
  engine::Handle<engine::GameObject> display;

 private:
  void Build();
  void ShowDisplay(bool shown);

  bool built_ = false;
};
