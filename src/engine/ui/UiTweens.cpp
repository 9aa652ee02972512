#include "engine/ui/UiTweens.h"

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/tween/DOTween.h"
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
  Tweener tw = DOTween::To<T>([ref, get]() -> T { return ref ? get(*ref) : T{}; },
                              [ref, set](T v) {
                                if (ref) set(*ref, v);
                              },
                              endValue, duration);
  tw.SetTarget(target);
  return tw;
}

}  // namespace

Tweener DOFade(Graphic* graphic, float endAlpha, float duration) {
  return Make(
      graphic, "DOFade", [](const Graphic& g) { return g.color.a; },
      [](Graphic& g, float a) { g.color.a = a; }, endAlpha, duration);
}

Tweener DOFade(CanvasGroup* group, float endAlpha, float duration) {
  return Make(
      group, "DOFade", [](const CanvasGroup& g) { return g.alpha; },
      [](CanvasGroup& g, float a) { g.alpha = Mathf::Clamp01(a); }, endAlpha, duration);
}

Tweener DOColor(Graphic* graphic, const Color& endValue, float duration) {
  return Make(
      graphic, "DOColor", [](const Graphic& g) { return g.color; }, [](Graphic& g, Color c) { g.color = c; },
      endValue, duration);
}

Tweener DOFillAmount(Image* image, float endValue, float duration) {
  return Make(
      image, "DOFillAmount", [](const Image& i) { return i.fillAmount(); },
      [](Image& i, float v) { i.SetFillAmount(v); }, Mathf::Clamp01(endValue), duration);
}

Tweener DOAnchorPos(RectTransform* rect, const Vector2& endValue, float duration) {
  return Make(
      rect, "DOAnchorPos", [](const RectTransform& r) { return r.anchoredPosition(); },
      [](RectTransform& r, Vector2 v) { r.SetAnchoredPosition(v); }, endValue, duration);
}

Tweener DOAnchorPosX(RectTransform* rect, float endValue, float duration) {
  return Make(
      rect, "DOAnchorPosX", [](const RectTransform& r) { return r.anchoredPosition().x; },
      [](RectTransform& r, float v) { r.SetAnchoredPosition(Vector2(v, r.anchoredPosition().y)); }, endValue,
      duration);
}

Tweener DOAnchorPosY(RectTransform* rect, float endValue, float duration) {
  return Make(
      rect, "DOAnchorPosY", [](const RectTransform& r) { return r.anchoredPosition().y; },
      [](RectTransform& r, float v) { r.SetAnchoredPosition(Vector2(r.anchoredPosition().x, v)); }, endValue,
      duration);
}

Tweener DOAnchorPos3D(RectTransform* rect, const Vector3& endValue, float duration) {
  return Make(
      rect, "DOAnchorPos3D", [](const RectTransform& r) { return r.anchoredPosition3D(); },
      [](RectTransform& r, Vector3 v) { r.SetAnchoredPosition3D(v); }, endValue, duration);
}

Tweener DOSizeDelta(RectTransform* rect, const Vector2& endValue, float duration) {
  return Make(
      rect, "DOSizeDelta", [](const RectTransform& r) { return r.sizeDelta(); },
      [](RectTransform& r, Vector2 v) { r.SetSizeDelta(v); }, endValue, duration);
}

}  // namespace engine
