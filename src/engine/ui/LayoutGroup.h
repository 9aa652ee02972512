#pragma once
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiNodePart.h"

namespace engine {

// Arranges the active children of its object (those without ignoreLayout) during the layout pass.
// Children are anchored to the top-left corner of the group and placed from `padding`; whatever
// room is left over is shared according to childAlignment.
class LayoutGroup : public MonoBehaviour, public ILayoutElement, public ILayoutController, public UiNodePart {
 public:
  void Awake() override;
  [[nodiscard]] UiNodeRole uiNodeRole() const override { return UiNodeRole::LayoutGroup; }
  [[nodiscard]] UiNodePart* uiNodePart() override { return this; }
  void Reflect(Reflector& r) override;

  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  [[nodiscard]] float minWidth() const override { return totalMin_[0]; }
  [[nodiscard]] float preferredWidth() const override { return totalPreferred_[0]; }
  [[nodiscard]] float flexibleWidth() const override { return totalFlexible_[0]; }
  [[nodiscard]] float minHeight() const override { return totalMin_[1]; }
  [[nodiscard]] float preferredHeight() const override { return totalPreferred_[1]; }
  [[nodiscard]] float flexibleHeight() const override { return totalFlexible_[1]; }

  // The children arranged, as of the last layout input.
  [[nodiscard]] std::vector<RectTransform*> rectChildren() const;
  [[nodiscard]] RectTransform* rectTransform() const;

 protected:
  void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
  // Offset of the content along an axis when it needs `requiredSpaceWithoutPadding`.
  [[nodiscard]] float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  [[nodiscard]] float GetAlignmentOnAxis(int axis) const;
  [[nodiscard]] float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
  [[nodiscard]] float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
  [[nodiscard]] float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
  // Anchors the child to the group's top-left along `axis`, its near edge at `pos` from it.
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size, float scale = 1.0f);
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos);
  void CollectChildren();

  std::vector<RectTransform*> children_;

 private:
  float totalMin_[2] = {0, 0};
  float totalPreferred_[2] = {0, 0};
  float totalFlexible_[2] = {0, 0};
};

}  // namespace engine
