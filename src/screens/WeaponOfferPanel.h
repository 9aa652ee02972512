#pragma once
#include <vector>

#include "battle/EventTypeEnum.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "ui/UIBase.h"

// What the three weapon offers share: a weapon shown on its display camera with its magazine and
// power, a button that plays a rewarded video for it and one that declines.
class WeaponOfferPanel : public UIBase {
 public:
  void Start() override;
  void OnDestroy() override;
  void Reflect(engine::Reflector& r) override;

  // The weapons the trial and super offers may offer: every weapon of the table the player does
  // not own, but never the rocket launcher, which has its own offer. All owned: the highest id.
  [[nodiscard]] static std::vector<int> OfferPool();
  // Shows WeaponIndex: its display model, its camera's image, magazine and power.
  void SetData();
  void HideModel();
  virtual void NoClick();
  void AdClick();

  engine::Handle<engine::GameObject> btn_No;
  engine::Handle<engine::GameObject> btn_AdFree;
  engine::Handle<engine::RawImage> rawImage_Weapon;
  engine::Handle<engine::Text> text_Bullet;
  engine::Handle<engine::Text> text_Power;
  engine::Handle<engine::GameObject> tempObj;
  int WeaponIndex = 0;

 protected:
  void ChooseWeapon();
  void Pop();
  virtual void OnReward() = 0;
  [[nodiscard]] virtual EventTypeEnum RewardEvent() const = 0;
  [[nodiscard]] virtual int AdIndex() const = 0;

 private:
  void Reward() { OnReward(); }
  bool listening_ = false;
};
