/*
 * Fits the rectangle of a root canvas to the screen and answers questions about nested canvases by
 * walking up the parents. UpdateRootRect does the fitting and remembers the screen size, scale and
 * rectangle version it last applied, so repeated calls return early. The walks count only enabled
 * canvases, so disabling a canvas can turn the ones below it into roots.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::Awake() {
  // A canvas lays out rectangles: its object needs a RectTransform like every element below it.
  if (!RectTransform::Of(transform())) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  if (UiSystem* ui = UiSystem::Current()) ui->RegisterCanvas(this);
  // No screen has width -1, so the next update can't be skipped as unchanged.
  appliedWidth_ = -1;
  UpdateRootRect();
}

void Canvas::OnDisable() {
  if (UiSystem* ui = UiSystem::Existing()) ui->UnregisterCanvas(this);
}

void Canvas::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("renderMode", renderMode);
  r.Field("sortingOrder", sortingOrder);
  r.Field("overrideSorting", overrideSorting);
  r.Field("worldCamera", worldCamera);
  r.Field("scaleFactor", scaleFactor_);
}

float Canvas::scaleFactor() const {
  // Nested canvases share the root's factor, so only the root looks at a scaler or its own stored
  // value.
  if (const Canvas* root = rootCanvas(); root && root != this) return root->scaleFactor();
  if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled()) {
    const float s =
        scaler->ComputeScaleFactor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // The factor is later a divisor for the canvas size, so zero, negative and NaN results are all
    // replaced by a small positive number.
    return s > 1e-4f ? s : 1e-4f;
  }
  return scaleFactor_;
}

// The stored value takes effect only on a root canvas without an enabled CanvasScaler, as
// scaleFactor() prefers the root and then the scaler.
void Canvas::SetScaleFactor(float factor) {
  scaleFactor_ = factor > 1e-4f ? factor : 1e-4f;
  UpdateRootRect();
}

bool Canvas::isRootCanvas() const {
  const GameObject* go = gameObject();
  if (!go) return true;
  for (const GameObject* g = go->parent(); g; g = g->parent()) {
    for (Canvas* c : g->GetComponents<Canvas>()) {
      if (c->enabled()) return false;
    }
  }
  return true;
}

// Doesn't stop at the first canvas found: each enabled one higher up replaces the last, which
// leaves the outermost.
Canvas* Canvas::rootCanvas() const {
  const Canvas* root = this;
  const GameObject* go = gameObject();
  for (const GameObject* g = go ? go->parent() : nullptr; g; g = g->parent()) {
    for (Canvas* c : g->GetComponents<Canvas>()) {
      if (c->enabled()) root = c;
    }
  }
  return const_cast<Canvas*>(root);
}

RectTransform* Canvas::rectTransform() const { return RectTransform::Of(transform()); }

Rect Canvas::pixelRect() const {
  if (!isRootCanvas()) {
    const RectTransform* rt = rectTransform();
    if (!rt) return {};
    Vector3 c[4];
    rt->GetWorldCorners(c);
    // World space is screen pixels, so two opposite corners give the area without conversion.
    return Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
  }
  return Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

int Canvas::renderOrder() const {
  if (isRootCanvas() || overrideSorting) return sortingOrder;
  const GameObject* go = gameObject();
  for (const GameObject* g = go ? go->parent() : nullptr; g; g = g->parent()) {
    for (Canvas* c : g->GetComponents<Canvas>()) {
      // The nearest enabled canvas above answers by the same rule, so the order comes from the
      // first one that overrides sorting, or else from the root.
      if (c->enabled()) return c->renderOrder();
    }
  }
  return sortingOrder;
}

void Canvas::UpdateRootRect() {
  // The changes below can lead back here through UpdateRootOf; updating_ stops that recursion.
  if (updating_ || !isRootCanvas()) return;
  RectTransform* rt = rectTransform();
  if (!rt) return;
  const int w = Screen::width();
  const int h = Screen::height();
  const float s = scaleFactor();
  if (w == appliedWidth_ && h == appliedHeight_ && s == appliedScale_ && rt->version() == appliedVersion_)
    return;
  updating_ = true;
  appliedWidth_ = w;
  appliedHeight_ = h;
  appliedScale_ = s;
  // World space = screen pixels: the rectangle's centre at the screen's centre, scaled by s.
  rt->SetRotation(Quaternion::identity());
  const Transform* parent = rt->parent();
  const Vector3 parentScale = parent ? parent->lossyScale() : Vector3::one();
  auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
  // Dividing by the parent's scale makes the world scale come out as s: with s = 2 under a parent
  // scaled 0.5, the local scale is 4. A zero parent scale leaves s undivided.
  rt->SetLocalScale(Vector3(safeDiv(s, parentScale.x), safeDiv(s, parentScale.y), safeDiv(s, parentScale.z)));
  rt->SetPosition(Vector3(static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f, 0.0f));
  // Anchors, pivot and size are changed as one step while propagation is held, then passed on once
  // by ForceUpdateRectTransforms.
  RectTransform::HoldPropagation(true);
  rt->SetAnchors(Vector2::zero(), Vector2::zero());
  rt->SetPivot(Vector2(0.5f, 0.5f));
  // A 1920 x 1080 screen with s = 2 gives 960 x 540 canvas units, which the scale brings back to
  // full screen pixels.
  rt->SetSizeDelta(Vector2(static_cast<float>(w) / s, static_cast<float>(h) / s));
  RectTransform::HoldPropagation(false);
  rt->ForceUpdateRectTransforms();
  // Read after the writes above, so that only later changes to the rectangle count as a reason to
  // redo the work.
  appliedVersion_ = rt->version();
  updating_ = false;
}

void Canvas::UpdateRootOf(RectTransform* top) {
  if (!top || !top->gameObject()) return;
  for (Canvas* c : top->gameObject()->GetComponents<Canvas>()) {
    if (c->enabled()) c->UpdateRootRect();
  }
}

void Canvas::ForceUpdateCanvases() {
  if (UiSystem* ui = UiSystem::Current()) ui->UpdateCanvases();
}

}  // namespace engine
