/*
 * Passes left-button clicks on to onClick; other clicks, or clicks while inactive or not
 * interactable, end without a call.
 */
#include "engine/ui/Button.h"

#include "engine/core/Reflect.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

void Button::Reflect(Reflector& r) {
  Selectable::Reflect(r);
  onClick.Reflect(r, "onClick");
}

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  if (!IsActive() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace engine
