#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Text.h"
#include "ui/UIBase.h"

// The short message toast, shown with UIManager::PushTips(TipsPanel, false) and never pushed.
// It rises from y -750 to -500, then fades out while drifting to -450, on unscaled time so that it
// plays in slow motion and pause alike. A new toast while one shows restarts the animation with
// the new text.
class TipsPanel final : public UIBase {
 public:
  void Awake() override;
  void Reflect(engine::Reflector& r) override;
  void OnEnter() override;
  void OnExit() override;

  // The text the next OnEnter shows.
  static inline std::string tipsStr;

  engine::Handle<engine::Text> tipsText;
  // The toast's animation; kept after it completes so that it can be restarted.
  engine::Sequence tw;
};
