/*
 * Turns queued input events into one frame's key, button, pointer, text and axis state. The feed
 * methods wrap their arguments in an Event and push it; the frame state stays as it is until
 * OnInput runs. OnInput clears the one-frame flags, applies events in order until one must wait,
 * then derives touches, mouse delta and axes. The "changed" records let a key, button or pointer
 * change state at most once per frame. Applied events can be recorded, and a replay puts them back
 * into the same queue.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/time/Recording.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// Maps codes outside the table to slot 0. Apply never sets that slot, so such a key always reads
// as not pressed.
int KeyIndex(KeyCode key) {
  const int k = static_cast<int>(key);
  return k > 0 && k < kKeyCodeCount ? k : 0;
}

// The default input manager's digital axis: moves toward the target at `sensitivity` per second,
// falls back to 0 at `gravity`, and snaps through 0 when the direction reverses.
float StepAxis(float value, float target, float dt) {
  // With dt 0.1 a held key takes the axis from 0 to 0.3, 0.6, 0.9 and then 1, where the clamp
  // below stops it.
  constexpr float kSensitivity = 3.0f;
  constexpr float kGravity = 3.0f;
  if (target != 0.0f) {
    // From -0.5 with target 1 and dt 0.1 the result is 0.3, not -0.2: a reversal does not first
    // have to unwind the old direction.
    if (value * target < 0.0f) value = 0.0f;  // snap
    const float next = value + target * kSensitivity * dt;
    return target > 0 ? std::min(next, target) : std::max(next, target);
  }
  const float fall = kGravity * dt;
  // Without this stop a small value would overshoot: 0.2 minus a fall of 0.3 would swing to -0.1
  // and the axis would never settle.
  if (std::fabs(value) <= fall) return 0.0f;
  return value > 0 ? value - fall : value + fall;
}

}  // namespace

void InputSystem::Push(Event e) {
  // The count is static, so a live ProtocolFeed marks the events pushed to any InputSystem, and
  // feeds may nest.
  e.fromProtocol = protocolFeeds_ > 0;
  // A replay takes the window's input from the recording only, never from its own window.
  if (!e.fromProtocol && Recording::mode() == Recording::Mode::Replay) return;
  queue_.push_back(std::move(e));
}

void InputSystem::RecordApplied(const Event& e) {
  if (e.fromProtocol) return;
  // The event type is stored as its number, so reordering EventType changes what existing
  // recordings mean. The field names must match those FeedRecorded reads.
  Recording::Write("input", nlohmann::json{{"e", static_cast<int>(e.type)}, {"id", e.id}, {"x", e.position.x},
                                           {"y", e.position.y}, {"s", e.text}});
}

void InputSystem::FeedRecorded() {
  for (const nlohmann::json& o : Recording::Due("input", Time::frameCount())) {
    // Outside input: an entry that is not an event of this build is skipped, never guessed at.
    const bool sound = o.contains("e") && o["e"].is_number_integer() && o["e"].get<int64_t>() >= 0 &&
                       o["e"].get<int64_t>() <= static_cast<int>(EventType::ReleaseAll) && o.contains("id") &&
                       o["id"].is_number_integer() && std::llabs(o["id"].get<int64_t>()) < 1'000'000 &&
                       o.contains("x") && o["x"].is_number() && o.contains("y") && o["y"].is_number() &&
                       o.contains("s") && o["s"].is_string();
    if (!sound) {
      Log::Warn("Replay: an input entry at frame {} is not an input event; skipped", Time::frameCount());
      continue;
    }
    // The narrowing to int relies on the checks above: the type lies within the enum and the id is
    // below one million in magnitude.
    Event e{static_cast<EventType>(o["e"].get<int>()), static_cast<int>(o["id"].get<int64_t>()),
            Vector2(o["x"].get<float>(), o["y"].get<float>()), o["s"].get<std::string>()};
    // Goes straight to the queue, because Push drops events that are not from the protocol during
    // a replay.
    queue_.push_back(std::move(e));
  }
}

void InputSystem::PointerDown(Vector2 position, int pointerId) {
  Push({EventType::PointerDown, pointerId, position, {}});
}
void InputSystem::PointerMove(Vector2 position, int pointerId) {
  Push({EventType::PointerMove, pointerId, position, {}});
}
void InputSystem::PointerUp(Vector2 position, int pointerId) {
  Push({EventType::PointerUp, pointerId, position, {}});
}
void InputSystem::PointerCancel(int pointerId) { Push({EventType::PointerCancel, pointerId, {}, {}}); }
void InputSystem::MouseMove(Vector2 position) { Push({EventType::MouseMove, 0, position, {}}); }
void InputSystem::MouseButtonDown(int button, Vector2 position) {
  Push({EventType::ButtonDown, button, position, {}});
}
void InputSystem::MouseButtonUp(int button, Vector2 position) {
  Push({EventType::ButtonUp, button, position, {}});
}
// The scroll amount travels in the event's position field; Apply adds it up from there.
void InputSystem::Scroll(Vector2 delta) { Push({EventType::Scroll, 0, delta, {}}); }
void InputSystem::KeyDown(KeyCode key) { Push({EventType::KeyDown, static_cast<int>(key), {}, {}}); }
void InputSystem::KeyUp(KeyCode key) { Push({EventType::KeyUp, static_cast<int>(key), {}, {}}); }
void InputSystem::KeyRepeat(KeyCode key) { Push({EventType::KeyRepeat, static_cast<int>(key), {}, {}}); }
void InputSystem::Text(std::string_view utf8) { Push({EventType::Text, 0, {}, std::string(utf8)}); }
void InputSystem::ReleaseAll() { Push({EventType::ReleaseAll, 0, {}, {}}); }

// Also finds a pointer that ended this frame, so callers check ended. The result points into
// pointers_ and is invalid once that vector grows or is erased from.
InputSystem::Pointer* InputSystem::FindPointer(int id) {
  for (auto& p : pointers_) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

// True means the event is finished with, even if it was ignored; false leaves it at the head of
// the queue, to be applied again next frame. A path that returns false must therefore not have
// changed any state.
bool InputSystem::Apply(const Event& e) {
  auto pointerChanged = [&](int id) {
    return std::find(pointerChanged_.begin(), pointerChanged_.end(), id) != pointerChanged_.end();
  };
  auto drivesMouse = [&](int id) { return id == 0 && simulateMouseWithTouches; };
  switch (e.type) {
    case EventType::PointerDown: {
      // An id out of range is consumed. Returning false here would block the queue for good, since
      // the id never becomes valid.
      if (e.id < 0 || e.id >= kMaxPointers) return true;
      if (pointerChanged(e.id)) return false;
      Pointer* p = FindPointer(e.id);
      if (p && !p->ended) return true;  // already down: a duplicate press
      if (p) return false;              // released this frame; the new press starts next frame
      // The last frame's position starts equal to the current one, so a new pointer has no
      // movement.
      pointers_.push_back({e.id, e.position, e.position, true, false, false});
      pointerChanged_.push_back(e.id);
      if (drivesMouse(e.id)) {
        buttonHeld_[0] = buttonDown_[0] = true;
        buttonChanged_[0] = true;
        mousePosition_ = e.position;
        anyDown_ = true;
      }
      return true;
    }
    case EventType::PointerMove: {
      // A move without a press touches no pointer, but for id 0 it still moves the mouse below.
      if (Pointer* p = FindPointer(e.id); p && !p->ended) p->position = e.position;
      if (drivesMouse(e.id)) mousePosition_ = e.position;
      return true;
    }
    case EventType::PointerUp:
    case EventType::PointerCancel: {
      Pointer* p = FindPointer(e.id);
      if (!p || p->ended) return true;  // not down: nothing to release
      // With Down and Up queued together, Down is applied and Up stops here; next frame the record
      // is cleared and Up goes through, so the touch shows Began, then Ended.
      if (pointerChanged(e.id)) return false;
      // A cancel event carries no position, so the pointer keeps its last one.
      if (e.type == EventType::PointerUp) p->position = e.position;
      p->ended = true;
      p->canceled = e.type == EventType::PointerCancel;
      pointerChanged_.push_back(e.id);
      if (drivesMouse(e.id)) {
        buttonHeld_[0] = false;
        buttonUp_[0] = true;
        buttonChanged_[0] = true;
        mousePosition_ = p->position;
      }
      return true;
    }
    case EventType::MouseMove:
      mousePosition_ = e.position;
      return true;
    case EventType::ButtonDown:
    case EventType::ButtonUp: {
      if (e.id < 1 || e.id >= kMouseButtons) return true;
      const bool press = e.type == EventType::ButtonDown;
      // Tested before the wait below, so a repeated press or release is dropped at once and does
      // not hold up the queue.
      if (buttonHeld_[e.id] == press) return true;
      if (buttonChanged_[e.id]) return false;
      buttonHeld_[e.id] = press;
      (press ? buttonDown_ : buttonUp_)[e.id] = true;
      buttonChanged_[e.id] = true;
      mousePosition_ = e.position;
      if (press) anyDown_ = true;
      return true;
    }
    case EventType::Scroll:
      // Several scroll events in one frame add up.
      scrollDelta_ += e.position;
      return true;
    case EventType::KeyDown:
    case EventType::KeyUp: {
      const int k = KeyIndex(static_cast<KeyCode>(e.id));
      if (k == 0) return true;
      const bool press = e.type == EventType::KeyDown;
      // A second KeyDown for a held key ends here and types nothing; repeated characters come
      // through KeyRepeat.
      if (held_[k] == press) return true;
      if (keyChanged_[k]) return false;
      held_[k] = press;
      (press ? down_ : up_)[k] = true;
      keyChanged_[k] = true;
      if (press) {
        anyDown_ = true;
        if (k == static_cast<int>(KeyCode::Backspace)) inputString_ += '\b';
        if (k == static_cast<int>(KeyCode::Return) || k == static_cast<int>(KeyCode::KeypadEnter))
          inputString_ += '\n';
      }
      return true;
    }
    case EventType::KeyRepeat: {
      const int k = KeyIndex(static_cast<KeyCode>(e.id));
      if (k == static_cast<int>(KeyCode::Backspace)) inputString_ += '\b';
      if (k == static_cast<int>(KeyCode::Return) || k == static_cast<int>(KeyCode::KeypadEnter))
        inputString_ += '\n';
      return true;
    }
    case EventType::Text:
      inputString_ += e.text;
      return true;
    case EventType::ReleaseAll: {
      for (int k = 1; k < kKeyCodeCount; ++k) {
        if (held_[k] && !keyChanged_[k]) {
          held_[k] = false;
          up_[k] = true;
          keyChanged_[k] = true;
        }
      }
      // Starts at 1 because button 0 belongs to pointer 0, which the next loop handles.
      for (int b = 1; b < kMouseButtons; ++b) {
        if (buttonHeld_[b] && !buttonChanged_[b]) {
          buttonHeld_[b] = false;
          buttonUp_[b] = true;
          buttonChanged_[b] = true;
        }
      }
      for (auto& p : pointers_) {
        if (p.ended || pointerChanged(p.id)) continue;
        p.ended = p.canceled = true;
        pointerChanged_.push_back(p.id);
        if (drivesMouse(p.id)) {
          buttonHeld_[0] = false;
          buttonUp_[0] = true;
          buttonChanged_[0] = true;
        }
      }
      return true;
    }
  }
  return true;
}

// The order matters: clear the previous frame's flags, apply events, then derive touches, mouse
// delta and axes from the result.
void InputSystem::OnInput() {
  // Last frame's one-frame flags and finished touches go.
  down_.fill(false);
  up_.fill(false);
  keyChanged_.fill(false);
  buttonDown_.fill(false);
  buttonUp_.fill(false);
  buttonChanged_.fill(false);
  pointerChanged_.clear();
  // Ended pointers are removed here and not at their release, so that the game sees the Ended or
  // Canceled touch for one frame.
  pointers_.erase(
      std::remove_if(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return p.ended; }),
      pointers_.end());
  for (auto& p : pointers_) {
    // Taken before any event is applied, so the touch delta covers all moves of this frame.
    // lastMousePosition_ below does the same for the mouse.
    p.lastFramePosition = p.position;
    p.began = false;
  }
  inputString_.clear();
  scrollDelta_ = Vector2::zero();
  anyDown_ = false;
  lastMousePosition_ = mousePosition_;

  const Recording::Mode recording = Recording::mode();
  // Recorded events join behind any that are still waiting from the previous frame.
  if (recording == Recording::Mode::Replay) FeedRecorded();
  while (!queue_.empty()) {
    // Stops at the first event that must wait, even if later ones concern other keys; skipping
    // ahead would change their order.
    if (!Apply(queue_.front())) break;
    // Written when applied and not when queued, so a delayed event is recorded in the frame where
    // it took effect. It must come before the pop, which destroys the event.
    if (recording == Recording::Mode::Record) RecordApplied(queue_.front());
    queue_.pop_front();
  }

  const float dt = Time::unscaledDeltaTime();
  touches_.clear();
  // Touches follow the order of pressing, so an index can shift: after finger 0 lifts and is
  // removed, finger 1 moves from index 1 to 0. fingerId stays the same.
  for (const auto& p : pointers_) {
    Touch t;
    t.fingerId = p.id;
    t.position = t.rawPosition = p.position;
    t.deltaPosition = p.began ? Vector2::zero() : p.position - p.lastFramePosition;
    t.deltaTime = dt;
    // Began and ended cannot both be set, as a pointer changes once per frame. Ended is tested
    // before movement, so a release at a new position is still reported as Ended.
    if (p.began) {
      t.phase = TouchPhase::Began;
    } else if (p.ended) {
      t.phase = p.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    } else if (t.deltaPosition != Vector2::zero()) {
      t.phase = TouchPhase::Moved;
    } else {
      t.phase = TouchPhase::Stationary;
    }
    touches_.push_back(t);
  }
  mouseDelta_ = mousePosition_ - lastMousePosition_;
  // A finger that lands is a jump, not a drag (the mouse hovers there first and has no jump).
  if (simulateMouseWithTouches && !pointers_.empty()) {
    for (const auto& p : pointers_) {
      if (p.id == 0 && p.began) mouseDelta_ = Vector2::zero();
    }
  }
  // Comes after the event loop because the raw axes read the keys held now.
  UpdateAxes(dt);
}

// Opposite keys cancel to 0, and holding both the arrow and the letter for one direction still
// counts as 1.
float InputSystem::horizontalRaw() const {
  float v = 0;
  if (GetKey(KeyCode::RightArrow) || GetKey(KeyCode::D)) v += 1;
  if (GetKey(KeyCode::LeftArrow) || GetKey(KeyCode::A)) v -= 1;
  return v;
}

float InputSystem::verticalRaw() const {
  float v = 0;
  if (GetKey(KeyCode::UpArrow) || GetKey(KeyCode::W)) v += 1;
  if (GetKey(KeyCode::DownArrow) || GetKey(KeyCode::S)) v -= 1;
  return v;
}

void InputSystem::UpdateAxes(float dt) {
  horizontal_ = StepAxis(horizontal_, horizontalRaw(), dt);
  vertical_ = StepAxis(vertical_, verticalRaw(), dt);
}

bool InputSystem::GetKey(KeyCode key) const {
  // Mouse codes are answered from the button flags, which is how "Fire1" can treat Mouse0 as a
  // key.
  if (key >= KeyCode::Mouse0 && key <= KeyCode::Mouse2) return GetMouseButton(static_cast<int>(key) - 323);
  return held_[KeyIndex(key)] && KeyIndex(key) != 0;
}
bool InputSystem::GetKeyDown(KeyCode key) const {
  if (key >= KeyCode::Mouse0 && key <= KeyCode::Mouse2)
    return GetMouseButtonDown(static_cast<int>(key) - 323);
  return down_[KeyIndex(key)] && KeyIndex(key) != 0;
}
bool InputSystem::GetKeyUp(KeyCode key) const {
  if (key >= KeyCode::Mouse0 && key <= KeyCode::Mouse2) return GetMouseButtonUp(static_cast<int>(key) - 323);
  return up_[KeyIndex(key)] && KeyIndex(key) != 0;
}

bool InputSystem::anyKey() const {
  for (int k = 1; k < kKeyCodeCount; ++k) {
    if (held_[k]) return true;
  }
  for (bool b : buttonHeld_) {
    if (b) return true;
  }
  return false;
}

// Set by presses only. A finger other than pointer 0 does not set it, nor does pointer 0 while
// simulateMouseWithTouches is off.
bool InputSystem::anyKeyDown() const { return anyDown_; }

bool InputSystem::GetMouseButton(int button) const {
  // The range tests must come before the array access; a button outside 0 to 2 reads as not
  // pressed.
  return button >= 0 && button < kMouseButtons && buttonHeld_[button];
}
bool InputSystem::GetMouseButtonDown(int button) const {
  return button >= 0 && button < kMouseButtons && buttonDown_[button];
}
bool InputSystem::GetMouseButtonUp(int button) const {
  return button >= 0 && button < kMouseButtons && buttonUp_[button];
}

}  // namespace engine
