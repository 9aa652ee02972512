/*
 * Builds the toast's sequence on the first OnEnter and replays it afterwards: 1 s of rise, 0.5 s
 * of fade and drift, then a callback that scales the panel to zero. Text, alpha and scale are
 * reset before either path.
 */
#include "ui/TipsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

void TipsPanel::Awake() {
  UIBase::Awake();
  if (auto* rt = dynamic_cast<engine::RectTransform*>(transform())) {
    rt->SetAnchoredPosition3D(engine::Vector3(0, -750, 0));
  }
}

void TipsPanel::Reflect(engine::Reflector& r) {
  UIBase::Reflect(r);
  r.Field("tipsText", tipsText);
}

void TipsPanel::OnEnter() {
  engine::Text* firstText = gameObject()->GetComponentInChildren<engine::Text>();
  engine::Image* firstImage = gameObject()->GetComponentInChildren<engine::Image>();
  engine::Text* shown = tipsText.Get() ? tipsText.Get() : firstText;
  if (shown) shown->SetText(tipsStr);
  if (firstImage) firstImage->color.a = 1.0f;
  if (firstText) firstText->color.a = 1.0f;
  transform()->SetLocalScale(engine::Vector3::one());
  if (tw.IsActive()) {
    tw.Restart(true);
    return;
  }
  auto* rt = dynamic_cast<engine::RectTransform*>(transform());
  engine::Sequence s = engine::Tweens::Sequence();
  s.Append(engine::AnchorPosYTo(rt, -500, 1.0f).SetEase(engine::Ease::OutExpo));
  if (firstImage) s.Append(engine::FadeTo(firstImage, 0.0f, 0.5f));
  if (firstText) {
    // Join runs beside the tween appended last, so the text fades with the image; without an image
    // it must be appended, or it would fade during the rise.
    if (firstImage) {
      s.Join(engine::FadeTo(firstText, 0.0f, 0.5f));
    } else {
      s.Append(engine::FadeTo(firstText, 0.0f, 0.5f));
    }
  }
  s.Join(engine::AnchorPosYTo(rt, -450, 0.5f).SetEase(engine::Ease::InExpo));
  s.AppendCallback([self = engine::Handle<TipsPanel>(this)] {
    if (TipsPanel* p = self.Get()) p->transform()->SetLocalScale(engine::Vector3::zero());
  });
  // Turning auto-kill off is what lets a later OnEnter find the finished sequence active and
  // restart it.
  s.SetUpdate(true).SetAutoKill(false).SetTarget(this);
  tw = s;
}

void TipsPanel::OnExit() { transform()->SetLocalScale(engine::Vector3::zero()); }
