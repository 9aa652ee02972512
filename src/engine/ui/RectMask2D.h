#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vector4.h"
#include "engine/ui/UiNodePart.h"

namespace engine {

// Clips everything below it to its rectangle (on screen, the rectangle's bounds), for drawing
// and for pointer events. Nested masks intersect. `padding` (left, bottom, right, top, in canvas
// units) shrinks the clip rectangle.
class RectMask2D final : public Behaviour, public UiNodePart {
 public:
  void Reflect(Reflector& r) override;
  [[nodiscard]] UiNodeRole uiNodeRole() const override { return UiNodeRole::RectMask2D; }
  [[nodiscard]] UiNodePart* uiNodePart() override { return this; }

  Vector4 padding{0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
