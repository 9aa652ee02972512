/*
 * Shows and hides a panel by scale alone: the root goes to one before the body grows, and to zero
 * after the body has shrunk. Both directions share one tween and kill it before starting their
 * own. The optional backdrop click goes through UIManager by the panel's name instead of calling
 * OnExit itself.
 */
#include "ui/UIBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/tween/TweenShortcuts.h"
#include "ui/UIEventListener.h"
#include "ui/UIManager.h"

void UIBase::Awake() {
  if (!AutoPop) return;
  engine::Transform* bg = backdrop();
  if (!bg) {
    engine::Log::Error("{}: AutoPop needs a backdrop (the panel's first child)", gameObject()->name());
    return;
  }
  UIEventListener::GET(bg->gameObject())
      ->OnClick.AddListener([self = engine::Handle<UIBase>(this)](engine::GameObject*) {
        UIBase* panel = self.Get();
        if (!panel) return;
        // The handle is read again after the pop, since the panel may be gone by then.
        UIManager::Instance()->PopPanel(panel->gameObject()->name());
        // Told whether or not the pop happened (the panel may not have been on top).
        if ((panel = self.Get())) panel->AutoPopEvent();
      });
}

void UIBase::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("AutoPop", AutoPop);
}

void UIBase::OnEnter() { ToBig(); }

void UIBase::OnExit() { ToSmall(); }

engine::Transform* UIBase::backdrop() const { return transform()->GetChild(0); }

engine::Transform* UIBase::body() const {
  engine::Transform* bg = backdrop();
  return bg ? bg->GetChild(0) : nullptr;
}

void UIBase::ToBig() {
  scaleTween_.Kill();
  transform()->SetLocalScale(engine::Vector3::one());
  engine::Transform* b = body();
  if (!b) {
    engine::Log::Error("{}: no body (the backdrop's first child) to pop in", gameObject()->name());
    return;
  }
  // Starts from zero even when a close was cut off halfway, so each opening plays in full.
  b->SetLocalScale(engine::Vector3::zero());
  scaleTween_ = engine::ScaleTo(b, engine::Vector3::one(), 0.2f);
  scaleTween_.SetEase(engine::Ease::OutBack);
}

void UIBase::ToSmall() {
  scaleTween_.Kill();
  engine::Transform* b = body();
  if (!b) {
    engine::Log::Error("{}: no body (the backdrop's first child) to pop out", gameObject()->name());
    // Without a body no tween runs whose completion could hide the root, so it is hidden at once.
    transform()->SetLocalScale(engine::Vector3::zero());
    return;
  }
  scaleTween_ = engine::ScaleTo(b, engine::Vector3::zero(), 0.2f);
  scaleTween_.SetEase(engine::Ease::InBack).OnComplete([self = engine::Handle<UIBase>(this)] {
    if (UIBase* panel = self.Get()) panel->transform()->SetLocalScale(engine::Vector3::zero());
  });
}
