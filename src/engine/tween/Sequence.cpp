/*
 * Passes each building call on the handle to its SequenceCore and returns the handle so that calls
 * chain. When sequence() comes back null the call does nothing. The core's true or false answer is
 * dropped, so a chain carries on after a refused item.
 */
#include "engine/tween/Sequence.h"

namespace engine {

std::shared_ptr<SequenceCore> Sequence::sequence() const {
  return std::dynamic_pointer_cast<SequenceCore>(core());
}

// A dead tween arrives here as a null core, which the sequence refuses with a warning.
Sequence& Sequence::Append(const Tween& tween) {
  if (auto s = sequence()) s->Append(tween.core());
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  if (auto s = sequence()) s->Join(tween.core());
  return *this;
}

Sequence& Sequence::Insert(float atPosition, const Tween& tween) {
  if (auto s = sequence()) s->Insert(atPosition, tween.core());
  return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
  if (auto s = sequence()) s->Prepend(tween.core());
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto s = sequence()) s->AppendInterval(seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (auto s = sequence()) s->PrependInterval(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
  if (auto s = sequence()) s->AppendCallback(std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(float atPosition, TweenCallback callback) {
  if (auto s = sequence()) s->InsertCallback(atPosition, std::move(callback));
  return *this;
}

}  // namespace engine
