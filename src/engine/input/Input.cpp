/*
 * Answers the game's static input queries by forwarding them to the InputSystem of the current
 * engine, which is looked up again on each call. Named axes and buttons are translated here into
 * pointer, scroll and key queries. No input state is kept on this side; the only thing remembered
 * is which unknown names were already reported. With no engine, queries fall back to neutral
 * values instead of failing.
 */
#include "engine/input/Input.h"

#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

constexpr float kMouseAxisScale = 0.1f;

const InputSystem* State() { return Input::System(); }

// The set is keyed by name alone, so a name first reported as an axis is not logged again as a
// button.
void ReportUnknown(std::string_view kind, std::string_view name) {
  // Once per name: a script asking every frame would flood the log.
  static std::set<std::string, std::less<>> reported;
  if (reported.insert(std::string(name)).second) Log::Error("Input {} {} is not set up", kind, name);
}

enum class Edge { Held, Down, Up };

// Sets known from the name alone, so an unknown button is reported even when there is no engine.
// Each bound key is tested by itself: with mouse button 0 held, pressing left control makes
// "Fire1" answer Down again.
bool Button(std::string_view name, Edge edge, bool& known) {
  const InputSystem* s = State();
  known = true;
  auto key = [&](KeyCode k) {
    if (!s) return false;
    return edge == Edge::Held ? s->GetKey(k) : edge == Edge::Down ? s->GetKeyDown(k) : s->GetKeyUp(k);
  };
  if (name == "Fire1") return key(KeyCode::Mouse0) || key(KeyCode::LeftControl);
  if (name == "Fire2") return key(KeyCode::Mouse1) || key(KeyCode::LeftAlt);
  if (name == "Fire3") return key(KeyCode::Mouse2) || key(KeyCode::LeftShift);
  if (name == "Jump") return key(KeyCode::Space);
  if (name == "Submit") return key(KeyCode::Return) || key(KeyCode::KeypadEnter) || key(KeyCode::Space);
  if (name == "Cancel") return key(KeyCode::Escape);
  known = false;
  return false;
}

}  // namespace

// Null only without a current engine; otherwise the first query itself adds the subsystem.
InputSystem* Input::System() {
  Engine* e = Engine::CurrentOrNull();
  return e ? &e->GetOrAddSubsystem<InputSystem>() : nullptr;
}

bool Input::GetKey(KeyCode key) { return State() && State()->GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return State() && State()->GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return State() && State()->GetKeyUp(key); }
bool Input::anyKey() { return State() && State()->anyKey(); }
bool Input::anyKeyDown() { return State() && State()->anyKeyDown(); }
bool Input::GetMouseButton(int button) { return State() && State()->GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return State() && State()->GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return State() && State()->GetMouseButtonUp(button); }

Vector3 Input::mousePosition() {
  const InputSystem* s = State();
  if (!s) return Vector3::zero();
  return {s->mousePosition().x, s->mousePosition().y, 0.0f};
}

Vector2 Input::mouseScrollDelta() { return State() ? State()->mouseScrollDelta() : Vector2::zero(); }

int Input::touchCount() { return State() ? State()->touchCount() : 0; }

Touch Input::GetTouch(int index) {
  const InputSystem* s = State();
  // The null test comes first because the later tests use s. A negative index must be caught
  // before the cast to size_t below, which would turn -1 into a huge index.
  if (!s || index < 0 || index >= s->touchCount()) {
    Log::Error("Input.GetTouch: index {} out of bounds ({} touches)", index, s ? s->touchCount() : 0);
    return Touch{};
  }
  return s->touches()[static_cast<size_t>(index)];
}

// True without an engine matches the initial value of the InputSystem field.
bool Input::simulateMouseWithTouches() { return State() ? State()->simulateMouseWithTouches : true; }
void Input::SetSimulateMouseWithTouches(bool value) {
  if (InputSystem* s = System()) s->simulateMouseWithTouches = value;
}

float Input::GetAxis(std::string_view axisName) {
  const InputSystem* s = State();
  // Names are matched before s is tested, so a known axis without an engine gives 0 and logs
  // nothing. A pointer movement of 30 pixels reads as 3.0.
  if (axisName == "Mouse X") return s ? s->mouseDelta().x * kMouseAxisScale : 0.0f;
  if (axisName == "Mouse Y") return s ? s->mouseDelta().y * kMouseAxisScale : 0.0f;
  if (axisName == "Mouse ScrollWheel") return s ? s->mouseScrollDelta().y * kMouseAxisScale : 0.0f;
  if (axisName == "Horizontal") return s ? s->horizontal() : 0.0f;
  if (axisName == "Vertical") return s ? s->vertical() : 0.0f;
  ReportUnknown("axis", axisName);
  return 0.0f;
}

float Input::GetAxisRaw(std::string_view axisName) {
  const InputSystem* s = State();
  if (axisName == "Horizontal") return s ? s->horizontalRaw() : 0.0f;
  if (axisName == "Vertical") return s ? s->verticalRaw() : 0.0f;
  // The mouse axes have no smoothing to bypass, and unknown names get their error report from
  // GetAxis.
  return GetAxis(axisName);
}

bool Input::GetButton(std::string_view buttonName) {
  bool known = false;
  const bool v = Button(buttonName, Edge::Held, known);
  if (!known) ReportUnknown("button", buttonName);
  return v;
}
bool Input::GetButtonDown(std::string_view buttonName) {
  bool known = false;
  const bool v = Button(buttonName, Edge::Down, known);
  if (!known) ReportUnknown("button", buttonName);
  return v;
}
bool Input::GetButtonUp(std::string_view buttonName) {
  bool known = false;
  const bool v = Button(buttonName, Edge::Up, known);
  if (!known) ReportUnknown("button", buttonName);
  return v;
}

std::string Input::inputString() { return State() ? State()->inputString() : std::string(); }

}  // namespace engine
