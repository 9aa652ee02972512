#pragma once
#include "engine/ui/RectTransform.h"

namespace engine {

// The sizes an element offers to layout, combined over its ILayoutElement components.
// axis: 0 horizontal, 1 vertical.
class LayoutUtility final {
 public:
  [[nodiscard]] static float GetMinSize(const RectTransform* rect, int axis);
  // Never below the minimum size.
  [[nodiscard]] static float GetPreferredSize(const RectTransform* rect, int axis);
  [[nodiscard]] static float GetFlexibleSize(const RectTransform* rect, int axis);
  [[nodiscard]] static float GetMinWidth(const RectTransform* r) { return GetMinSize(r, 0); }
  [[nodiscard]] static float GetPreferredWidth(const RectTransform* r) { return GetPreferredSize(r, 0); }
  [[nodiscard]] static float GetFlexibleWidth(const RectTransform* r) { return GetFlexibleSize(r, 0); }
  [[nodiscard]] static float GetMinHeight(const RectTransform* r) { return GetMinSize(r, 1); }
  [[nodiscard]] static float GetPreferredHeight(const RectTransform* r) { return GetPreferredSize(r, 1); }
  [[nodiscard]] static float GetFlexibleHeight(const RectTransform* r) { return GetFlexibleSize(r, 1); }
  // Whether a LayoutElement with ignoreLayout takes the element out of its group.
  [[nodiscard]] static bool IgnoresLayout(const RectTransform* rect);
};

}  // namespace engine
