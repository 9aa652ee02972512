#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// What the battle core asks of the menu around a battle (the hub and the stage list). The menu
// registers itself when it is created; Current() is null until it exists, and the battle core
// then does the scene reload itself.
class IMenuShell {
 public:
  virtual ~IMenuShell() = default;

  // The failure overlay.
  virtual void GameFailedExit() = 0;
  // Fades to black, runs `onHasFadeIn`, reloads the battle scene of `level`, runs
  // `onStartFadeOut` and fades back.
  virtual void MyLoadScene(int level, std::function<void()> onHasFadeIn,
                           std::function<void()> onStartFadeOut) = 0;
  // Opens the menu bar after `seconds` (also hides the failure overlay).
  virtual void ShowDownPanel(float seconds) = 0;
  // Shows the home panel group hidden during a battle.
  virtual void ShowHomeGroup() = 0;
  // The stage list's `ShowNextText`.
  virtual void ShowNextText(const std::string& text) = 0;
  virtual void AddMoney(int amount, int kind) = 0;
  // A battle the program starts by itself (`--scene ... --level N`): the menu steps aside and the
  // battle display opens, as they do when the player presses Play.
  virtual void EnterBattle() {}

  [[nodiscard]] static IMenuShell* Current() { return dynamic_cast<IMenuShell*>(current_.Get()); }
  static void Register(engine::Component* self) { current_ = self; }

 private:
  static inline engine::Handle<engine::Component> current_;
};
