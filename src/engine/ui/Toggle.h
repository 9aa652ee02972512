#pragma once
#include "engine/core/Handle.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ToggleGroup;

// An on/off switch: a click flips isOn (in a group, a click on the one that is on leaves it on
// unless the group allows switching off); `graphic` (the check mark) shows while on.
class Toggle final : public Selectable, public IPointerClickHandler {
 public:
  enum class ToggleTransition { None = 0, Fade = 1 };

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Reflect(Reflector& r) override;
  void OnPointerClick(PointerEventData& eventData) override;

  [[nodiscard]] bool isOn() const { return isOn_; }
  void SetIsOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }

  [[nodiscard]] ToggleGroup* group() const;
  void SetGroup(ToggleGroup* group);

  ToggleTransition toggleTransition = ToggleTransition::Fade;
  Handle<Graphic> graphic;
  UIEvent<bool> onValueChanged;

 private:
  void Set(bool value, bool sendCallback);
  void ShowGraphic(bool instant);

  bool isOn_ = true;
  Handle<ToggleGroup> group_;
};

}  // namespace engine
