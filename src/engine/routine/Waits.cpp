/*
 * Turns each wait object into a WaitSpec and passes it, with the suspended frame, to
 * RoutineScheduler::BeginWait, which stores both in the routine's task until the matching phase
 * resumes it. No clock is read here: seconds stay a duration, and BeginWait adds them to the
 * current time.
 */
#include "engine/routine/Waits.h"

#include "engine/routine/RoutineScheduler.h"

namespace engine {
namespace {

void Begin(Routine::Handle routine, detail::WaitKind kind, double seconds = 0,
           std::function<bool()> predicate = {}) {
  detail::WaitSpec spec;
  spec.kind = kind;
  spec.seconds = seconds;
  spec.predicate = std::move(predicate);
  RoutineScheduler::BeginWait(routine.promise().task, routine, std::move(spec));
}

}  // namespace

void NextFrame::await_suspend(Routine::Handle routine) const { Begin(routine, detail::WaitKind::NextFrame); }

void WaitForSeconds::await_suspend(Routine::Handle routine) const {
  Begin(routine, detail::WaitKind::Seconds, seconds_);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle routine) const {
  Begin(routine, detail::WaitKind::SecondsRealtime, seconds_);
}

void WaitForEndOfFrame::await_suspend(Routine::Handle routine) const {
  Begin(routine, detail::WaitKind::EndOfFrame);
}

void WaitForFixedUpdate::await_suspend(Routine::Handle routine) const {
  Begin(routine, detail::WaitKind::FixedUpdate);
}

// Passes a copy of the predicate, so the same wait object can be awaited again.
void WaitUntil::await_suspend(Routine::Handle routine) const {
  Begin(routine, detail::WaitKind::Until, 0, predicate_);
}

void WaitWhile::await_suspend(Routine::Handle routine) const {
  Begin(routine, detail::WaitKind::While, 0, predicate_);
}

}  // namespace engine
