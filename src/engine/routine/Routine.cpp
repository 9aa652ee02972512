#include "engine/routine/Routine.h"

#include <cassert>

#include "engine/routine/RoutineScheduler.h"

namespace engine::detail {

bool ChildAwaiter::await_suspend(Routine::Handle parent) {
  Routine::promise_type& p = child.promise();
  p.task = parent.promise().task;
  p.continuation = parent;
  // Run the child here rather than by symmetric transfer: a child that ends at once hands control
  // straight back, so a loop of such children neither suspends nor deepens the stack.
  p.runningInline = true;
  child.resume();
  p.runningInline = false;
  return !child.done();
}

void ChildAwaiter::await_resume() const {
  if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
}

void HandleAwaiter::await_suspend(Routine::Handle routine) const {
  WaitSpec spec;
  spec.kind = WaitKind::Routine;
  spec.routineId = id;
  RoutineScheduler::BeginWait(routine.promise().task, routine, std::move(spec));
}

void PredicateAwaiter::await_suspend(Routine::Handle routine) {
  WaitSpec spec;
  spec.kind = WaitKind::Until;
  spec.predicate = std::move(predicate);
  RoutineScheduler::BeginWait(routine.promise().task, routine, std::move(spec));
}

}  // namespace engine::detail
