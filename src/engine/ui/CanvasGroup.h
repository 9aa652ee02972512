#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/UiNodePart.h"

namespace engine {

class GameObject;

// Controls a whole subtree at once: alpha multiplies down the tree into every graphic's colour,
// interactable false makes the Selectables below non-interactable, blocksRaycasts false lets
// pointer events pass through the graphics below. ignoreParentGroups stops the groups above from
// having an effect below this one.
class CanvasGroup final : public Behaviour, public UiNodePart {
 public:
  void Reflect(Reflector& r) override;
  [[nodiscard]] UiNodeRole uiNodeRole() const override { return UiNodeRole::CanvasGroup; }
  [[nodiscard]] UiNodePart* uiNodePart() override { return this; }

  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // The combined effect of the enabled groups on `go` and above it.
  [[nodiscard]] static float EffectiveAlpha(const GameObject* go);
  [[nodiscard]] static bool AllowsInteraction(const GameObject* go);
  [[nodiscard]] static bool AllowsRaycasts(const GameObject* go);
};

}  // namespace engine
