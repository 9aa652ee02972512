/*
 * Builds tweens that drive one property of an interface component, such as its alpha, colour or
 * anchored position. The public functions supply a getter, a setter and an end value; Make turns
 * these into a Tweener that reaches the component through a Handle and has it as its target. The
 * tween's value type is deduced from the end value, so getter and setter must agree with it.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Getters and setters reach the component through a handle, so a tween outliving it is harmless.
template <class C, class T, class Get, class Set>
Tweener Make(C* target, const char* name, Get get, Set set, T endValue, float duration) {
  if (!target) {
    Log::Warn("{}: nothing to tween", name);
    return Tweener();
  }
  const Handle<C> ref(target);
  // Both lambdas copy ref and test it on every call: once the component is gone, the getter
  // returns a default T and the setter writes nothing.
  Tweener tw = Tweens::To<T>([ref, get]() -> T { return ref ? get(*ref) : T{}; },
                              [ref, set](T v) {
                                if (ref) set(*ref, v);
                              },
                              endValue, duration);
  tw.SetTarget(target);
  return tw;
}

}  // namespace

Tweener FadeTo(Graphic* graphic, float endAlpha, float duration) {
  return Make(
      graphic, "FadeTo", [](const Graphic& g) { return g.color.a; },
      [](Graphic& g, float a) { g.color.a = a; }, endAlpha, duration);
}

// The setter clamps each step, but the end value is left as given: fading from 0 to 2 with a
// linear ease reaches full alpha halfway and stays there.
Tweener FadeTo(CanvasGroup* group, float endAlpha, float duration) {
  return Make(
      group, "FadeTo", [](const CanvasGroup& g) { return g.alpha; },
      [](CanvasGroup& g, float a) { g.alpha = Mathf::Clamp01(a); }, endAlpha, duration);
}

// Writes all four channels, so a FadeTo running on the same graphic would compete with it for the
// alpha.
Tweener ColorTo(Graphic* graphic, const Color& endValue, float duration) {
  return Make(
      graphic, "ColorTo", [](const Graphic& g) { return g.color; }, [](Graphic& g, Color c) { g.color = c; },
      endValue, duration);
}

// Clamps the end value up front: asking for 1.5 tweens to 1 over the whole duration instead of
// arriving early.
Tweener FillAmountTo(Image* image, float endValue, float duration) {
  return Make(
      image, "FillAmountTo", [](const Image& i) { return i.fillAmount(); },
      [](Image& i, float v) { i.SetFillAmount(v); }, Mathf::Clamp01(endValue), duration);
}

Tweener AnchorPosTo(RectTransform* rect, const Vector2& endValue, float duration) {
  return Make(
      rect, "AnchorPosTo", [](const RectTransform& r) { return r.anchoredPosition(); },
      [](RectTransform& r, Vector2 v) { r.SetAnchoredPosition(v); }, endValue, duration);
}

// The setter rereads y at each step and replaces only x, so this can run beside AnchorPosYTo on
// the same rect.
Tweener AnchorPosXTo(RectTransform* rect, float endValue, float duration) {
  return Make(
      rect, "AnchorPosXTo", [](const RectTransform& r) { return r.anchoredPosition().x; },
      [](RectTransform& r, float v) { r.SetAnchoredPosition(Vector2(v, r.anchoredPosition().y)); }, endValue,
      duration);
}

Tweener AnchorPosYTo(RectTransform* rect, float endValue, float duration) {
  return Make(
      rect, "AnchorPosYTo", [](const RectTransform& r) { return r.anchoredPosition().y; },
      [](RectTransform& r, float v) { r.SetAnchoredPosition(Vector2(r.anchoredPosition().x, v)); }, endValue,
      duration);
}

Tweener AnchorPos3DTo(RectTransform* rect, const Vector3& endValue, float duration) {
  return Make(
      rect, "AnchorPos3DTo", [](const RectTransform& r) { return r.anchoredPosition3D(); },
      [](RectTransform& r, Vector3 v) { r.SetAnchoredPosition3D(v); }, endValue, duration);
}

Tweener SizeDeltaTo(RectTransform* rect, const Vector2& endValue, float duration) {
  return Make(
      rect, "SizeDeltaTo", [](const RectTransform& r) { return r.sizeDelta(); },
      [](RectTransform& r, Vector2 v) { r.SetSizeDelta(v); }, endValue, duration);
}

}  // namespace engine
