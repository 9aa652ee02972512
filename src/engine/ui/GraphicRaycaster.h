#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/UiNodePart.h"

namespace engine {

// Makes the graphics of its canvas (the one on the same object) reachable by pointer events.
// A canvas without an enabled raycaster draws but never receives clicks. The event system asks
// every raycaster through UiSystem::RaycastAll.
class GraphicRaycaster final : public Behaviour, public UiNodePart {
 public:
  void Reflect(Reflector& r) override;
  [[nodiscard]] UiNodeRole uiNodeRole() const override { return UiNodeRole::GraphicRaycaster; }
  [[nodiscard]] UiNodePart* uiNodePart() override { return this; }

  // Graphics turned away from the viewer (rotated more than 90° about x or y) are not hit.
  bool ignoreReversedGraphics = true;
};

}  // namespace engine
