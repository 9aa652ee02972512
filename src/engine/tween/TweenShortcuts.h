#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenEnums.h"
#include "engine/tween/Tweener.h"

namespace engine {

class Transform;

// Transform tweens. Each sets the transform as its target, so it dies with it. A null transform
// gives an empty handle (every call on it does nothing).

Tweener MoveTo(Transform* t, const Vector3& endValue, float duration);
Tweener MoveXTo(Transform* t, float endValue, float duration);
Tweener MoveYTo(Transform* t, float endValue, float duration);
Tweener MoveZTo(Transform* t, float endValue, float duration);
Tweener LocalMoveTo(Transform* t, const Vector3& endValue, float duration);
Tweener LocalMoveXTo(Transform* t, float endValue, float duration);
Tweener LocalMoveYTo(Transform* t, float endValue, float duration);
Tweener LocalMoveZTo(Transform* t, float endValue, float duration);

// Local scale.
Tweener ScaleTo(Transform* t, const Vector3& endValue, float duration);
Tweener ScaleTo(Transform* t, float endValue, float duration);
Tweener ScaleXTo(Transform* t, float endValue, float duration);
Tweener ScaleYTo(Transform* t, float endValue, float duration);
Tweener ScaleZTo(Transform* t, float endValue, float duration);

// Through Euler angles (eulerAngles / localEulerAngles); see RotateMode.
Tweener RotateTo(Transform* t, const Vector3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tweener LocalRotateTo(Transform* t, const Vector3& endEuler, float duration,
                      RotateMode mode = RotateMode::Fast);
// Slerped rotations.
Tweener RotateQuaternionTo(Transform* t, const Quaternion& endValue, float duration);
Tweener LocalRotateQuaternionTo(Transform* t, const Quaternion& endValue, float duration);
// Turns to look at a world point (from where the transform is when the tween starts).
Tweener RotateToLookAt(Transform* t, const Vector3& towards, float duration, const Vector3& up = Vector3::up());

// Springs the local scale / local position by `punch` and back, `vibrato` times, the swings
// beyond the start scaled by elasticity (0..1). Linear ease unless set otherwise.
Tweener PunchScale(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                     float elasticity = 1);
Tweener PunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                        float elasticity = 1);
// Shakes the local position by random offsets (from the engine's random generator) up to
// `strength`, fading out, `vibrato` shakes per second, ending where it started. Linear ease.
Tweener ShakePosition(Transform* t, float duration, float strength = 1, int vibrato = 10);
Tweener ShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato = 10);

}  // namespace engine
