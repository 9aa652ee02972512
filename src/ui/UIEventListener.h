#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UIEvent.h"

// Relays the pointer notifications of its widget to delegate lists, each given the widget's
// object. Panels use it to take clicks on arbitrary widgets:
//   UIEventListener::GET(button)->OnClick.AddListener([](engine::GameObject* go) { ... });
// The widget (or a child) needs a graphic that catches pointer events.
class UIEventListener final : public engine::MonoBehaviour,
                              public engine::IPointerClickHandler,
                              public engine::IPointerEnterHandler,
                              public engine::IPointerExitHandler,
                              public engine::IPointerDownHandler,
                              public engine::IPointerUpHandler {
 public:
  // The listener of `gb`, added first if it has none; null for a null object.
  static UIEventListener* GET(engine::GameObject* gb);

  void Reflect(engine::Reflector& r) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

  engine::UIEvent<engine::GameObject*> OnClick;
  engine::UIEvent<engine::GameObject*> OnMouseEnter;
  engine::UIEvent<engine::GameObject*> OnMouseExit;
  engine::UIEvent<engine::GameObject*> OnMouseDown;
  engine::UIEvent<engine::GameObject*> OnMouseUp;
};
