/*
 * Once a frame the current system copies the mouse and touches into one PointerEventData record
 * per pointer and takes each record through raycast, press or release, hover and drag, in that
 * order. The later steps read the hit that the raycast stored in the record, which also carries
 * what must outlast the frame: the pressed object, the hovered chain, the drag state and the click
 * count. Pointer 0 keeps its record between touches, while another finger's is dropped on release.
 * Selection is separate state shared by the pointers, with a flag that refuses nested changes.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// The candidate counts as its own descendant. A null candidate gives false.
bool IsSelfOrDescendant(const GameObject* candidate, const GameObject* root) {
  for (const GameObject* g = candidate; g; g = g->parent()) {
    if (g == root) return true;
  }
  return false;
}

// Climbs from a and returns the first ancestor that also contains b. Either argument may be the
// answer: for a panel and a button inside it the result is the panel. Objects in separate trees
// give null.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  if (!a || !b) return nullptr;
  for (GameObject* x = a; x; x = x->parent()) {
    if (IsSelfOrDescendant(b, x)) return x;
  }
  return nullptr;
}

}  // namespace

// Drops dead handles, then joins at the back. Since current() takes the first usable entry, the
// system enabled earliest stays current, and one that is disabled and enabled again goes behind
// the others.
void EventSystem::OnEnable() {
  systems_.erase(
      std::remove_if(systems_.begin(), systems_.end(), [](const Handle<EventSystem>& h) { return !h; }),
      systems_.end());
  systems_.emplace_back(this);
}

void EventSystem::OnDisable() {
  // Leaves the list before any handler below runs, so handlers that ask for current() no longer
  // get this system.
  systems_.erase(std::remove_if(systems_.begin(), systems_.end(),
                                [this](const Handle<EventSystem>& h) { return !h || h.Get() == this; }),
                 systems_.end());
  // Leave every hovered object and end presses, so nothing stays highlighted or pressed.
  for (auto& entry : pointers_) {
    auto& data = entry.second;  // a named local: lambdas below may not capture a structured binding (clang)
    // The pressed object gets its up event but no click, since the press was cut short rather than
    // released over it.
    if (GameObject* press = data->pointerPress.Get()) {
      ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(*data); });
    }
    if (data->dragging) {
      if (GameObject* drag = data->pointerDrag.Get()) {
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(*data); });
      }
    }
    HandlePointerExitAndEnter(*data, nullptr);
  }
  // Must come last: the calls above still use the records that this destroys.
  pointers_.clear();
}

void EventSystem::Reflect(Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("firstSelectedGameObject", firstSelected_);
  r.Field("pixelDragThreshold", pixelDragThreshold);
  r.Field("doubleClickTime", doubleClickTime);
}

EventSystem* EventSystem::current() {
  for (const auto& h : systems_) {
    if (EventSystem* es = h.Get(); es && es->isActiveAndEnabled()) return es;
  }
  return nullptr;
}

// The flag spans both notifications, so an OnDeselect or OnSelect handler that tries to change the
// selection is refused with a logged error instead of recursing. Selecting the object that is
// already selected notifies nobody.
void EventSystem::SetSelectedGameObject(GameObject* go, BaseEventData* eventData) {
  if (selecting_) {
    Log::Error("Attempting to select {} while already selecting an object.",
               go ? go->name() : std::string("nothing"));
    return;
  }
  selecting_ = true;
  BaseEventData local;
  BaseEventData& data = eventData ? *eventData : local;
  if (GameObject* old = selected_.Get(); old != go) {
    if (old) ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    // Assigned between the two calls: OnDeselect still sees the old object as selected, OnSelect
    // already sees the new one.
    selected_ = go;
    if (go) ExecuteEvents::Execute<ISelectHandler>(go, [&](ISelectHandler& h) { h.OnSelect(data); });
  }
  selecting_ = false;
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPosition) const {
  UiSystem* ui = UiSystem::Current();
  return ui ? ui->RaycastAll(screenPosition) : std::vector<RaycastResult>{};
}

// Answers from the hover state left by the last processed frame and casts no new ray. A finger
// that is not being tracked counts as over nothing.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const PointerEventData* data = GetPointerData(pointerId < 0 ? 0 : pointerId);
  return data && data->pointerEnter.Get() != nullptr;
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
  auto it = pointers_.find(pointerId < 0 ? 0 : pointerId);
  return it == pointers_.end() ? nullptr : it->second.get();
}

// Creates the record on first use, unlike GetPointerData, which returns null for an unknown
// pointer.
PointerEventData& EventSystem::Pointer(int id) {
  auto& slot = pointers_[id];
  if (!slot) {
    slot = std::make_unique<PointerEventData>();
    slot->pointerId = id;
    slot->eventSystem = this;
  }
  return *slot;
}

// The x and y of the rectangle's world centre are used directly as screen pixels. On failure the
// point is left untouched.
bool EventSystem::ScreenCenterOf(const GameObject* go, Vector2& point) {
  if (!go) return false;
  const auto* rt = RectTransform::Of(go->transform());
  if (!rt) return false;
  const Vector3 c = rt->worldCenter();
  point = Vector2(c.x, c.y);
  return true;
}

// True means only that the press and release were handed to the input system; the click itself is
// delivered when Process later sees them.
bool EventSystem::ClickObject(GameObject* go, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (!go || go->IsMarkedForDestroy()) return fail("no object to click");
  if (!go->activeInHierarchy()) return fail("'" + go->name() + "' is not active");
  Vector2 point;
  if (!ScreenCenterOf(go, point)) return fail("'" + go->name() + "' has no RectTransform");
  if (UiSystem* ui = UiSystem::Current()) ui->UpdateCanvases();
  const auto hits = RaycastAll(point);
  const std::string where = fmt::format("({}, {})", point.x, point.y);
  if (hits.empty())
    return fail("nothing at " + where + " receives pointer events (clicking '" + go->name() + "')");
  GameObject* top = hits.front().gameObject.Get();
  // A hit on a child is accepted, such as a label on a button, because the event search climbs
  // from the hit object to its ancestors.
  if (!IsSelfOrDescendant(top, go)) {
    return fail("'" + go->name() + "' is covered by '" + (top ? top->name() : std::string("?")) + "' at " +
                where);
  }
  // A press already in progress on pointer 0 would get mixed up with the simulated one, so the
  // call is refused.
  if (Input::GetMouseButton(0)) return fail("pointer 0 is already pressed");
  InputSystem* in = Input::System();
  if (!in) return fail("no input system");
  in->PointerDown(point, 0);
  in->PointerUp(point, 0);
  return true;
}

void EventSystem::Update() {
  // One system answers the input, or every event would be delivered twice.
  if (current() == this) Process();
}

void EventSystem::Process() {
  InputSystem* in = Input::System();
  if (!in) return;
  const auto& touches = in->touches();
  bool anyChange = false;
  for (const auto& t : touches) {
    // Began, Ended and Canceled count as changes; frames with only moving or resting touches skip
    // the extra layout pass.
    if (t.phase != TouchPhase::Stationary && t.phase != TouchPhase::Moved) anyChange = true;
  }
  // Layout must be current before a press or release is resolved against it.
  if (anyChange) {
    if (UiSystem* ui = UiSystem::Current()) ui->UpdateCanvases();
  }

  // Pointer 0: the mouse, pressed when finger 0 is down.
  {
    const Touch* t0 = nullptr;
    for (const auto& t : touches) {
      if (t.fingerId == 0) t0 = &t;
    }
    PointerEventData& mouse = Pointer(0);
    const Vector2 pos = t0 ? t0->position : in->mousePosition();
    // Without a touch the delta is measured from last frame's position, so it has to be computed
    // before the position is overwritten.
    mouse.delta = t0 ? t0->deltaPosition : pos - mouse.position;
    mouse.position = pos;
    mouse.scrollDelta = in->mouseScrollDelta();
    mouse.button = InputButton::Left;
    const bool pressed = t0 && t0->phase == TouchPhase::Began;
    const bool released = t0 && (t0->phase == TouchPhase::Ended || t0->phase == TouchPhase::Canceled);
    // Runs even with no finger down, which is what keeps mouse hover up to date.
    ProcessPointer(mouse, pressed, released);
    if (mouse.IsScrolling()) {
      // Uses the hit found by ProcessPointer just above, so scrolling has to follow it.
      GameObject* over = mouse.pointerCurrentRaycast.gameObject.Get();
      ExecuteEvents::ExecuteHierarchy<IScrollHandler>(over, [&](IScrollHandler& h) { h.OnScroll(mouse); });
    }
  }

  // Other fingers: tracked from press to release.
  for (const auto& t : touches) {
    if (t.fingerId == 0) continue;
    const bool pressed = t.phase == TouchPhase::Began;
    const bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    PointerEventData& data = Pointer(t.fingerId);
    data.position = t.position;
    data.delta = t.deltaPosition;
    data.scrollDelta = Vector2::zero();
    data.button = InputButton::Left;
    ProcessPointer(data, pressed, released);
    if (released) {
      // A lifted finger hovers over nothing. The exit events need the record, so they go out
      // before it is erased; the next touch with this finger id starts from a fresh one.
      HandlePointerExitAndEnter(data, nullptr);
      pointers_.erase(t.fingerId);
    }
  }

  // Comes after the pointers, so an object selected by this frame's press is already updated in
  // this frame.
  if (GameObject* sel = selected_.Get()) {
    BaseEventData data;
    data.eventSystem = this;
    ExecuteEvents::Execute<IUpdateSelectedHandler>(
        sel, [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(data); });
  }
}

void EventSystem::Raycast(PointerEventData& data) const {
  const auto hits = RaycastAll(data.position);
  if (hits.empty()) {
    // Clearing keeps last frame's hit from being taken for the current one.
    data.pointerCurrentRaycast.Clear();
  } else {
    data.pointerCurrentRaycast = hits.front();
  }
}

// The raycast comes first because the other steps read its result. Press handling precedes hover
// handling, so a click or drop is delivered before any exit caused by the same frame's movement.
// On release the drag is already finished in ProcessPress.
void EventSystem::ProcessPointer(PointerEventData& data, bool pressed, bool released) {
  Raycast(data);
  ProcessPress(data, pressed, released);
  ProcessMove(data);
  if (!released) ProcessDrag(data);
}

// Over empty space the handler is null, so pressing there clears the selection. Pressing the
// selected object, or a child that has no select handler of its own, keeps it.
void EventSystem::DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data) {
  GameObject* handler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
  if (handler != selected_.Get()) SetSelectedGameObject(nullptr, &data);
}

void EventSystem::ProcessPress(PointerEventData& data, bool pressed, bool released) {
  GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
  if (pressed) {
    data.eligibleForClick = true;
    data.delta = Vector2::zero();
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    // Done before the down event, so that a handler which selects its object there is not
    // deselected again straight away.
    DeselectIfSelectionChanged(over, data);
    // Makes enter arrive before down, as for a touch that lands without hovering first.
    // ProcessMove then finds nothing left to change.
    if (data.pointerEnter.Get() != over) HandlePointerExitAndEnter(data, over);

    GameObject* pressedGo = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // An object that handles clicks but not presses still has to be remembered, or the release
    // could not match it.
    if (!pressedGo) pressedGo = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    const float now = Time::unscaledTime();
    // clickTime holds the time of the previous press. With the default 0.3 s, presses on one
    // object at 1.0 and 1.2 s give a count of 2, and a third at 1.6 s starts again at 1. Unscaled
    // time keeps this independent of the time scale.
    if (pressedGo && pressedGo == data.lastPress.Get() && now - data.clickTime < doubleClickTime) {
      ++data.clickCount;
    } else {
      data.clickCount = 1;
    }
    data.clickTime = now;
    data.pointerPress = pressedGo;
    data.rawPointerPress = over;
    // Found separately from the press, so a button inside a draggable list can be pressed while
    // the list is the drag candidate.
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    if (GameObject* drag = data.pointerDrag.Get()) {
      ExecuteEvents::Execute<IInitializePotentialDragHandler>(
          drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }
  }
  if (released) {
    if (GameObject* press = data.pointerPress.Get()) {
      ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    }
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // Read again because the up handler has just run and may have changed what the handle refers
    // to.
    GameObject* press = data.pointerPress.Get();
    // Press and click handler must be the same object. If a child took the press through its down
    // handler, a click handler on its parent gets no click.
    if (press && press == clickHandler && data.eligibleForClick) {
      ExecuteEvents::Execute<IPointerClickHandler>(press,
                                                   [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    } else if (data.pointerDrag.Get() && data.dragging) {
      // Goes out before the drag ends, so drop handlers still see pointerDrag and dragging set.
      ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, [&](IDropHandler& h) { h.OnDrop(data); });
    }
    data.eligibleForClick = false;
    // Saved before pointerPress is cleared, since the next press compares against it to count
    // clicks.
    data.lastPress = data.pointerPress;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging) {
      ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    data.dragging = false;
    data.pointerDrag = nullptr;
  }
}

void EventSystem::ProcessMove(PointerEventData& data) {
  GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
  if (data.pointerEnter.Get() != over) HandlePointerExitAndEnter(data, over);
}

void EventSystem::ProcessDrag(PointerEventData& data) {
  GameObject* drag = data.pointerDrag.Get();
  // A frame without movement sends no drag event, even in the middle of a drag.
  if (!drag || !data.IsPointerMoving()) return;
  if (!data.dragging) {
    const Vector2 moved = data.pressPosition - data.position;
    const float threshold = static_cast<float>(pixelDragThreshold);
    // Compares squared lengths, which avoids a square root. With a threshold of 10, a move of (6,
    // 8) gives 36 + 64 = 100 and just starts the drag.
    if (!data.useDragThreshold || moved.x * moved.x + moved.y * moved.y >= threshold * threshold) {
      ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
      data.dragging = true;
    }
  }
  if (!data.dragging) return;
  // A drag takes the pointer: the pressed object is released without a click.
  if (GameObject* press = data.pointerPress.Get(); press && press != drag) {
    ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
  }
  ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

// Only the part of the hierarchy that differs is notified. Moving from button A to button B in the
// same panel exits A and enters B, while the panel hears nothing.
void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter) {
  GameObject* old = data.pointerEnter.Get();
  if (!newEnter || !old) {
    // Leave the whole chain.
    const auto hovered = data.hovered;
    // Walks a copy, because handlers receive the record and could alter its hovered list during
    // the loop.
    for (const auto& h : hovered) {
      if (GameObject* g = h.Get()) {
        ExecuteEvents::Execute<IPointerExitHandler>(g,
                                                    [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
      }
    }
    data.hovered.clear();
    if (!newEnter) {
      data.pointerEnter = nullptr;
      return;
    }
  }
  if (old == newEnter && old) return;
  GameObject* common = CommonRoot(old, newEnter);
  if (old) {
    for (GameObject* g = old; g && g != common; g = g->parent()) {
      ExecuteEvents::Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
      // Removes the object just left, along with handles whose object is gone.
      data.hovered.erase(std::remove_if(data.hovered.begin(), data.hovered.end(),
                                        [g](const Handle<GameObject>& h) { return h.Get() == g || !h; }),
                         data.hovered.end());
    }
  }
  // Set between the two loops, so exit handlers still see the old object and enter handlers the
  // new one.
  data.pointerEnter = newEnter;
  for (GameObject* g = newEnter; g && g != common; g = g->parent()) {
    ExecuteEvents::Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
    // Objects without an enter handler are recorded too, so the list mirrors the whole chain.
    data.hovered.emplace_back(g);
  }
}

}  // namespace engine
