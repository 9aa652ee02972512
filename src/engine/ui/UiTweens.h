#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tweener.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

// Interface tweens. Each sets the component as its target, so it dies with it; a null component
// gives an empty handle (calls on it do nothing). The transform shortcuts (ScaleTo ...) are in
// engine/tween/TweenShortcuts.h.

// The colour's alpha of an image, text or raw image.
Tweener FadeTo(Graphic* graphic, float endAlpha, float duration);
Tweener FadeTo(CanvasGroup* group, float endAlpha, float duration);
Tweener ColorTo(Graphic* graphic, const Color& endValue, float duration);
// Clamped to [0, 1], as the fill amount itself is.
Tweener FillAmountTo(Image* image, float endValue, float duration);
Tweener AnchorPosTo(RectTransform* rect, const Vector2& endValue, float duration);
Tweener AnchorPosXTo(RectTransform* rect, float endValue, float duration);
Tweener AnchorPosYTo(RectTransform* rect, float endValue, float duration);
Tweener AnchorPos3DTo(RectTransform* rect, const Vector3& endValue, float duration);
Tweener SizeDeltaTo(RectTransform* rect, const Vector2& endValue, float duration);

}  // namespace engine
