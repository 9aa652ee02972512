#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in a row or a column, `spacing` apart. Along the main axis each child gets its minimum
// size, then up to its preferred size as room allows, then a share of what is left by its flexible
// size; across it, the child fills the group (or its preferred size, aligned). With
// childControlWidth/Height false the group only places children and keeps their sizes;
// childForceExpand gives every child a flexible size of at least 1.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  void Reflect(Reflector& r) override;

  float spacing = 0.0f;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childScaleWidth = false;
  bool childScaleHeight = false;
  bool reverseArrangement = false;

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min,
                     float& preferred, float& flexible) const;
};

}  // namespace engine
