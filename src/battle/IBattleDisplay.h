#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"

// What the battle core asks of the battle display (the HUD panel). The panel registers itself
// when it is created; Current() is null while no display exists.
class IBattleDisplay {
 public:
  virtual ~IBattleDisplay() = default;

  // The warning image `waring`.
  virtual void ShowWarning(bool shown) = 0;
  virtual void AddBullet(int count) = 0;
  // The ammunition pickup animation.
  virtual void getbullet() = 0;
  // The `LastTime` text (remaining flight, "mm:ss").
  virtual void SetLastTimeText(const std::string& text) = 0;
  // The `head2_time` text (target countdown, "ss:hh").
  virtual void SetTargetTimeText(const std::string& text) = 0;
  // The `head2_money` text for `number` targets hit.
  virtual void set_head2_money(int number) = 0;
  // The success routine; the caller runs it on its own object.
  virtual engine::Routine waitsuccess() = 0;

  [[nodiscard]] static IBattleDisplay* Current() {
    return dynamic_cast<IBattleDisplay*>(current_.Get());
  }
  // `self` is the display's component; the registration ends when it is destroyed.
  static void Register(engine::Component* self) { current_ = self; }

 private:
  static inline engine::Handle<engine::Component> current_;
};
