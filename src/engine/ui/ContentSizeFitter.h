#pragma once
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/UiNodePart.h"

namespace engine {

// Sizes its own rectangle to what its content asks for (the minimum or preferred size of the
// layout elements on the object: a layout group's children, a text's lines), axis by axis.
class ContentSizeFitter final : public MonoBehaviour, public ILayoutController, public UiNodePart {
 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

  void Reflect(Reflector& r) override;
  [[nodiscard]] UiNodeRole uiNodeRole() const override { return UiNodeRole::SizeFitter; }
  [[nodiscard]] UiNodePart* uiNodePart() override { return this; }
  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

 private:
  void Fit(int axis);
};

}  // namespace engine
