#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/routine/Coroutine.h"

namespace engine {
class GameObject;
class CanvasGroup;
class Text;
}  // namespace engine

namespace Zelk {

// The one tip line of the framework, on the "TipsManager" object made from "TipsCanvas": a
// mask (with a canvas group) whose first child holds the text. A new tip replaces the old one
// at once and restarts the hide timer.
class ZDebugTips final : public engine::MonoBehaviour {
 public:
  void Reflect(engine::Reflector& r) override;

  // Finds the mask and the text under this object and hides the mask; timers run on
  // `runner` (this component when null).
  void Setup(engine::MonoBehaviour* runner);
  void ShowTips(const std::string& content, float durationTime);

  engine::Handle<engine::GameObject> tipsManager;
  engine::Handle<engine::GameObject> mask;
  engine::Handle<engine::Text> tipText;
  engine::Handle<engine::CanvasGroup> cgTips;
  engine::Handle<engine::MonoBehaviour> behaviour;
  bool isShow = false;
  engine::Coroutine DelayedIE;

 private:
  // Static, holding a handle: the routine may run on another component and outlive this one.
  static engine::Routine HideAfter(engine::Handle<ZDebugTips> self, float seconds);
  void Hide();
};

}  // namespace Zelk
