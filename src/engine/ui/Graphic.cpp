/*
 * Supplies what graphics share: finding their canvas, fading a tint, combining the draw colour and
 * building the mesh. A fade is stored as two colours, a start time and a duration, and evaluated
 * whenever the colour is asked for, so nothing has to run each frame. BuildMesh lets the graphic
 * add its quads and then passes them through the mesh effects.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Later code works on a rectangle, so an object without one gets it here.
void Graphic::Awake() {
  if (!RectTransform::Of(transform())) gameObject()->AddComponent<RectTransform>();
}

void Graphic::Reflect(Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("color", color);
  r.Field("raycastTarget", raycastTarget);
  r.Field("material", material_);
}

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(transform()); }

// Disabled canvases are passed over and the search goes on upward; null when none is enabled.
Canvas* Graphic::canvas() const {
  for (const GameObject* g = gameObject(); g; g = g->parent()) {
    for (Canvas* c : g->GetComponents<Canvas>()) {
      if (c->enabled()) return c;
    }
  }
  return nullptr;
}

float Graphic::pixelsPerUnit() const {
  const Canvas* c = canvas();
  return c ? c->scaleFactor() : 1.0f;
}

float Graphic::Now(bool unscaled) const { return unscaled ? Time::unscaledTime() : Time::time(); }

Color Graphic::tintColor() const {
  // Also keeps the division below from dividing by zero.
  if (tintDuration_ <= 0) return tintTo_;
  // A 0.2 s fade begun at 1.0 s is a quarter done at 1.05 s; the clamp holds the target
  // afterwards.
  const float t = Mathf::Clamp01((Now(tintUnscaled_) - tintStart_) / tintDuration_);
  return Color::Lerp(tintFrom_, tintTo_, t);
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha) {
  // Read before the fields change, so a fade that interrupts another continues from the tint now
  // showing, without a jump.
  const Color current = tintColor();
  Color to = target;
  if (!useAlpha) to.a = current.a;
  tintFrom_ = current;
  tintTo_ = to;
  tintUnscaled_ = ignoreTimeScale;
  // Must use the same clock that tintColor will read, hence the flag stored with it.
  tintStart_ = Now(ignoreTimeScale);
  tintDuration_ = duration > 0 ? duration : 0.0f;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  Color target = tintColor();
  target.a = alpha;
  CrossFadeColor(target, duration, ignoreTimeScale, true);
}

Color Graphic::drawColor() const {
  Color c = color * tintColor();
  if (const Material* m = material(); m && m->HasProperty("_Color")) c = c * m->GetColor("_Color");
  return c;
}

void Graphic::OnPopulateMesh(UiMesh& mesh, const Rect& rect, float /*pixelsPerUnit*/) {
  mesh.AddRect(rect, drawColor(), mainTexture());
}

// Points exactly on an edge count as hits.
bool Graphic::Raycast(const Vector2& localPoint, const Rect& rect) const {
  return localPoint.x >= rect.xMin() && localPoint.x <= rect.xMax() && localPoint.y >= rect.yMin() &&
         localPoint.y <= rect.yMax();
}

void Graphic::BuildMesh(UiMesh& mesh, const Rect& rect, float pixelsPerUnit, bool withEffects) {
  mesh.Clear();
  OnPopulateMesh(mesh, rect, pixelsPerUnit);
  if (!withEffects) return;
  // Effects run in the order the components are returned, each changing the result of the one
  // before.
  for (BaseMeshEffect* effect : gameObject()->GetComponents<BaseMeshEffect>()) {
    if (effect->enabled()) effect->ModifyMesh(mesh);
  }
}

}  // namespace engine
