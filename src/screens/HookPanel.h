#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/HomeInterfaces.h"
#include "ui/UIBase.h"

namespace engine {
class Object;
}

// The animal book: pages through the animals, each shown by its own 3D display model and
// camera, with its name and bounty.
class HookPanel final : public UIBase, public IClosableViews {
 public:
  void Awake() override;
  void Reflect(engine::Reflector& r) override;
  void OnEnter() override;

  void CloseAll() override;
  void SetHookItemData(int x);
  void Show(int x);
  // The image of the display model of animal `id`; fails with "找不到<name>的book投影".
  [[nodiscard]] engine::Object* GetTextrue(int id);
  void Previous();
  void Next();

  // Where the money text sits for a money text of `length` characters (the coin mirrors it).
  [[nodiscard]] static float MoneyOffset(int length) {
    return (static_cast<float>(length) * 39.6f + 98.0f) * 0.5f;
  }

  engine::Handle<engine::Text> Text_Name;
  engine::Handle<engine::Text> Text_Money;
  engine::Handle<engine::RectTransform> text_icon;
  engine::Handle<engine::Button> Button_Left, Button_Right;
  // One display model per animal, named after the animal, each with a camera that renders it.
  engine::Handle<engine::Transform> DisplayParent;
  engine::Handle<engine::RawImage> target;
  int index = 0;
};
