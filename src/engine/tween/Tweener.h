#pragma once
#include "engine/tween/Tween.h"

namespace engine {

// Handle of a tween of one value (Tweens::To and the shortcuts).
class Tweener final : public BasicTween<Tweener> {
 public:
  using BasicTween::BasicTween;

  // Turns it around: the given end value becomes the start, applied at once, and the current
  // value the end. Relative: the start is the current value plus the given one.
  Tweener& From(bool isRelative = false) {
    if (auto c = core()) c->RunGuarded([&] { c->MakeFrom(isRelative); });
    return *this;
  }
  // The end value is added to the start value read when the tween starts.
  Tweener& SetRelative(bool relative = true) {
    if (auto c = core(); c && !c->started()) c->relative = relative;
    return *this;
  }
};

}  // namespace engine
