#pragma once
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"

class SuccessPanel;

// On the money box's animator: the box animation's event reaches the panel through it.
class SuccessPanelAnimatorCollider final : public engine::MonoBehaviour {
 public:
  void Awake() override;
  void Reflect(engine::Reflector& r) override;

  void onadd();

  engine::Handle<SuccessPanel> panel;
};
