/*
 * Checks the scheduler's side of routines: who may stop them, when their frames are destroyed, and
 * what happens when one throws. Start runs a routine up to its first wait, and each Frame resumes
 * those whose wait is over. Routines belong to a numeric owner, which StopAll and Count use to
 * pick them out. A FrameGuard inside a routine sets a flag when its frame goes away, so the tests
 * can tell destruction from mere inactivity.
 */
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "engine/routine/RoutineTestSupport.h"

using namespace engine;

namespace {

using Trace = std::vector<std::string>;

Routine Guarded(bool* destroyed, Trace& t, const char* name) {
  FrameGuard guard(destroyed);
  // Never ends by itself, so a set flag means that the scheduler destroyed the frame.
  for (;;) {
    co_await NextFrame();
    t.push_back(name);
  }
}

Routine GuardedChild(bool* destroyed) {
  FrameGuard guard(destroyed);
  // Longer than any test here runs, so the child is still waiting when its parent is stopped.
  co_await WaitForSeconds(100);
}

Routine GuardedParent(bool* parentDestroyed, bool* childDestroyed) {
  FrameGuard guard(parentDestroyed);
  co_await GuardedChild(childDestroyed);
}

// Stops itself (through whatever `stop` does) on its first resume, then carries on to its next
// wait, where it must end.
Routine StopsItself(std::function<void()> stop, bool* destroyed, Trace& t) {
  FrameGuard guard(destroyed);
  co_await NextFrame();
  stop();
  t.push_back("after stop");
  EXPECT_FALSE(*destroyed);  // the frame in use is still there
  co_await NextFrame();
  t.push_back("never");
}

Routine StopsItselfAtOnce(RoutineScheduler& s, uint64_t owner, bool* destroyed, Trace& t) {
  FrameGuard guard(destroyed);
  // Stops by owner because the routine's own handle doesn't exist yet: Start returns it only after
  // this first stretch has run.
  s.StopAll(owner);
  t.push_back("still running");
  co_await NextFrame();
  t.push_back("never");
}

// The flag picks where the exception leaves: inside Start, or in a later Frame.
Routine Throws(Trace& t, bool beforeFirstWait) {
  t.push_back("throws");
  if (beforeFirstWait) throw std::runtime_error("broken at once");
  co_await NextFrame();
  throw std::runtime_error("broken later");
}

Routine Ticker(int& n) {
  for (;;) {
    ++n;
    co_await NextFrame();
  }
}

Routine WaitsOnThrowingPredicate(bool* destroyed) {
  FrameGuard guard(destroyed);
  // The exception comes from the condition being polled, not from the routine's own body.
  co_await WaitUntil([]() -> bool { throw std::logic_error("bad predicate"); });
}

Routine Inner(Trace& t) {
  t.push_back("inner");
  co_await NextFrame();
  t.push_back("inner next frame");
}

Routine StartsAnother(RoutineScheduler& s, Trace& t) {
  co_await NextFrame();
  t.push_back("outer");
  s.Start(7, Inner(t));
  t.push_back("outer again");
}

}  // namespace

TEST_F(RoutineTest, StopDestroysTheFramesOfTheRoutineAndItsChildren) {
  bool parentDestroyed = false, childDestroyed = false;
  Coroutine c = sched.Start(1, GuardedParent(&parentDestroyed, &childDestroyed));
  Frame();
  EXPECT_TRUE(sched.IsRunning(c));
  sched.Stop(c);
  EXPECT_FALSE(sched.IsRunning(c));
  // Both frames are gone as soon as Stop returns, without another Frame.
  EXPECT_TRUE(parentDestroyed);
  EXPECT_TRUE(childDestroyed);
  EXPECT_EQ(sched.Count(), 0u);
  sched.Stop(c);  // stopping twice is harmless
  Frame();
}

TEST_F(RoutineTest, StopAllEndsOnlyThatOwnersRoutines) {
  bool a = false, b = false, other = false;
  sched.Start(1, Guarded(&a, trace, "a"));
  sched.Start(1, Guarded(&b, trace, "b"));
  sched.Start(2, Guarded(&other, trace, "other"));
  EXPECT_EQ(sched.Count(1), 2u);
  sched.StopAll(1);
  EXPECT_TRUE(a);
  EXPECT_TRUE(b);
  EXPECT_FALSE(other);
  Frame();
  // The loops of a and b got no further turn after StopAll.
  EXPECT_EQ(trace, (Trace{"other"}));
  EXPECT_EQ(sched.Count(), 1u);
}

TEST_F(RoutineTest, ARoutineCanStopItselfAndEndsAtItsNextWait) {
  struct Case {
    const char* name;
    bool stopAll;
  };
  for (const Case& c : {Case{"Stop", false}, Case{"StopAll", true}}) {
    SCOPED_TRACE(c.name);
    trace.clear();
    bool destroyed = false, siblingDestroyed = false;
    Coroutine self;
    sched.Start(5, Guarded(&siblingDestroyed, trace, "sibling"));
    // Captures self by reference because Start hasn't returned the handle yet. The routine calls
    // this only after its first wait, when self has been assigned.
    auto stop = [&] { c.stopAll ? sched.StopAll(5) : sched.Stop(self); };
    self = sched.Start(5, StopsItself(stop, &destroyed, trace));
    Frame();
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(sched.IsRunning(self));
    // The sibling shares owner 5: Stop leaves it alone, StopAll takes it along.
    EXPECT_EQ(siblingDestroyed, c.stopAll);
    Frames(2);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "never"), 0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "after stop"), 1);
    // In the Stop case the sibling is still running and its guard points at this round's
    // siblingDestroyed, so it must end before that variable goes out of scope.
    sched.StopAll(5);
  }
}

TEST_F(RoutineTest, StoppingItselfBeforeTheFirstWaitEndsInsideStart) {
  bool destroyed = false;
  Coroutine c = sched.Start(3, StopsItselfAtOnce(sched, 3, &destroyed, trace));
  // The routine ran on past StopAll to its first wait and ended there, so Start returns a handle
  // that is already finished.
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(sched.IsRunning(c));
  Frame();
  EXPECT_EQ(trace, (Trace{"still running"}));
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutineAndIsLogged) {
  int ticks = 0;
  sched.Start(1, Ticker(ticks));
  Coroutine atOnce = sched.Start(1, Throws(trace, true));
  EXPECT_FALSE(sched.IsRunning(atOnce));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Routine failed: broken at once");

  Coroutine later = sched.Start(1, Throws(trace, false));
  Frame();
  EXPECT_FALSE(sched.IsRunning(later));
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[1], "Routine failed: broken later");
  Frame();
  // One tick inside Start plus one for each of the two Frames.
  EXPECT_EQ(ticks, 3);  // the other routine kept going
  EXPECT_EQ(sched.Count(), 1u);
}

TEST_F(RoutineTest, AThrowingPredicateEndsItsRoutine) {
  bool destroyed = false;
  Coroutine c = sched.Start(1, WaitsOnThrowingPredicate(&destroyed));
  Frame();
  EXPECT_FALSE(sched.IsRunning(c));
  EXPECT_TRUE(destroyed);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Routine failed: bad predicate");
}

TEST_F(RoutineTest, ARoutineStartedFromARoutineRunsAtOnceAndWaitsItsTurn) {
  sched.Start(1, StartsAnother(sched, trace));
  Frame();
  // The inner Start runs up to its first wait before returning to the outer routine. Though
  // started in the middle of a frame's pass, it isn't resumed again in that same pass.
  EXPECT_EQ(trace, (Trace{"outer", "inner", "outer again"}));
  Frame();
  EXPECT_EQ(trace.back(), "inner next frame");
}

TEST_F(RoutineTest, TheSchedulerFreesWhatIsLeftWhenItGoes) {
  // Declared outside the block because the guard writes to it while the scheduler is being
  // destroyed.
  bool destroyed = false;
  {
    RoutineScheduler local;
    local.Start(1, Guarded(&destroyed, trace, "x"));
    EXPECT_FALSE(destroyed);
  }
  EXPECT_TRUE(destroyed);
}

TEST_F(RoutineTest, AnEmptyRoutineStartsNothing) {
  Routine empty;
  // The returned handle converts to false, so a caller can tell that nothing was started.
  EXPECT_FALSE(sched.Start(1, std::move(empty)));
  EXPECT_EQ(sched.Count(), 0u);
}
