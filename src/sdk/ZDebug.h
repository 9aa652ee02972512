#pragma once
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "sdk/ZError.h"
#include "sdk/ZText.h"

namespace engine {
class MonoBehaviour;
class Coroutine;
}  // namespace engine

namespace Zelk {

class ZDebugTips;
class ZDebugView;

// The framework's log lines, player tips and developer menu.
class ZDebug final {
 public:
  enum class DebugMenuType { Text = 0, Button = 1, Switch = 2 };

  // One entry of the developer menu. A switch holds a bool in Value.
  struct DebugMenu {
    std::string Text;
    std::any Value;
    DebugMenuType Type = DebugMenuType::Text;
    std::function<void(DebugMenu&)> OnClick;
    std::string ID;
  };

  template <class... Args>
  static void Log(const Args&... values) {
    engine::Log::Info("{}", JoinValues(values...));
  }
  template <class... Args>
  static void LogError(const Args&... values) {
    engine::Log::Error("{}", JoinValues(values...));
  }

  // Logs "ShowTip:" and the text and shows it for 2 s.
  static void ShowTip(const std::string& text);
  // Logs "ShowTip:" and the error's text at error level and shows it for 2 s.
  static void ShowTip(const ZError& error);
  static void RegistDebugMenu(std::vector<DebugMenu> entries);
  // Creates the one tips object if there is none; its timers run on `behaviour`.
  static void Init(engine::MonoBehaviour* behaviour);

  // What pressing an entry does: a switch flips its value first; the handler runs with the
  // entry. Returns the text the menu then shows for it (a switch: label, ":" and the value).
  static std::string Press(DebugMenu& entry);
  [[nodiscard]] static std::string Label(const DebugMenu& entry);

  // Empties the menu and forgets the tips and the view (tests, a new root).
  static void Reset();

  static inline std::vector<DebugMenu> MenuList;
  static inline engine::Handle<ZDebugTips> _Tips;
  static inline engine::Handle<ZDebugView> _View;

  static constexpr float kTipSeconds = 2.0f;
};

// True while the routine behind `c` runs.
[[nodiscard]] bool IsRoutineRunning(const engine::Coroutine& c);

}  // namespace Zelk
