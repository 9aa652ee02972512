#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenValue.h"
#include "engine/tween/Tweener.h"
#include "engine/tween/TweenerCore.h"

namespace engine {

class Object;

// Entry points of the tweening library. Tweens run on the current engine's TweenManager, start
// playing at once and, with auto-kill (the default), are gone once complete.
class Tweens final {
 public:
  // Tweens the value behind getter/setter to endValue over `duration` seconds. The start value
  // is read on the tween's first update after its delay. T: float, int, Vector2, Vector3,
  // Vector4, Color, Quaternion (slerped).
  template <Tweenable T>
  static Tweener To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration) {
    auto core = std::make_shared<TweenerCore<T>>(std::move(getter), std::move(setter), endValue, duration);
    TweenManager::Current().Add(core);
    return Tweener(core);
  }

  static engine::Sequence Sequence();

  // The root tweens with this target or id. Return how many were affected.
  static int Kill(const Object* target, bool complete = false);
  static int Kill(std::string_view id, bool complete = false);
  static int Kill(int id, bool complete = false);
  static int KillAll(bool complete = false);
  static int Complete(const Object* target, bool withCallbacks = false);
  static int Pause(const Object* target);
  static int Play(const Object* target);
  static int Restart(const Object* target, bool includeDelay = true);
  // Whether a tween with this target is alive (and, if asked, playing).
  [[nodiscard]] static bool IsTweening(const Object* target, bool alsoCheckIfIsPlaying = false);
  [[nodiscard]] static int TotalActiveTweens();
  [[nodiscard]] static int TotalPlayingTweens();
};

}  // namespace engine
