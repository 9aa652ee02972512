/*
 * Holds what layout groups share: choosing which children to arrange, storing the group's own size
 * totals per axis, and placing a child's rectangle. A derived group fills children_ through
 * CollectChildren, records its totals with SetLayoutInputForAxis, then asks GetStartOffset where
 * the content begins and positions each child with SetChildAlongAxis. Axis 0 is horizontal and 1
 * vertical throughout.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

void LayoutGroup::Awake() {
  if (!RectTransform::Of(transform())) gameObject()->AddComponent<RectTransform>();
}

void LayoutGroup::Reflect(Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("padding.left", padding.left);
  r.Field("padding.right", padding.right);
  r.Field("padding.top", padding.top);
  r.Field("padding.bottom", padding.bottom);
  r.Field("childAlignment", childAlignment);
}

RectTransform* LayoutGroup::rectTransform() const { return RectTransform::Of(transform()); }

// Rebuilds the list from scratch. It holds raw pointers, so it must be collected again after
// children are added, removed or destroyed.
void LayoutGroup::CollectChildren() {
  children_.clear();
  GameObject* go = gameObject();
  if (!go) return;
  for (const auto& child : go->children()) {
    if (!child->activeSelf() || child->IsMarkedForDestroy()) continue;
    auto* rt = RectTransform::Of(child->transform());
    if (!rt || LayoutUtility::IgnoresLayout(rt)) continue;
    children_.push_back(rt);
  }
}

std::vector<RectTransform*> LayoutGroup::rectChildren() const { return children_; }

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
  totalMin_[axis] = min;
  totalPreferred_[axis] = preferred;
  totalFlexible_[axis] = flexible;
}

// Splits the enum value as a 3 by 3 grid, column first: value 5 gives 5 % 3 = 2, so 1.0 across,
// and 5 / 3 = 1, so 0.5 down.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  const int a = static_cast<int>(childAlignment);
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const RectTransform* rt = rectTransform();
  const float available = rt ? rt->rect().size()[axis] : 0.0f;
  const float required =
      requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  const float start = static_cast<float>(axis == 0 ? padding.left : padding.top);
  return start + (available - required) * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size, float scale) {
  if (!child) return;
  Vector2 amin = child->anchorMin(), amax = child->anchorMax();
  amin[axis] = amax[axis] = axis == 0 ? 0.0f : 1.0f;
  child->SetAnchors(amin, amax);
  Vector2 sd = child->sizeDelta();
  sd[axis] = size;
  child->SetSizeDelta(sd);
  Vector2 ap = child->anchoredPosition();
  const float p = child->pivot()[axis];
  // Vertical positions count down from the top, hence the negation: pos 10, size 40, pivot 0.25
  // and scale 1 give -10 - 30 = -40.
  ap[axis] = axis == 0 ? pos + size * p * scale : -pos - size * (1.0f - p) * scale;
  child->SetAnchoredPosition(ap);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
  if (!child) return;
  Vector2 amin = child->anchorMin(), amax = child->anchorMax();
  amin[axis] = amax[axis] = axis == 0 ? 0.0f : 1.0f;
  child->SetAnchors(amin, amax);
  // This overload leaves the size alone: with both anchors equal, sizeDelta is taken as the size.
  const float size = child->sizeDelta()[axis];
  const float scale = child->localScale()[axis];
  Vector2 ap = child->anchoredPosition();
  const float p = child->pivot()[axis];
  ap[axis] = axis == 0 ? pos + size * p * scale : -pos - size * (1.0f - p) * scale;
  child->SetAnchoredPosition(ap);
}

}  // namespace engine
