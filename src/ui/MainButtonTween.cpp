/*
 * Start gives the items a common size and hooks a listener on each; a click goes through Select,
 * which visits the whole list so that marking one button also unmarks the others.
 */
#include "ui/MainButtonTween.h"

#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "ui/LayoutElementTween.h"
#include "ui/UIEventListener.h"

void MainButtonTween::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("items", items);
  r.Field("time", time);
  r.Field("oldSize", oldSize);
  r.Field("speed", speed);
}

void MainButtonTween::Start() {
  auto* rt = dynamic_cast<engine::RectTransform*>(transform());
  // A bar 750 wide gives each button 150; a transform that is not a RectTransform gives 0.
  oldSize = engine::Vector2(rt ? rt->rect().width / 5.0f : 0.0f, 137.78f);
  engine::Handle<MainButtonTween> self(this);
  for (auto& h : items) {
    engine::GameObject* item = h.Get();
    if (!item) continue;
    if (auto* tween = item->GetComponent<LayoutElementTween>()) tween->SetPreferredSize(oldSize);
    UIEventListener::GET(item)->OnClick.AddListener([self](engine::GameObject* go) {
      if (MainButtonTween* bar = self.Get()) bar->Select(go);
    });
  }
}

void MainButtonTween::Select(engine::GameObject* item) {
  for (auto& h : items) {
    engine::GameObject* other = h.Get();
    auto* tween = other ? other->GetComponent<LayoutElementTween>() : nullptr;
    if (!tween) continue;
    if (other == item) {
      // With `time` at 1.3, a width of 150 is passed on as 195.
      tween->UpdateSize(oldSize * time, speed, true);
    } else {
      tween->UpdateSize(oldSize, speed, false);
    }
  }
}
