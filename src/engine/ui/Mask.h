#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/UiNodePart.h"

namespace engine {

// Clips everything below it to the rectangle of the graphic on the same object; the graphic
// itself is drawn only with showMaskGraphic. The clip is the rectangle's screen bounds, not the
// graphic's shape (no stencil): a rounded or circular mask sprite clips as its rectangle.
class Mask final : public Behaviour, public UiNodePart {
 public:
  void Reflect(Reflector& r) override;
  [[nodiscard]] UiNodeRole uiNodeRole() const override { return UiNodeRole::Mask; }
  [[nodiscard]] UiNodePart* uiNodePart() override { return this; }

  bool showMaskGraphic = true;
};

}  // namespace engine
