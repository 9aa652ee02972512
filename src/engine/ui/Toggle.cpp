/*
 * Keeps the on state, the check mark and the group in step. Clicks and both public setters end in
 * Set, which may refuse a change, then stores it, tells the group, fades the graphic and calls the
 * listeners. A toggle is registered with its group while enabled.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Reflect.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::Awake() {
  Selectable::Awake();
  ShowGraphic(true);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.Get()) {
    g->RegisterToggle(this);
    // Joining on enable switches the others off without calling their listeners, unlike SetGroup.
    if (isOn_) g->NotifyToggleOn(this, false);
  }
  ShowGraphic(true);
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
  Selectable::OnDisable();
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
}

void Toggle::Reflect(Reflector& r) {
  Selectable::Reflect(r);
  r.Field("isOn", isOn_);
  r.Field("toggleTransition", toggleTransition);
  r.Field("graphic", graphic);
  r.Field("group", group_);
  onValueChanged.Reflect(r, "onValueChanged");
}

ToggleGroup* Toggle::group() const { return group_.Get(); }

void Toggle::SetGroup(ToggleGroup* group) {
  // Leaves the old group first, so no two groups hold this toggle.
  if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
  group_ = group;
  if (group && isActiveAndEnabled()) {
    group->RegisterToggle(this);
    if (isOn_) group->NotifyToggleOn(this);
  }
}

void Toggle::Set(bool value, bool sendCallback) {
  if (isOn_ == value) return;
  ToggleGroup* g = group_.Get();
  // The last toggle on in a group stays on unless the group allows none.
  if (!value && g && !g->allowSwitchOff && isActiveAndEnabled()) {
    bool otherOn = false;
    for (Toggle* t : g->ActiveToggles()) {
      if (t != this) otherOn = true;
    }
    if (!otherOn) return;
  }
  // Must be stored before the group is told: the others can switch off only because their own Set
  // finds this one on.
  isOn_ = value;
  if (value && g && isActiveAndEnabled()) g->NotifyToggleOn(this, sendCallback);
  ShowGraphic(toggleTransition == ToggleTransition::None);
  // Runs last, so the others have already reported going off.
  if (sendCallback) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic(bool instant) {
  if (Graphic* g = graphic.Get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  if (!IsActive() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

}  // namespace engine
