/*
 * Measures and places children in one line, serving both rows and columns through an axis number
 * and the isVertical flag. CalcAlongAxis totals the children's sizes and stores them as the
 * group's own layout input. SetChildrenAlongAxis later reads those totals back to divide the real
 * size, so it relies on the calculation for the same axis having run. Both get each child's
 * figures from GetChildSizes, which keeps measuring and placing in agreement.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::Reflect(Reflector& r) {
  LayoutGroup::Reflect(r);
  r.Field("spacing", spacing);
  r.Field("childForceExpandWidth", childForceExpandWidth);
  r.Field("childForceExpandHeight", childForceExpandHeight);
  r.Field("childControlWidth", childControlWidth);
  r.Field("childControlHeight", childControlHeight);
  r.Field("childScaleWidth", childScaleWidth);
  r.Field("childScaleHeight", childScaleHeight);
  r.Field("reverseArrangement", reverseArrangement);
}

// A child the group doesn't control reports its current size as both minimum and preferred, so it
// can't shrink or grow by itself.
void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
  if (!controlSize) {
    min = child->sizeDelta()[axis];
    preferred = min;
    flexible = 0.0f;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  // Applies to uncontrolled children too: their slot grows while they keep their size and are
  // aligned inside it. It also lifts a negative "no opinion" to 1.
  if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  // The list is gathered on the horizontal pass only and reused by the vertical one, so horizontal
  // has to come first.
  if (axis == 0) CollectChildren();
  const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float totalMin = pad, totalPreferred = pad, totalFlexible = 0.0f;
  // True when the axis runs across the line: axis 1 for a row, axis 0 for a column.
  const bool acrossMainAxis = isVertical != (axis == 1);
  for (size_t i = 0; i < children_.size(); ++i) {
    RectTransform* child = children_[i];
    float min, preferred, flexible;
    GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
    const float scale = useScale ? child->localScale()[axis] : 1.0f;
    if (acrossMainAxis) {
      // Across the line the largest child decides, while along it the sizes add up.
      totalMin = std::max(min * scale + pad, totalMin);
      totalPreferred = std::max(preferred * scale + pad, totalPreferred);
      totalFlexible = std::max(flexible * scale, totalFlexible);
    } else {
      // The last child has no gap after it, so n children have n - 1 gaps.
      const float gap = i + 1 < children_.size() ? spacing : 0.0f;
      totalMin += min * scale + gap;
      totalPreferred += preferred * scale + gap;
      totalFlexible += flexible * scale;
    }
  }
  // Preferred never falls below the minimum, so the range divided by in SetChildrenAlongAxis can't
  // be negative.
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const RectTransform* self = rectTransform();
  if (!self) return;
  const float size = self->rect().size()[axis];
  const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  const float alignment = GetAlignmentOnAxis(axis);
  const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  const bool acrossMainAxis = isVertical != (axis == 1);
  // Reversing works on a copy, so children_ keeps its order for later passes.
  std::vector<RectTransform*> ordered = children_;
  if (reverseArrangement) std::reverse(ordered.begin(), ordered.end());

  if (acrossMainAxis) {
    const float inner = size - pad;
    for (RectTransform* child : ordered) {
      float min, preferred, flexible;
      GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
      const float scale = useScale ? child->localScale()[axis] : 1.0f;
      // A child without flexible size stops at its preferred size: inner 80, min 20 and preferred
      // 50 give 50. With flexible size it takes the full 80.
      const float required = std::clamp(inner, min, flexible > 0 ? size : std::max(min, preferred));
      const float start = GetStartOffset(axis, required * scale);
      if (controlSize) {
        SetChildAlongAxis(child, axis, start, required, scale);
      } else {
        // The slot is larger or smaller than the child's fixed size, and the alignment fraction
        // splits the difference: slot 80, child 50 and alignment 0.5 shift it by 15.
        const float offsetInCell = (required - child->sizeDelta()[axis]) * alignment;
        SetChildAlongAxis(child, axis, start + offsetInCell);
      }
    }
    return;
  }

  float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
  float flexibleShare = 0.0f;
  const float surplus = size - GetTotalPreferredSize(axis);
  if (surplus > 0) {
    if (GetTotalFlexibleSize(axis) == 0) {
      // Nobody takes the surplus, so the whole line is aligned as a block. The padding is
      // subtracted because GetStartOffset is given the content size alone.
      pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - pad);
    } else {
      // Room per unit of flexible size: 300 available, 200 preferred and a flexible total of 2
      // give 50 per unit.
      flexibleShare = surplus / GetTotalFlexibleSize(axis);
    }
  }
  // How far all children move from minimum to preferred: totals of 100 and 200 in a size of 150
  // give 0.5. When the totals are equal it stays 0, which avoids dividing by zero.
  float minToPreferred = 0.0f;
  if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis)) {
    minToPreferred = Mathf::Clamp01((size - GetTotalMinSize(axis)) /
                                    (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
  }
  for (RectTransform* child : ordered) {
    float min, preferred, flexible;
    GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
    const float scale = useScale ? child->localScale()[axis] : 1.0f;
    float childSize = Mathf::Lerp(min, preferred, minToPreferred) + flexible * flexibleShare;
    if (controlSize) {
      SetChildAlongAxis(child, axis, pos, childSize, scale);
    } else {
      const float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignment;
      SetChildAlongAxis(child, axis, pos + offsetInCell);
    }
    // The step uses the scaled size, matching the totals from CalcAlongAxis, which were scaled the
    // same way.
    pos += childSize * scale + spacing;
  }
}

}  // namespace engine
