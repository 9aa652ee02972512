/*
 * Gives an interface widget its visual state from pointer, selection and interactability. Event
 * handlers only record flags and call RefreshState, which derives one state from them and skips
 * the work when that state is already shown. DoStateTransition then applies it to the target
 * graphic as a tint or a replacement sprite. The event system holds the actual selection, and
 * hasSelection_ mirrors it here through OnSelect and OnDeselect.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Selectable::Awake() {
  if (!RectTransform::Of(transform())) gameObject()->AddComponent<RectTransform>();
}

// An assigned graphic wins; otherwise the one on this object is looked up on each call. The result
// can be null, which DoStateTransition accepts by doing nothing.
Graphic* Selectable::targetGraphic() const {
  if (Graphic* g = targetGraphic_.Get()) return g;
  return GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  if (UiSystem* ui = UiSystem::Current()) ui->RegisterSelectable(this);
  // OnDisable cleared hasSelection_, so it is restored here if the event system still has this
  // object selected.
  if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject()) {
    hasSelection_ = true;
  }
  // -1 equals no state, so nothing counts as already shown, and the instant refresh applies the
  // look without a fade.
  shownState_ = -1;
  RefreshState(true);
}

void Selectable::OnDisable() {
  if (UiSystem* ui = UiSystem::Existing()) ui->UnregisterSelectable(this);
  pointerInside_ = pointerDown_ = hasSelection_ = false;
  // Back to the look of the normal state, so a re-enabled widget does not keep a pressed tint.
  DoStateTransition(SelectionState::Normal, true);
  shownState_ = -1;
}

// Only settings are listed. The pointer and selection flags and shownState_ are run-time state,
// reset by OnDisable.
void Selectable::Reflect(Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("interactable", interactable_);
  r.Field("transition", transition);
  r.Field("targetGraphic", targetGraphic_);
  r.Field("colors.normalColor", colors.normalColor);
  r.Field("colors.highlightedColor", colors.highlightedColor);
  r.Field("colors.pressedColor", colors.pressedColor);
  r.Field("colors.selectedColor", colors.selectedColor);
  r.Field("colors.disabledColor", colors.disabledColor);
  r.Field("colors.colorMultiplier", colors.colorMultiplier);
  r.Field("colors.fadeDuration", colors.fadeDuration);
  r.Field("highlightedSprite", highlightedSprite);
  r.Field("pressedSprite", pressedSprite);
  r.Field("selectedSprite", selectedSprite);
  r.Field("disabledSprite", disabledSprite);
}

void Selectable::SetInteractable(bool value) {
  if (interactable_ == value) return;
  interactable_ = value;
  if (!value) {
    // A widget that cannot be used gives up the selection. interactable_ is already false here, so
    // a refresh during the deselection resolves to Disabled rather than flashing another state.
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject()) {
      es->SetSelectedGameObject(nullptr);
    }
  }
  RefreshState(false);
}

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic()); }

// The order of the tests is the priority. Pressed needs the pointer both down and inside, so a
// selected widget whose pointer slides off while held shows Selected, and Selected also hides
// Highlighted.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::RefreshState(bool instant) {
  if (!isActiveAndEnabled()) return;
  const SelectionState state = currentSelectionState();
  // Repeated events that leave the state alone must not restart a running fade; an instant refresh
  // goes through regardless.
  if (static_cast<int>(state) == shownState_ && !instant) return;
  shownState_ = static_cast<int>(state);
  DoStateTransition(state, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  Graphic* g = targetGraphic();
  if (!g) return;
  switch (transition) {
    case Transition::ColorTint: {
      Color c = colors.normalColor;
      switch (state) {
        case SelectionState::Highlighted:
          c = colors.highlightedColor;
          break;
        case SelectionState::Pressed:
          c = colors.pressedColor;
          break;
        case SelectionState::Selected:
          c = colors.selectedColor;
          break;
        case SelectionState::Disabled:
          c = colors.disabledColor;
          break;
        case SelectionState::Normal:
          break;
      }
      // The multiplier scales whichever colour was chosen, so it affects every state, including
      // Normal.
      g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration, true, true);
      break;
    }
    case Transition::SpriteSwap: {
      Image* img = image();
      if (!img) break;
      // Normal passes null, which removes the override set by an earlier state. A state with no
      // sprite assigned passes null as well.
      Sprite* s = nullptr;
      switch (state) {
        case SelectionState::Highlighted:
          s = highlightedSprite.Get();
          break;
        case SelectionState::Pressed:
          s = pressedSprite.Get();
          break;
        case SelectionState::Selected:
          s = selectedSprite.Get();
          break;
        case SelectionState::Disabled:
          s = disabledSprite.Get();
          break;
        case SelectionState::Normal:
          break;
      }
      img->SetOverrideSprite(s);
      break;
    }
    case Transition::None:
      break;
  }
}

void Selectable::Select() {
  EventSystem* es = EventSystem::current();
  // Selecting from inside a selection change is ignored, which keeps selection callbacks from
  // nesting.
  if (!es || es->alreadySelecting()) return;
  es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  // A press on an interactable widget selects it; the event system already cleared the
  // selection if the press landed on something else.
  if (IsInteractable()) {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject(), &eventData);
  }
  // Recorded even when the widget is not interactable: currentSelectionState tests Disabled first,
  // so the press stays invisible unless interaction is allowed before release.
  pointerDown_ = true;
  RefreshState(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  pointerDown_ = false;
  RefreshState(false);
}

void Selectable::OnPointerEnter(PointerEventData& /*eventData*/) {
  pointerInside_ = true;
  RefreshState(false);
}

void Selectable::OnPointerExit(PointerEventData& /*eventData*/) {
  // pointerDown_ stays set, so sliding back in with the button still held shows Pressed again.
  pointerInside_ = false;
  RefreshState(false);
}

void Selectable::OnSelect(BaseEventData& /*eventData*/) {
  hasSelection_ = true;
  RefreshState(false);
}

void Selectable::OnDeselect(BaseEventData& /*eventData*/) {
  hasSelection_ = false;
  RefreshState(false);
}

}  // namespace engine
