#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

// Turns the frame's input into interface events, in its Update. Pointer 0 (the mouse and the
// first finger) and every other finger are tracked separately. Each press, move and release is
// raycast against the canvases (topmost graphic first) and delivered to the handler interfaces:
// down to the nearest down handler (or click handler) above the hit; up to that same object; click
// when the release is over the same click handler and no drag took over; enter and exit as the
// hovered chain changes; drags once the pointer has moved pixelDragThreshold pixels (or at once
// for handlers that turn the threshold off); scroll wheel to the hovered scroll handler.
//
// Selection: a press on anything whose select handler is not the selected object clears the
// selection; an interactable Selectable then selects itself. One event system is current per run.
class EventSystem final : public MonoBehaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Reflect(Reflector& r) override;

  [[nodiscard]] static EventSystem* current();

  [[nodiscard]] GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  [[nodiscard]] bool alreadySelecting() const { return selecting_; }
  // Deselects the old object and selects the new (OnDeselect, OnSelect); null clears.
  void SetSelectedGameObject(GameObject* go, BaseEventData* eventData = nullptr);

  int pixelDragThreshold = 10;
  // Presses and releases this close together on the same object count up clickCount.
  float doubleClickTime = 0.3f;

  // Graphics that catch pointer events at a screen point (pixels from the bottom-left), topmost first.
  [[nodiscard]] std::vector<RaycastResult> RaycastAll(const Vector2& screenPosition) const;
  // Whether the pointer (-1 or 0: the mouse / first finger) is over an interface object.
  [[nodiscard]] bool IsPointerOverGameObject(int pointerId = -1) const;
  // The tracked state of a pointer, or null.
  [[nodiscard]] const PointerEventData* GetPointerData(int pointerId) const;

  // Clicks an interface object as a user would: a press and a release of pointer 0 at the
  // centre of its rectangle, fed through the input system (they arrive over the next two frames).
  // Fails — feeding nothing — when the object is missing or inactive, has no rectangle, or another
  // object (not one of its own children) is on top at that point; `error` says which.
  bool ClickObject(GameObject* go, std::string* error = nullptr);
  // The screen point ClickObject would press for this object.
  static bool ScreenCenterOf(const GameObject* go, Vector2& point);

  // One frame of event processing (Update calls it).
  void Process();

 private:
  PointerEventData& Pointer(int id);
  void ProcessPointer(PointerEventData& data, bool pressed, bool released);
  void ProcessPress(PointerEventData& data, bool pressed, bool released);
  void ProcessMove(PointerEventData& data);
  void ProcessDrag(PointerEventData& data);
  void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter);
  void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data);
  void Raycast(PointerEventData& data) const;

  static inline std::vector<Handle<EventSystem>> systems_;
  Handle<GameObject> selected_;
  Handle<GameObject> firstSelected_;
  bool selecting_ = false;
  std::map<int, std::unique_ptr<PointerEventData>> pointers_;
};

}  // namespace engine
