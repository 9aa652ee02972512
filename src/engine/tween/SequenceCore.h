#pragma once
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine {

// A timeline of nested tweens and callbacks. The sequence owns and drives its nested tweens;
// its own ease (Linear by default) maps its time onto theirs.
class SequenceCore final : public TweenCore {
 public:
  struct Item {
    std::shared_ptr<TweenCore> tween;  // null for a callback
    TweenCallback callback;
    float start = 0;
    float end = 0;
  };

  SequenceCore() { ease = Ease::Linear; }

  // Each returns false (and logs why) when the tween cannot be nested here.
  bool Append(const std::shared_ptr<TweenCore>& tween) { return Insert(duration, tween); }
  bool Join(const std::shared_ptr<TweenCore>& tween) { return Insert(lastInsertTime_, tween); }
  bool Insert(float at, const std::shared_ptr<TweenCore>& tween);
  bool Prepend(const std::shared_ptr<TweenCore>& tween);
  bool AppendInterval(float seconds);
  bool PrependInterval(float seconds);
  bool InsertCallback(float at, TweenCallback callback);
  bool AppendCallback(TweenCallback callback) { return InsertCallback(duration, std::move(callback)); }

  // Whether `tween` is this sequence or nested in it at any depth.
  [[nodiscard]] bool Contains(const TweenCore* tween) const;
  [[nodiscard]] const std::vector<Item>& items() const { return items_; }

 protected:
  void Startup() override;
  void Apply(int previousLoops, float previousPosition, bool wasComplete, Mode mode) override;
  void RewindValues() override;
  void OnKilled(bool withCallbacks) override;

 private:
  [[nodiscard]] bool Editable(const char* what) const;
  [[nodiscard]] bool Nestable(const std::shared_ptr<TweenCore>& tween) const;
  void Shift(float seconds);
  // Sequence time (after the sequence's ease and yoyo) for a loop and a position in it.
  [[nodiscard]] float SequenceTime(int loopIndex, float loopPosition) const;
  // Moves the nested tweens and fires callbacks between two sequence times of one loop.
  void Sweep(float from, float to, Mode mode);
  // Nested tweens back to their start, latest first so the earliest start value wins.
  void RewindNested(bool resetStart);

  std::vector<Item> items_;
  float lastInsertTime_ = 0;
  bool swept_ = false;  // nested tweens have moved since the last rewind
};

}  // namespace engine
