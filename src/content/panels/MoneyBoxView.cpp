/*
 * Turns the animator's current state and its two float parameters into the bar's fill and the
 * box's scale, once per frame.
 */
#include "content/panels/MoneyBoxView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace content::panels {

void MoneyBoxView::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("animator", animator);
  r.Field("fill", fill);
}

void MoneyBoxView::LateUpdate() {
  engine::Animator* anm = animator.Get();
  engine::Image* bar = fill.Get();
  if (!anm || !bar) return;
  const engine::AnimatorStateInfo state = anm->GetCurrentAnimatorStateInfo(0);
  const float from = anm->GetFloat("value");
  const float to = anm->GetFloat("endvalue");
  // Clamped for the one-way moves; the pulse below uses the raw time so that it goes on past 1.
  const float t = std::clamp(state.normalizedTime, 0.0f, 1.0f);
  float amount = from;
  float pulse = 1;
  if (state.IsName("enter")) {
    // Ease out: the bar slows as it nears its new fill.
    amount = from + (to - from) * (1 - (1 - t) * (1 - t));
  } else if (state.IsName("full")) {
    amount = 1;
    // Two swings per pass of the state, between 0.94 and 1.06 in scale.
    pulse = 1 + 0.06f * std::sin(state.normalizedTime * 6.2832f * 2);
  } else if (state.IsName("addend")) {
    amount = 1 - t;
  } else {
    amount = to;
  }
  bar->SetFillAmount(amount);
  // Written in every state, so the scale returns to 1 once "full" ends.
  transform()->SetLocalScale(engine::Vector3(pulse, pulse, 1));
}

}  // namespace content::panels
