#pragma once
#include "data/MyWeaponData.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class WeaponPanel;

// One row of the weapon screen: a weapon's name, preview, magazine and power bars, and the button
// that buys it, selects it or says it is in use.
class WeaponItem final : public engine::MonoBehaviour {
 public:
  void Reflect(engine::Reflector& r) override;

  void Init();
  void SetItemData(const MyWeaponData& row, engine::Object* rander);
  void ReNewData();
  void RenewAllData();
  void BuyOnClick();

  engine::Handle<engine::Text> GUN_Name;
  engine::Handle<engine::Text> BUY_Button;
  engine::Handle<engine::Button> BUY;
  engine::Handle<engine::Slider> BulletNumber;
  engine::Handle<engine::Slider> BulletPower;
  engine::Handle<engine::Image> BuyButtonImage;
  engine::Handle<engine::GameObject> Using;
  engine::Handle<engine::RawImage> ShowImg;
  engine::Handle<WeaponPanel> panel;
  MyWeaponData data;
  float maxpower = 180;
  float maxnumber = 34;

 private:
  int clickListener_ = -1;
};
