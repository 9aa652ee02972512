#pragma once
#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace engine {

// The per-engine input state behind the static Input API, and the feed through which a backend,
// the automation protocol or a test delivers events. Fed events are queued and turned into the
// frame's state at the input step of the next Tick, so game code sees one consistent state for
// the whole frame.
//
// A press and a release of the same key or pointer inside one frame are split over two frames
// (Down in the first, Up in the second), so that neither flag is lost; the events after such a
// release wait with it, which keeps their order.
//
// Pointer 0 is both touch 0 and mouse button 0 (the mouse and the first finger are one pointer).
class InputSystem final : public Subsystem {
 public:
  static constexpr int kMouseButtons = 3;
  static constexpr int kMaxPointers = 10;

  // ---- feed: positions in pixels from the bottom-left corner ----
  void PointerDown(Vector2 position, int pointerId = 0);
  void PointerMove(Vector2 position, int pointerId = 0);
  void PointerUp(Vector2 position, int pointerId = 0);
  void PointerCancel(int pointerId = 0);
  // Mouse movement without a pressed button.
  void MouseMove(Vector2 position);
  // Buttons 1 (right) and 2 (middle); button 0 goes through PointerDown/PointerUp.
  void MouseButtonDown(int button, Vector2 position);
  void MouseButtonUp(int button, Vector2 position);
  void Scroll(Vector2 delta);
  // KeyDown of Backspace and Return also types "\b" and "\n" into inputString, as the engine's
  // text field input has them; KeyRepeat types them again for a held key without a new press.
  void KeyDown(KeyCode key);
  void KeyUp(KeyCode key);
  void KeyRepeat(KeyCode key);
  // Typed text (UTF-8), added to inputString.
  void Text(std::string_view utf8);
  // Releases every held key and ends every pointer (as Canceled): a window that loses focus
  // never sees the releases.
  void ReleaseAll();
  [[nodiscard]] size_t queuedEvents() const { return queue_.size(); }

  // While one lives, fed events come from the automation protocol: a recording keeps the
  // protocol's requests instead, so their events are not written twice.
  class ProtocolFeed final {
   public:
    ProtocolFeed() { ++protocolFeeds_; }
    ~ProtocolFeed() { --protocolFeeds_; }
    ProtocolFeed(const ProtocolFeed&) = delete;
    ProtocolFeed& operator=(const ProtocolFeed&) = delete;
  };

  void OnInput() override;

  // ---- frame state (the static Input API reads these) ----
  [[nodiscard]] bool GetKey(KeyCode key) const;
  [[nodiscard]] bool GetKeyDown(KeyCode key) const;
  [[nodiscard]] bool GetKeyUp(KeyCode key) const;
  [[nodiscard]] bool anyKey() const;
  [[nodiscard]] bool anyKeyDown() const;
  [[nodiscard]] bool GetMouseButton(int button) const;
  [[nodiscard]] bool GetMouseButtonDown(int button) const;
  [[nodiscard]] bool GetMouseButtonUp(int button) const;
  [[nodiscard]] Vector2 mousePosition() const { return mousePosition_; }
  [[nodiscard]] Vector2 mouseDelta() const { return mouseDelta_; }
  [[nodiscard]] Vector2 mouseScrollDelta() const { return scrollDelta_; }
  [[nodiscard]] int touchCount() const { return static_cast<int>(touches_.size()); }
  [[nodiscard]] const std::vector<Touch>& touches() const { return touches_; }
  [[nodiscard]] const std::string& inputString() const { return inputString_; }
  // Smoothed axes ("Horizontal", "Vertical") as the engine's default input manager has them.
  [[nodiscard]] float horizontal() const { return horizontal_; }
  [[nodiscard]] float vertical() const { return vertical_; }
  [[nodiscard]] float horizontalRaw() const;
  [[nodiscard]] float verticalRaw() const;

  bool simulateMouseWithTouches = true;

 private:
  enum class EventType {
    PointerDown,
    PointerMove,
    PointerUp,
    PointerCancel,
    MouseMove,
    ButtonDown,
    ButtonUp,
    Scroll,
    KeyDown,
    KeyUp,
    KeyRepeat,
    Text,
    ReleaseAll
  };
  struct Event {
    EventType type;
    int id = 0;  // pointer id, mouse button, or key value
    Vector2 position;
    std::string text;
    bool fromProtocol = false;
  };
  struct Pointer {
    int id = 0;
    Vector2 position;
    Vector2 lastFramePosition;
    bool began = false;  // this frame
    bool ended = false;  // this frame
    bool canceled = false;
  };

  // Applies one event; false when it must wait for the next frame.
  bool Apply(const Event& e);
  Pointer* FindPointer(int id);
  void UpdateAxes(float dt);
  void Push(Event e);
  // A recording's input: written as applied, fed back at the same frame.
  void RecordApplied(const Event& e);
  void FeedRecorded();

  static inline int protocolFeeds_ = 0;

  std::deque<Event> queue_;
  std::array<bool, kKeyCodeCount> held_{};
  std::array<bool, kKeyCodeCount> down_{};
  std::array<bool, kKeyCodeCount> up_{};
  // Keys and pointers that changed this frame; a second change waits.
  std::array<bool, kKeyCodeCount> keyChanged_{};
  std::array<bool, kMouseButtons> buttonHeld_{};
  std::array<bool, kMouseButtons> buttonDown_{};
  std::array<bool, kMouseButtons> buttonUp_{};
  std::array<bool, kMouseButtons> buttonChanged_{};
  std::vector<Pointer> pointers_;
  std::vector<int> pointerChanged_;
  std::vector<Touch> touches_;
  Vector2 mousePosition_;
  Vector2 lastMousePosition_;
  Vector2 mouseDelta_;
  Vector2 scrollDelta_;
  std::string inputString_;
  bool anyDown_ = false;
  float horizontal_ = 0.0f;
  float vertical_ = 0.0f;
};

}  // namespace engine
