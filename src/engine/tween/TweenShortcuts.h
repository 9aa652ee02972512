#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenEnums.h"
#include "engine/tween/Tweener.h"

namespace engine {

class Transform;

// Transform tweens. Each sets the transform as its target, so it dies with it. A null transform
// gives an empty handle (every call on it does nothing).

Tweener DOMove(Transform* t, const Vector3& endValue, float duration);
Tweener DOMoveX(Transform* t, float endValue, float duration);
Tweener DOMoveY(Transform* t, float endValue, float duration);
Tweener DOMoveZ(Transform* t, float endValue, float duration);
Tweener DOLocalMove(Transform* t, const Vector3& endValue, float duration);
Tweener DOLocalMoveX(Transform* t, float endValue, float duration);
Tweener DOLocalMoveY(Transform* t, float endValue, float duration);
Tweener DOLocalMoveZ(Transform* t, float endValue, float duration);

// Local scale.
Tweener DOScale(Transform* t, const Vector3& endValue, float duration);
Tweener DOScale(Transform* t, float endValue, float duration);
Tweener DOScaleX(Transform* t, float endValue, float duration);
Tweener DOScaleY(Transform* t, float endValue, float duration);
Tweener DOScaleZ(Transform* t, float endValue, float duration);

// Through Euler angles (eulerAngles / localEulerAngles); see RotateMode.
Tweener DORotate(Transform* t, const Vector3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tweener DOLocalRotate(Transform* t, const Vector3& endEuler, float duration,
                      RotateMode mode = RotateMode::Fast);
// Slerped rotations.
Tweener DORotateQuaternion(Transform* t, const Quaternion& endValue, float duration);
Tweener DOLocalRotateQuaternion(Transform* t, const Quaternion& endValue, float duration);
// Turns to look at a world point (from where the transform is when the tween starts).
Tweener DOLookAt(Transform* t, const Vector3& towards, float duration, const Vector3& up = Vector3::up());

// Springs the local scale / local position by `punch` and back, `vibrato` times, the swings
// beyond the start scaled by elasticity (0..1). Linear ease unless set otherwise.
Tweener DOPunchScale(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                     float elasticity = 1);
Tweener DOPunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                        float elasticity = 1);
// Shakes the local position by random offsets (from the engine's random generator) up to
// `strength`, fading out, `vibrato` shakes per second, ending where it started. Linear ease.
Tweener DOShakePosition(Transform* t, float duration, float strength = 1, int vibrato = 10);
Tweener DOShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato = 10);

}  // namespace engine
