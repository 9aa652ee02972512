#pragma once
#include "engine/tween/SequenceCore.h"
#include "engine/tween/Tween.h"

namespace engine {

// Handle of a sequence (Tweens::Sequence()). Build it in the frame it is created: once it has
// started nothing more can be added. A nested tween belongs to the sequence from then on.
class Sequence final : public BasicTween<Sequence> {
 public:
  using BasicTween::BasicTween;

  // At the end of what is there.
  Sequence& Append(const Tween& tween);
  // At the same time as the last tween appended, joined or inserted.
  Sequence& Join(const Tween& tween);
  Sequence& Insert(float atPosition, const Tween& tween);
  // At the start, moving everything else later.
  Sequence& Prepend(const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(TweenCallback callback);
  Sequence& InsertCallback(float atPosition, TweenCallback callback);
  Sequence& PrependCallback(TweenCallback callback) { return InsertCallback(0, std::move(callback)); }

 private:
  [[nodiscard]] std::shared_ptr<SequenceCore> sequence() const;
};

}  // namespace engine
