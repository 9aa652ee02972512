/*
 * Turns pointer positions into a value and the value into anchors. A press or drag becomes a 0..1
 * fraction of the click area, which SetNormalizedValue maps to the range and Set clamps, stores,
 * shows and reports. The setters for the limits and for rounding store their field first and then
 * pass the old value through Set, so the value follows the new rules.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Brings a reflected value into range without notifying. Set returns early when nothing changes,
  // so the visuals need their own update.
  Set(value_, false);
  UpdateVisuals();
}

void Slider::Reflect(Reflector& r) {
  Selectable::Reflect(r);
  r.Field("fillRect", fillRect_);
  r.Field("handleRect", handleRect_);
  r.Field("direction", direction_);
  r.Field("minValue", minValue_);
  r.Field("maxValue", maxValue_);
  r.Field("wholeNumbers", wholeNumbers_);
  r.Field("value", value_);
  onValueChanged.Reflect(r, "onValueChanged");
}

float Slider::ClampValue(float v) const {
  // The limits may come in either order: 10 and 0 still clamp to 0..10.
  const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  float c = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers_) c = std::round(c);
  return c;
}

float Slider::value() const { return wholeNumbers_ ? std::round(value_) : value_; }

float Slider::normalizedValue() const {
  // Equal limits leave no span to measure a fraction of.
  if (Mathf::Approximately(minValue_, maxValue_)) return 0.0f;
  return Mathf::InverseLerp(minValue_, maxValue_, value());
}

void Slider::SetNormalizedValue(float v) { SetValue(Mathf::Lerp(minValue_, maxValue_, v)); }

void Slider::Set(float v, bool sendCallback) {
  const float clamped = ClampValue(v);
  // Listeners hear only of real changes, so setting the same value again inside a listener ends
  // here.
  if (value_ == clamped) return;
  value_ = clamped;
  UpdateVisuals();
  if (sendCallback) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
  minValue_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
  wholeNumbers_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetDirection(Direction d) {
  direction_ = d;
  UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
  fillRect_ = r;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
  handleRect_ = r;
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const int a = axis();
  const float n = normalizedValue();
  if (RectTransform* fill = fillRect_.Get()) {
    Vector2 amin = Vector2::zero(), amax = Vector2::one();
    // With n = 0.25 the fill covers 0.75..1 of the axis when reversed, otherwise 0..0.25.
    if (reversed()) {
      amin[a] = 1.0f - n;
    } else {
      amax[a] = n;
    }
    fill->SetAnchors(amin, amax);
  }
  if (RectTransform* handle = handleRect_.Get()) {
    Vector2 amin = Vector2::zero(), amax = Vector2::one();
    const float p = reversed() ? 1.0f - n : n;
    // Both anchors meet at one point on the slide axis, while across it the handle's anchors span
    // the parent.
    amin[a] = amax[a] = p;
    handle->SetAnchors(amin, amax);
  }
}

// The track is the parent of the handle, or of the fill when there is no usable handle, because
// the anchors are fractions of that parent.
RectTransform* Slider::clickRect() const {
  if (RectTransform* h = handleRect_.Get()) {
    if (auto* p = RectTransform::Of(h->parent())) return p;
  }
  if (RectTransform* f = fillRect_.Get()) {
    if (auto* p = RectTransform::Of(f->parent())) return p;
  }
  return nullptr;
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
  RectTransform* area = clickRect();
  if (!area) return;
  const Rect r = area->rect();
  const int a = axis();
  if (r.size()[a] <= 0) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, eventData.position, local)) return;
  local -= grabOffset_;
  // On a track starting at -100 and 200 wide, a local position of 50 gives 0.75, or 0.25 when
  // reversed.
  float n = Mathf::Clamp01((local[a] - r.position()[a]) / r.size()[a]);
  if (reversed()) n = 1.0f - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  if (!IsActive() || !IsInteractable() || eventData.button != InputButton::Left) return;
  Selectable::OnPointerDown(eventData);
  // Clears the offset of an earlier grab, which would otherwise shift a press on the track.
  grabOffset_ = Vector2::zero();
  // Grabbing the handle keeps the offset to its centre, so the value does not jump.
  RectTransform* handle = handleRect_.Get();
  if (handle && RectTransformUtility::RectangleContainsScreenPoint(handle, eventData.position)) {
    Vector2 local;
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, eventData.position, local))
      grabOffset_ = local;
  } else {
    UpdateDrag(eventData);
  }
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (!IsActive() || !IsInteractable() || eventData.button != InputButton::Left) return;
  UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

}  // namespace engine
