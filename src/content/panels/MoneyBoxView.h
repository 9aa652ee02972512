#pragma once
#include "engine/animation/Animator.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/Image.h"

namespace content::panels {

// Shows the money box's animator: the bar fills from "value" to "endvalue" while the box enters,
// stays full and glows while it waits for its bonus, and empties as the bonus is paid.
class MoneyBoxView final : public engine::MonoBehaviour {
 public:
  void LateUpdate() override;
  void Reflect(engine::Reflector& r) override;

  engine::Handle<engine::Animator> animator;
  engine::Handle<engine::Image> fill;
};

}  // namespace content::panels
