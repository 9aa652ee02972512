/*
 * Sets the size of its rectangle, one axis per call, from the minimum or preferred size
 * LayoutUtility reports. Both layout entry points end in Fit, with axis 0 for width and 1 for
 * height.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/Reflect.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::Reflect(Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("horizontalFit", horizontalFit);
  r.Field("verticalFit", verticalFit);
}

void ContentSizeFitter::Fit(int axis) {
  auto* rt = RectTransform::Of(transform());
  const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
  // An unconstrained axis is left untouched, so its size stays under the control of the anchors or
  // other code.
  if (!rt || mode == FitMode::Unconstrained) return;
  const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                              : LayoutUtility::GetPreferredSize(rt, axis);
  rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                size);
}

}  // namespace engine
