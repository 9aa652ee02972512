/*
 * Turns the money box animation's "onadd" message into a getaddmoney call on the linked panel,
 * whose own guard ignores repeated calls.
 */
#include "screens/SuccessPanelAnimatorCollider.h"

#include "engine/core/Reflect.h"
#include "screens/SuccessPanel.h"

void SuccessPanelAnimatorCollider::Awake() {
  RegisterMessageHandler("onadd", [this](const std::string&) { onadd(); });
}

void SuccessPanelAnimatorCollider::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("panel", panel);
}

void SuccessPanelAnimatorCollider::onadd() {
  if (SuccessPanel* p = panel.Get()) p->getaddmoney();
}
