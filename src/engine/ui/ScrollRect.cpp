/*
 * Scrolls a content rectangle inside a view by changing its anchoredPosition. UpdateBounds
 * measures both rectangles in the view's local space, and CalculateOffset turns those cached
 * bounds into the correction that a given move would need. Drag and wheel handlers move the
 * content as events arrive, while LateUpdate applies spring and inertia, derives velocity from
 * dragging and raises onValueChanged. The cached bounds must describe the content's current
 * position whenever an offset is computed, so handlers refresh them first and moves refresh them
 * afterwards.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

void ScrollRect::OnEnable() {
  // Without a previous position, the next LateUpdate only records where the content is, so
  // enabling raises no onValueChanged and yields no false drag velocity.
  hasPrev_ = false;
  dragging_ = false;
}

void ScrollRect::Reflect(Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("content", content);
  r.Field("viewport", viewport);
  r.Field("horizontal", horizontal);
  r.Field("vertical", vertical);
  r.Field("movementType", movementType);
  r.Field("elasticity", elasticity);
  r.Field("inertia", inertia);
  r.Field("decelerationRate", decelerationRate);
  r.Field("scrollSensitivity", scrollSensitivity);
  onValueChanged.Reflect(r, "onValueChanged");
}

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.Get()) return v;
  return RectTransform::Of(transform());
}

// Fills the four cached bounds in the view's local space. With no view or content it returns early
// and the old values stay.
void ScrollRect::UpdateBounds() {
  RectTransform* view = viewRect();
  RectTransform* c = content.Get();
  if (!view || !c) return;
  const Rect vr = view->rect();
  viewMin_ = vr.min();
  viewMax_ = vr.max();
  Vector3 corners[4];
  c->GetWorldCorners(corners);
  // Starting from inverted extremes lets the first corner set both limits. Taking the min and max
  // over all four corners gives an axis-aligned box even when the content is rotated relative to
  // the view.
  Vector2 mn(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
  Vector2 mx(-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max());
  for (const auto& w : corners) {
    const Vector3 p = view->InverseTransformPoint(w);
    mn = Vector2::Min(mn, Vector2(p.x, p.y));
    mx = Vector2::Max(mx, Vector2(p.x, p.y));
  }
  // Content smaller than the view counts as view-sized around its pivot, so it rests in place.
  const Vector2 pivot = c->pivot();
  for (int a = 0; a < 2; ++a) {
    const float excess = (viewMax_[a] - viewMin_[a]) - (mx[a] - mn[a]);
    // For a view 100 high, content 60 high and pivot y 1, the excess is 40: the minimum drops by
    // 40 and the maximum stays, so top-pivoted content rests against the top.
    if (excess > 0) {
      mn[a] -= excess * pivot[a];
      mx[a] += excess * (1 - pivot[a]);
    }
  }
  contentMin_ = mn;
  contentMax_ = mx;
}

// Returns the shift that would close the gap between view and content after moving by delta, or
// zero on an axis with no gap or with scrolling off. With a view from 0 to 100, a content minimum
// that lands at 10 gives -10. The 0.001 tolerance keeps rounding error from counting as a gap.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  const bool enabled[2] = {horizontal, vertical};
  for (int a = 0; a < 2; ++a) {
    if (!enabled[a]) continue;
    const float mn = contentMin_[a] + delta[a];
    const float mx = contentMax_[a] + delta[a];
    if (mn > viewMin_[a] + 0.001f) {
      offset[a] = viewMin_[a] - mn;
    } else if (mx < viewMax_[a] - 0.001f) {
      offset[a] = viewMax_[a] - mx;
    }
  }
  return offset;
}

// Converts overshoot into a visible stretch that grows ever more slowly and stays below viewSize.
// An overshoot of 100 in a view of 100 gives (1 - 1/1.55) * 100, about 35.5, with the sign of the
// overshoot.
float ScrollRect::RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0.0f;
  return (1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f)) * viewSize * Mathf::Sign(over);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* c = content.Get();
  if (!c) return;
  const Vector2 current = c->anchoredPosition();
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (position != current) {
    c->SetAnchoredPosition(position);
    UpdateBounds();
  }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  // Pressing on moving content stops it at once, before any drag begins.
  velocity = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left || !isActiveAndEnabled() || !content.Get()) return;
  UpdateBounds();
  // A failed conversion leaves its output alone, so zeroing first keeps the previous drag's start
  // point from being reused.
  pointerStartLocal_ = Vector2::zero();
  RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position,
                                                           pointerStartLocal_);
  contentStartPosition_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!dragging_ || eventData.button != InputButton::Left || !isActiveAndEnabled() || !content.Get()) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position, local))
    return;
  UpdateBounds();
  // Measured from the drag's start rather than the last event, so errors do not build up and the
  // content stays under the pointer.
  Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
  // The bounds belong to the current position, so the argument is the distance from there to the
  // candidate, not the whole drag.
  const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    for (int a = 0; a < 2; ++a) {
      // The offset has already pulled the content back to the edge; subtracting the damped value
      // lets part of the overshoot return. An offset of -100 in a view of 100 leaves the content
      // about 35.5 past the edge.
      if (offset[a] != 0) position[a] -= RubberDelta(offset[a], viewMax_[a] - viewMin_[a]);
    }
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
  if (!isActiveAndEnabled() || !content.Get()) return;
  UpdateBounds();
  Vector2 delta = eventData.scrollDelta;
  // A wheel turned on a list that only scrolls one way scrolls that way.
  if (vertical && !horizontal && std::fabs(delta.x) > std::fabs(delta.y)) delta = Vector2(0, delta.x);
  if (horizontal && !vertical && std::fabs(delta.y) > std::fabs(delta.x)) delta = Vector2(delta.y, 0);
  Vector2 position = content->anchoredPosition();
  position.x += delta.x * scrollSensitivity;
  // The y sign is reversed: a positive wheel delta lowers the content and brings its upper part
  // into view.
  position.y -= delta.y * scrollSensitivity;
  if (movementType == MovementType::Clamped)
    position += CalculateOffset(position - content->anchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c) return;
  const float dt = Time::unscaledDeltaTime();
  UpdateBounds();
  const Vector2 offset = CalculateOffset(Vector2::zero());
  if (!dragging_ && (offset != Vector2::zero() || velocity != Vector2::zero()) && dt > 0) {
    Vector2 position = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::Elastic && offset[a] != 0) {
        float speed = velocity[a];
        // speed carries the inertia velocity into the spring and takes the updated value back, so
        // a flick past the edge slows smoothly before returning. The floor on elasticity keeps the
        // smoothing time above zero.
        position[a] = Mathf::SmoothDamp(position[a], position[a] + offset[a], speed,
                                        std::max(elasticity, 0.001f), Mathf::Infinity, dt);
        if (std::fabs(speed) < 1) speed = 0;
        velocity[a] = speed;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, 13.5% of
        // the speed remains after one second, however many frames it took.
        velocity[a] *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity[a]) < 1) velocity[a] = 0;
        position[a] += velocity[a] * dt;
      } else {
        velocity[a] = 0;
      }
    }
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && dt > 0 && hasPrev_) {
    const Vector2 v = (c->anchoredPosition() - prevPosition_) / dt;
    // Blends towards the latest frame's speed, by 20% at a dt of 0.02, so one uneven frame does
    // not decide the release velocity.
    velocity = Vector2::Lerp(velocity, v, dt * 10);
  }
  const Vector2 now = c->anchoredPosition();
  if (!hasPrev_ || now != prevPosition_) {
    // now was read before the callback. If a listener moves the content, the next LateUpdate sees
    // a difference and reports that move too.
    if (hasPrev_) onValueChanged.Invoke(normalizedPosition());
    prevPosition_ = now;
    hasPrev_ = true;
  }
}

Vector2 ScrollRect::normalizedPosition() {
  return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}

float ScrollRect::horizontalNormalizedPosition() {
  UpdateBounds();
  const float hidden = (contentMax_.x - contentMin_.x) - (viewMax_.x - viewMin_.x);
  // Content no larger than the view was padded to view size by UpdateBounds, so nothing is hidden
  // and dividing would be meaningless; the result is just one end or the other.
  if (hidden <= 0.0001f) return viewMin_.x > contentMin_.x ? 1.0f : 0.0f;
  return (viewMin_.x - contentMin_.x) / hidden;
}

float ScrollRect::verticalNormalizedPosition() {
  UpdateBounds();
  const float hidden = (contentMax_.y - contentMin_.y) - (viewMax_.y - viewMin_.y);
  if (hidden <= 0.0001f) return viewMin_.y > contentMin_.y ? 1.0f : 0.0f;
  return (viewMin_.y - contentMin_.y) / hidden;
}

void ScrollRect::SetNormalizedPosition(const Vector2& value) {
  SetNormalizedPositionOnAxis(value.x, 0);
  SetNormalizedPositionOnAxis(value.y, 1);
}

void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
  RectTransform* c = content.Get();
  if (!c) return;
  UpdateBounds();
  const float hidden = (contentMax_[axis] - contentMin_[axis]) - (viewMax_[axis] - viewMin_[axis]);
  // Inverse of the getters: with the view minimum at 0, 200 hidden and value 0.25, the content
  // minimum goes to -50, which reads back as 50 / 200.
  const float targetMin = viewMin_[axis] - value * hidden;
  Vector2 position = c->anchoredPosition();
  position[axis] += targetMin - contentMin_[axis];
  // Setting a position from code moves it on either axis, whatever the drag flags.
  if (position != c->anchoredPosition()) {
    c->SetAnchoredPosition(position);
    UpdateBounds();
  }
  // Leftover inertia would otherwise carry the content away from the position just set.
  velocity[axis] = 0;
}

}  // namespace engine
