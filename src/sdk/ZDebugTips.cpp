/*
 * Shows one line of text by setting the mask's alpha to 1 and hides it with alpha 0 when a timer
 * ends. Setup must run first to find the mask and text; ShowTips then starts the timer routine,
 * which ends in Hide. Missing parts are skipped, so an incomplete canvas shows less but does not
 * fail.
 */
#include "sdk/ZDebugTips.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/routine/Waits.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "sdk/ZDebug.h"

namespace Zelk {

void ZDebugTips::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("tipsManager", tipsManager);
  r.Field("mask", mask);
  r.Field("tipText", tipText);
  r.Field("cgTips", cgTips);
  r.Field("behaviour", behaviour);
  r.Field("isShow", isShow);
}

void ZDebugTips::Setup(engine::MonoBehaviour* runner) {
  tipsManager = gameObject();
  behaviour = runner ? runner : static_cast<engine::MonoBehaviour*>(this);
  engine::Transform* root = transform();
  if (root->childCount() == 0) {
    ZDebug::LogError("ZDebugTips: the tips canvas has no mask");
    return;
  }
  engine::GameObject* maskObject = root->GetChild(0)->gameObject();
  mask = maskObject;
  cgTips = maskObject->GetComponent<engine::CanvasGroup>();
  if (maskObject->transform()->childCount() > 0) {
    tipText = maskObject->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>();
  }
  if (auto* cg = cgTips.Get()) cg->alpha = 0;
}

void ZDebugTips::ShowTips(const std::string& content, float durationTime) {
  engine::MonoBehaviour* runner = behaviour.Get();
  // Falls back to this component when the runner is gone or Setup has not run.
  if (!runner) runner = this;
  // Without this the old timer would cut the new tip short: a 2 s tip at 0 s and another at 1.5 s
  // would both vanish at 2 s instead of the second lasting until 3.5 s.
  if (DelayedIE) {
    runner->StopCoroutine(DelayedIE);
    DelayedIE = {};
  }
  if (auto* cg = cgTips.Get()) cg->alpha = 1;
  isShow = true;
  if (auto* text = tipText.Get()) text->SetText(content);
  DelayedIE = runner->StartCoroutine(HideAfter(engine::Handle<ZDebugTips>(this), durationTime));
}

engine::Routine ZDebugTips::HideAfter(engine::Handle<ZDebugTips> self, float seconds) {
  // Unscaled: a tip must go away while the game is paused under an ad too.
  co_await engine::WaitForSecondsRealtime(seconds);
  if (ZDebugTips* tips = self.Get()) tips->Hide();
}

void ZDebugTips::Hide() {
  if (auto* cg = cgTips.Get()) cg->alpha = 0;
  isShow = false;
  // The routine is finishing here, so the next ShowTips has no timer to stop.
  DelayedIE = {};
}

}  // namespace Zelk
