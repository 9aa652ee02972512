/*
 * Shows a medium rectangle ad beside an offer of money for a video. OnEnter opens the offer, get
 * starts the video, and adend pays and closes. They share open_, so a get or adend that comes
 * after closepanel does nothing.
 */
#include "screens/RMecPanel.h"

#include "engine/core/Reflect.h"
#include "screens/ScreenSupport.h"
#include "sdk/SDK.h"
#include "ui/UIManager.h"

void RMecPanel::Awake() {
  UIBase::Awake();
  if (engine::Button* b = yes.Get()) b->onClick.AddListener([this] { get(); });
  for (auto* h : {&no, &close, &bg}) {
    if (engine::Button* b = h->Get()) b->onClick.AddListener([this] { closepanel(); });
  }
}

void RMecPanel::Reflect(engine::Reflector& r) {
  UIBase::Reflect(r);
  r.Field("yes", yes);
  r.Field("no", no);
  r.Field("close", close);
  r.Field("bg", bg);
}

void RMecPanel::OnEnter() {
  open_ = true;
  if (Zelk::SDK* sdk = Zelk::SDK::Instance()) sdk->ShowMRec();
  UIBase::OnEnter();
}

void RMecPanel::get() {
  if (!open_) return;
  if (Zelk::SDK* sdk = Zelk::SDK::Instance()) {
    sdk->ShowRV(
        [self = engine::Handle<RMecPanel>(this)] {
          if (RMecPanel* p = self.Get()) p->adend();
        },
        "原生界面广告");
  }
}

void RMecPanel::adend() {
  // Paid once per opening, however many rewards arrive.
  if (!open_) return;
  screens::AddMoney(kReward, 2);
  // This clears open_, which is what makes a second reward call stop at the check above.
  closepanel();
}

void RMecPanel::closepanel() {
  open_ = false;
  if (Zelk::SDK* sdk = Zelk::SDK::Instance()) sdk->CloseMRec();
  UIManager::Instance()->PopPanel(gameObject()->name());
}
