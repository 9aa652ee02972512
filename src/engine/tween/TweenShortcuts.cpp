/*
 * Builds ready-made tweens for a transform's position, scale and rotation. Most go through
 * TransformTween, which pairs a getter and a setter with an end value; the rotation ones may also
 * adjust that end once the start is known. Punches and shakes go through OffsetTween instead,
 * which runs a progress value from 0 to 1 and adds an offset to the value read at the start. Both
 * helpers set the transform as the tween's target and reach it through a handle.
 */
#include "engine/tween/TweenShortcuts.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/random/Random.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

// The getters and setters go through a handle too, so they never touch a freed transform even
// if the target is changed afterwards.
using TransformRef = Handle<Transform>;

// Logs the name of the shortcut that was called and gives an empty handle, so a chain of setters
// after it still works and does nothing.
Tweener Missing(const char* name) {
  Log::Warn("{}: no transform to tween", name);
  return Tweener();
}

template <class Get, class Set>
Tweener TransformTween(Transform* t, Get get, Set set, auto endValue, float duration) {
  using T = decltype(endValue);
  // The type of endValue picks the tweened type T: a float for one axis, a Vector3 or a Quaternion
  // otherwise. Once the transform is gone the getter gives a default T and the setter does
  // nothing.
  const TransformRef ref(t);
  Tweener tw = Tweens::To<T>([ref, get]() -> T { return ref ? get(*ref) : T{}; },
                              [ref, set](T v) {
                                if (ref) set(*ref, v);
                              },
                              endValue, duration);
  tw.SetTarget(t);
  return tw;
}

Tweener MoveAxis(Transform* t, int axis, bool local, float endValue, float duration) {
  return TransformTween(
      t, [axis, local](const Transform& tr) { return (local ? tr.localPosition() : tr.position())[axis]; },
      [axis, local](Transform& tr, float v) {
        // The whole vector is read again at each step and only one component replaced, so tweens
        // on other axes can run at the same time without undoing each other.
        Vector3 p = local ? tr.localPosition() : tr.position();
        p[axis] = v;
        local ? tr.SetLocalPosition(p) : tr.SetPosition(p);
      },
      endValue, duration);
}

Tweener ScaleAxis(Transform* t, int axis, float endValue, float duration) {
  return TransformTween(
      t, [axis](const Transform& tr) { return tr.localScale()[axis]; },
      [axis](Transform& tr, float v) {
        // As in MoveAxis, the other two components keep whatever value they have at this step.
        Vector3 s = tr.localScale();
        s[axis] = v;
        tr.SetLocalScale(s);
      },
      endValue, duration);
}

Tweener Rotate(Transform* t, bool local, const Vector3& endEuler, float duration, RotateMode mode) {
  Tweener tw = TransformTween(
      t, [local](const Transform& tr) { return local ? tr.localEulerAngles() : tr.eulerAngles(); },
      [local](Transform& tr, Vector3 e) { local ? tr.SetLocalEulerAngles(e) : tr.SetEulerAngles(e); },
      endEuler, duration);
  // FastBeyond360 leaves the end as given. For Fast, a start of 350 and an end of 10 differ by 20
  // the short way, so the end becomes 370 and the angle does not run back through 340 degrees.
  if (mode == RotateMode::Fast) {
    if (auto core = std::dynamic_pointer_cast<TweenerCore<Vector3>>(tw.core())) {
      // Each angle its shortest way; a relative end is a turn by exactly that much.
      core->SetEndAdjust([](const Vector3& start, Vector3& end, bool relative) {
        if (relative) return;
        for (int i = 0; i < 3; ++i) end[i] = start[i] + Mathf::DeltaAngle(start[i], end[i]);
      });
    }
  }
  return tw;
}

// 0 at both ends, `vibrato` swings in between, shrinking linearly.
float Punch(float t, int vibrato, float elasticity) {
  // Each swing is half a sine wave, so the sign alternates. With vibrato 2 and elasticity 0.5, t =
  // 0.25 gives 1 * 0.75 = 0.75, and t = 0.75 gives -1 * 0.5 * 0.25 = -0.125. A vibrato below 1
  // counts as one swing.
  const float swing = std::sin(t * static_cast<float>(std::max(vibrato, 1)) * std::numbers::pi_v<float>);
  const float fade = 1 - t;
  return (swing < 0 ? swing * std::clamp(elasticity, 0.0f, 1.0f) : swing) * fade;
}

// What an offset tween learns when it starts: the value to add offsets to and, for shakes, the
// random keys. Punches leave keys empty.
struct OffsetState {
  Vector3 start;
  std::vector<Vector3> keys;
};

// A 0..1 progress tween that adds offset(progress) to the value read at start.
template <class Offset>
Tweener OffsetTween(Transform* t, bool scale, float duration, Offset offset,
                    std::function<void(OffsetState&)> prepare) {
  const TransformRef ref(t);
  // Shared, because the getter fills it in and the setter reads it, and each lambda holds its own
  // copy of the captures.
  auto state = std::make_shared<OffsetState>();
  // The getter is used for its side effects: it stores the start value and runs prepare, then
  // reports 0 as the start of the progress. Offsets are added to that stored value and not to the
  // current one, so they do not pile up from step to step.
  Tweener tw = Tweens::To<float>(
      [ref, state, scale, prepare]() {
        if (ref) state->start = scale ? ref->localScale() : ref->localPosition();
        if (prepare) prepare(*state);
        return 0.0f;
      },
      [ref, state, scale, offset](float p) {
        if (!ref) return;
        const Vector3 v = state->start + offset(*state, p);
        scale ? ref->SetLocalScale(v) : ref->SetLocalPosition(v);
      },
      1.0f, duration);
  // Linear keeps the swings evenly spaced in time; the default OutQuad would crowd them towards
  // the beginning. A later SetEase can still replace it.
  tw.SetTarget(t).SetEase(Ease::Linear);
  return tw;
}

Tweener PunchTween(Transform* t, bool scale, const Vector3& punch, float duration, int vibrato,
                   float elasticity) {
  // A punch follows from the progress alone, so there is nothing to prepare and the state goes
  // unused.
  return OffsetTween(
      t, scale, duration,
      [punch, vibrato, elasticity](const OffsetState&, float p) {
        return punch * Punch(p, vibrato, elasticity);
      },
      nullptr);
}

}  // namespace

Tweener MoveTo(Transform* t, const Vector3& endValue, float duration) {
  // The null check comes first, so the helpers below it can count on a real transform.
  if (!t) return Missing("MoveTo");
  return TransformTween(
      t, [](const Transform& tr) { return tr.position(); },
      [](Transform& tr, Vector3 v) { tr.SetPosition(v); }, endValue, duration);
}

Tweener LocalMoveTo(Transform* t, const Vector3& endValue, float duration) {
  if (!t) return Missing("LocalMoveTo");
  return TransformTween(
      t, [](const Transform& tr) { return tr.localPosition(); },
      [](Transform& tr, Vector3 v) { tr.SetLocalPosition(v); }, endValue, duration);
}

Tweener MoveXTo(Transform* t, float v, float d) {
  return t ? MoveAxis(t, 0, false, v, d) : Missing("MoveXTo");
}
Tweener MoveYTo(Transform* t, float v, float d) {
  return t ? MoveAxis(t, 1, false, v, d) : Missing("MoveYTo");
}
Tweener MoveZTo(Transform* t, float v, float d) {
  return t ? MoveAxis(t, 2, false, v, d) : Missing("MoveZTo");
}
Tweener LocalMoveXTo(Transform* t, float v, float d) {
  return t ? MoveAxis(t, 0, true, v, d) : Missing("LocalMoveXTo");
}
Tweener LocalMoveYTo(Transform* t, float v, float d) {
  return t ? MoveAxis(t, 1, true, v, d) : Missing("LocalMoveYTo");
}
Tweener LocalMoveZTo(Transform* t, float v, float d) {
  return t ? MoveAxis(t, 2, true, v, d) : Missing("LocalMoveZTo");
}

Tweener ScaleTo(Transform* t, const Vector3& endValue, float duration) {
  if (!t) return Missing("ScaleTo");
  return TransformTween(
      t, [](const Transform& tr) { return tr.localScale(); },
      [](Transform& tr, Vector3 v) { tr.SetLocalScale(v); }, endValue, duration);
}

Tweener ScaleTo(Transform* t, float endValue, float duration) {
  // A null transform is passed on and reported by the overload above.
  return ScaleTo(t, Vector3(endValue, endValue, endValue), duration);
}

Tweener ScaleXTo(Transform* t, float v, float d) { return t ? ScaleAxis(t, 0, v, d) : Missing("ScaleXTo"); }
Tweener ScaleYTo(Transform* t, float v, float d) { return t ? ScaleAxis(t, 1, v, d) : Missing("ScaleYTo"); }
Tweener ScaleZTo(Transform* t, float v, float d) { return t ? ScaleAxis(t, 2, v, d) : Missing("ScaleZTo"); }

Tweener RotateTo(Transform* t, const Vector3& endEuler, float duration, RotateMode mode) {
  return t ? Rotate(t, false, endEuler, duration, mode) : Missing("RotateTo");
}

Tweener LocalRotateTo(Transform* t, const Vector3& endEuler, float duration, RotateMode mode) {
  return t ? Rotate(t, true, endEuler, duration, mode) : Missing("LocalRotateTo");
}

Tweener RotateQuaternionTo(Transform* t, const Quaternion& endValue, float duration) {
  if (!t) return Missing("RotateQuaternionTo");
  return TransformTween(
      t, [](const Transform& tr) { return tr.rotation(); },
      [](Transform& tr, Quaternion q) { tr.SetRotation(q); }, endValue, duration);
}

Tweener LocalRotateQuaternionTo(Transform* t, const Quaternion& endValue, float duration) {
  if (!t) return Missing("LocalRotateQuaternionTo");
  return TransformTween(
      t, [](const Transform& tr) { return tr.localRotation(); },
      [](Transform& tr, Quaternion q) { tr.SetLocalRotation(q); }, endValue, duration);
}

Tweener RotateToLookAt(Transform* t, const Vector3& towards, float duration, const Vector3& up) {
  if (!t) return Missing("RotateToLookAt");
  // The identity is only a placeholder; the adjustment below replaces it with the real end.
  Tweener tw = RotateQuaternionTo(t, Quaternion::identity(), duration);
  if (auto core = std::dynamic_pointer_cast<TweenerCore<Quaternion>>(tw.core())) {
    const TransformRef ref(t);
    core->SetEndAdjust([ref, towards, up](const Quaternion& start, Quaternion& end, bool) {
      // The direction is taken from the transform's position when the adjustment runs, not when
      // the tween is made. Closer than about 0.000001 units there is no usable direction, so the
      // end becomes the start and the transform does not turn.
      const Vector3 dir = ref ? towards - ref->position() : Vector3::zero();
      end = dir.sqrMagnitude() > 1e-12f ? Quaternion::LookRotation(dir, up) : start;
    });
  }
  return tw;
}

Tweener PunchScale(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity) {
  return t ? PunchTween(t, true, punch, duration, vibrato, elasticity) : Missing("PunchScale");
}

Tweener PunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity) {
  return t ? PunchTween(t, false, punch, duration, vibrato, elasticity) : Missing("PunchPosition");
}

Tweener ShakePosition(Transform* t, float duration, float strength, int vibrato) {
  return ShakePosition(t, duration, Vector3(strength, strength, strength), vibrato);
}

Tweener ShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato) {
  if (!t) return Missing("ShakePosition");
  // Ten shakes per second over 0.5 seconds give 5 segments. At least 2 are needed, or there would
  // be no key between the two fixed ends to move to.
  const int shakes = std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
  auto prepare = [strength, shakes](OffsetState& s) {
    // Key 0 and the last key are the start itself; the ones between fade out linearly.
    s.keys.assign(static_cast<size_t>(shakes) + 1, Vector3::zero());
    for (int i = 1; i < shakes; ++i) {
      // With 5 segments, key 1 keeps 0.8 of its random offset and key 4 keeps 0.2.
      const float fade = 1 - static_cast<float>(i) / static_cast<float>(shakes);
      s.keys[static_cast<size_t>(i)] = Vector3::Scale(Random::insideUnitSphere(), strength) * fade;
    }
  };
  auto offset = [](const OffsetState& s, float p) {
    // With no keys, size() - 1 would wrap around to a huge unsigned number.
    if (s.keys.size() < 2) return Vector3::zero();
    // Finds the two keys around p and blends them. With 6 keys, p = 0.5 gives x = 2.5, halfway
    // from key 2 to key 3. The clamp keeps eases that overshoot inside the list.
    const float x = std::clamp(p, 0.0f, 1.0f) * static_cast<float>(s.keys.size() - 1);
    // At p = 1, x is 5 and i is held at 4, so the blend lands fully on key 5 and i + 1 stays in
    // range.
    const size_t i = std::min(static_cast<size_t>(x), s.keys.size() - 2);
    return Vector3::LerpUnclamped(s.keys[i], s.keys[i + 1], x - static_cast<float>(i));
  };
  return OffsetTween(t, false, duration, offset, prepare);
}

}  // namespace engine
