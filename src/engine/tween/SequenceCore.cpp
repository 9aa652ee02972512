/*
 * Building calls place items by start and end time and stretch the duration, and are refused once
 * the sequence has started, run or been killed. Startup puts the items in time order. Apply turns
 * a move of the playhead into one Sweep per loop it touches, and Sweep seeks the nested tweens and
 * fires the callbacks in between. Rewinds and kills are handed down to the nested tweens in the
 * same way.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Sweep fires a callback only when its start lies after `from`, so starting at 0 would skip a
// callback placed at 0.
constexpr float kBeforeStart = -std::numeric_limits<float>::infinity();
}

bool SequenceCore::Editable(const char* what) const {
  if (killed() || hasRun() || started()) {
    Log::Warn("Tween sequence: {} ignored, the sequence has already started or was killed", what);
    return false;
  }
  return true;
}

// One parent per tween keeps sequencedStart and sequencedEnd meaningful. A cycle would make the
// shared pointers keep each other alive and the recursive walks endless.
bool SequenceCore::Nestable(const std::shared_ptr<TweenCore>& tween) const {
  if (!tween || tween->killed()) {
    Log::Warn("Tween sequence: cannot nest a tween that is no longer active");
    return false;
  }
  if (tween->sequenced() || tween.get() == this) {
    Log::Warn("Tween sequence: a tween can be nested in one sequence only");
    return false;
  }
  if (auto* seq = dynamic_cast<const SequenceCore*>(tween.get()); seq && seq->Contains(this)) {
    Log::Warn("Tween sequence: cannot nest a sequence inside itself");
    return false;
  }
  if (tween->hasRun()) {
    Log::Warn("Tween sequence: cannot nest a tween that has already started");
    return false;
  }
  return true;
}

bool SequenceCore::Contains(const TweenCore* tween) const {
  if (tween == this) return true;
  for (const Item& item : items_) {
    if (!item.tween) continue;
    if (item.tween.get() == tween) return true;
    if (auto* seq = dynamic_cast<const SequenceCore*>(item.tween.get()); seq && seq->Contains(tween))
      return true;
  }
  return false;
}

// Inserting at 1 a tween with delay 0.5 and full duration 2 gives an item from 1.5 to 3.5, and a
// following Join also starts at 1.5. The loop count is settled before FullDuration is read,
// because the end time depends on it.
bool SequenceCore::Insert(float at, const std::shared_ptr<TweenCore>& tween) {
  if (!Editable("Insert") || !Nestable(tween)) return false;
  // A nested tween's delay becomes a gap before it; infinite loops cannot nest and become one.
  at = std::max(0.0f, at) + std::max(0.0f, tween->delay);
  tween->delay = 0;
  if (tween->loops < 0) tween->loops = 1;
  // Later loops rewind and replay the nested tween, so finishing once must not kill it.
  tween->autoKill = false;
  tween->SetParent(this);
  tween->sequencedStart = at;
  tween->sequencedEnd = at + tween->FullDuration();
  items_.push_back(Item{tween, {}, at, tween->sequencedEnd});
  duration = std::max(duration, tween->sequencedEnd);
  lastInsertTime_ = at;
  return true;
}

// Checks come before Shift so that a refused tween leaves the timeline as it was. The shift is
// computed first because Insert clears the delay.
bool SequenceCore::Prepend(const std::shared_ptr<TweenCore>& tween) {
  if (!Editable("Prepend") || !Nestable(tween)) return false;
  Shift(std::max(0.0f, tween->delay) + tween->FullDuration());
  const bool inserted = Insert(0, tween);
  lastInsertTime_ = 0;
  return inserted;
}

bool SequenceCore::AppendInterval(float seconds) {
  if (!Editable("AppendInterval")) return false;
  // No item is stored: the next Append starts at the longer duration, while Join still lines up
  // with the last tween.
  duration += std::max(0.0f, seconds);
  return true;
}

bool SequenceCore::PrependInterval(float seconds) {
  if (!Editable("PrependInterval")) return false;
  Shift(std::max(0.0f, seconds));
  return true;
}

bool SequenceCore::InsertCallback(float at, TweenCallback callback) {
  if (!Editable("InsertCallback")) return false;
  at = std::max(0.0f, at);
  items_.push_back(Item{nullptr, std::move(callback), at, at});
  duration = std::max(duration, at);
  return true;
}

// The nested tweens hold copies of their item's times, so both must move together.
void SequenceCore::Shift(float seconds) {
  for (Item& item : items_) {
    item.start += seconds;
    item.end += seconds;
    if (item.tween) {
      item.tween->sequencedStart = item.start;
      item.tween->sequencedEnd = item.end;
    }
  }
  duration += seconds;
  lastInsertTime_ += seconds;
}

void SequenceCore::Startup() {
  // Sweep walks by index and depends on this order. Being stable, the sort keeps callbacks with
  // equal starts in the order they were added.
  std::stable_sort(items_.begin(), items_.end(),
                   [](const Item& a, const Item& b) { return a.start < b.start; });
}

// With duration 4, Yoyo and a linear ease, position 1 of loop 1 gives 0.25, mirrored to 0.75, so
// time 3. A zero duration returns early to avoid the division.
float SequenceCore::SequenceTime(int loopIndex, float loopPosition) const {
  if (duration <= 0) return 0;
  float t = loopPosition / duration;
  if (loopType == LoopType::Yoyo && loopIndex % 2 == 1) t = 1 - t;
  return Eased(t) * duration;
}

// A completed state is expressed as the end of the last loop. With duration 2 and a linear ease,
// going from 1.5 in loop 0 to 0.5 in loop 1 sweeps 1.5 to 2, then rewinds and sweeps up to 0.5;
// with Yoyo the second sweep runs from 2 back to 1.5.
void SequenceCore::Apply(int previousLoops, float previousPosition, bool wasComplete, Mode mode) {
  const int loopCount = std::max(loops, 1);
  const int newLoop = complete() ? loopCount - 1 : completedLoops();
  const float newPosition = complete() ? duration : position();
  int fromLoop = wasComplete ? loopCount - 1 : previousLoops;
  const float fromPosition = wasComplete ? duration : previousPosition;

  float from = 0;
  const bool backwards = newLoop < fromLoop || (newLoop == fromLoop && newPosition < fromPosition);
  if (!swept_ || backwards) {
    // Jumping back replays from the start with the values rewound.
    if (swept_) RewindNested(false);
    fromLoop = 0;
    from = kBeforeStart;
  } else {
    from = SequenceTime(fromLoop, fromPosition);
  }
  swept_ = true;

  for (int loop = fromLoop; loop <= newLoop; ++loop) {
    const float to = loop == newLoop ? SequenceTime(newLoop, newPosition) : SequenceTime(loop, duration);
    Sweep(from, to, mode);
    // A callback fired during the sweep may have killed the sequence.
    if (killed()) return;
    if (loop < newLoop) {
      if (loopType == LoopType::Yoyo) {
        from = to;
      } else {
        RewindNested(false);
        from = kBeforeStart;
      }
    }
  }
}

// The interval leaves out `from` and includes `to` in both directions, so a callback at 2 fires
// once across sweeps 1 to 2 and 2 to 3, and once when Yoyo turns round there.
void SequenceCore::Sweep(float from, float to, Mode mode) {
  const bool callbacks = mode == Mode::Update || mode == Mode::CompleteWithCallbacks;
  const Mode nestedMode = mode == Mode::CompleteWithCallbacks ? Mode::Update : mode;
  const size_t n = items_.size();
  if (to >= from) {
    for (size_t i = 0; i < n && !killed(); ++i) {
      Item& item = items_[i];
      if (item.tween) {
        if (item.start > to || item.end < from) continue;
        // A step past the end still lands on the final value: for an item from 1 to 3 and `to` at
        // 3.5, the seek goes to 2.
        item.tween->Goto(std::clamp(to - item.start, 0.0f, item.end - item.start), nestedMode);
      } else if (callbacks && item.start > from && item.start <= to) {
        Fire(item.callback);
      }
    }
  } else {
    for (size_t i = n; i-- > 0 && !killed();) {
      Item& item = items_[i];
      if (item.tween) {
        if (item.start > from || item.end < to) continue;
        item.tween->Goto(std::clamp(to - item.start, 0.0f, item.end - item.start), nestedMode);
      } else if (callbacks && item.start < from && item.start >= to) {
        Fire(item.callback);
      }
    }
  }
}

// If two tweens move one value 0 to 5 and then 5 to 10, the later restores 5 and the earlier then
// restores 0. Values are restored only for tweens whose startup has been done.
void SequenceCore::RewindNested(bool resetStart) {
  for (size_t i = items_.size(); i-- > 0;) {
    TweenCore* t = items_[i].tween.get();
    if (!t || t->TargetLost()) continue;
    if (t->startupDone_) t->RewindValues();
    t->completedLoops_ = 0;
    t->position_ = 0;
    t->complete_ = false;
    if (resetStart) t->playedOnce_ = false;
  }
}

void SequenceCore::RewindValues() {
  RewindNested(true);
  swept_ = false;
}

void SequenceCore::OnKilled(bool withCallbacks) {
  for (Item& item : items_) {
    TweenCore* t = item.tween.get();
    if (!t || t->killed_) continue;
    // Marked before any callback runs, so a callback already sees the tween as killed and onKill
    // cannot fire twice through this loop.
    t->killed_ = true;
    t->playing_ = false;
    t->OnKilled(withCallbacks);
    if (withCallbacks) Fire(t->onKill);
  }
}

}  // namespace engine
