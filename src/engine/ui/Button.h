#pragma once
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// Calls onClick when it is clicked (pressed and released over it) while active and interactable.
class Button final : public Selectable, public IPointerClickHandler {
 public:
  void Reflect(Reflector& r) override;
  void OnPointerClick(PointerEventData& eventData) override;

  UIEvent<> onClick;
};

}  // namespace engine
