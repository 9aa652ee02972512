#pragma once
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweener.h"

// Base of every panel. A panel template's root carries it; its first child is the backdrop (a
// full-size image behind the dialog) and the backdrop's first child is the body (the dialog).
// The panel stack (UIManager) calls the lifecycle operations; the defaults pop the body in on
// OnEnter and out on OnExit.
class UIBase : public engine::MonoBehaviour {
 public:
  // The creation hook: wires the AutoPop click. Overrides call it first to keep AutoPop working.
  void Awake() override;
  void Reflect(engine::Reflector& r) override;

  // Became the top of the stack: pops the body in.
  virtual void OnEnter();
  // Another panel was pushed over it.
  virtual void OnPause() {}
  // The panel above it was popped.
  virtual void OnResume() {}
  // Popped: pops the body out and leaves the panel at scale zero.
  virtual void OnExit();
  // After an AutoPop click has (or has not) popped the panel.
  virtual void AutoPopEvent() {}

  // Panel scale one, body from zero to one over 0.2 s, easing out-back.
  void ToBig();
  // Body to zero over 0.2 s, easing in-back; then the panel's own scale to zero.
  void ToSmall();

  // A click on the backdrop pops the panel.
  bool AutoPop = false;

 protected:
  [[nodiscard]] engine::Transform* backdrop() const;
  [[nodiscard]] engine::Transform* body() const;

 private:
  // The running pop-in or pop-out; the next one replaces it, so a quick reopen is not undone by
  // the end of the previous close.
  engine::Tweener scaleTween_;
};
