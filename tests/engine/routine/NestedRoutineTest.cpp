/*
 * Checks what a routine may await: another routine, the handle of one already started, or an
 * object that reports when it is done. An awaited child runs as part of its parent, and its end or
 * exception passes straight back up. A handle refers to a separately scheduled routine, which the
 * waiter merely watches. The small routines write to a trace, and the tests compare it after Start
 * and after each Frame.
 */
#include <memory>
#include <stdexcept>

#include "engine/routine/RoutineTestSupport.h"

using namespace engine;

namespace {

using Trace = std::vector<std::string>;

Routine Child(Trace& t, int frames) {
  t.push_back("child start");
  // With 0 frames there is no wait at all, and the child finishes without ever suspending.
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  t.push_back("child end");
}

Routine Parent(Trace& t, int childFrames) {
  t.push_back("parent start");
  co_await Child(t, childFrames);
  t.push_back("parent end");
}

Routine Grandparent(Trace& t) {
  t.push_back("grandparent start");
  co_await Parent(t, 1);
  t.push_back("grandparent end");
}

Routine Instant(int& n) {
  ++n;
  co_return;
}

Routine LoopOfInstantChildren(int& n, int count) {
  for (int i = 0; i < count; ++i) co_await Instant(n);
}

Routine LoopOnAFinishedChild(int& n, int count) {
  Routine child = Instant(n);
  co_await child;                                  // runs it
  for (int i = 0; i < count; ++i) co_await child;  // already done: no suspension
}

Routine Deep(Trace& t, int depth) {
  if (depth == 0) {
    co_await NextFrame();
    t.push_back("leaf");
    co_return;
  }
  co_await Deep(t, depth - 1);
  // Logs only some levels, to keep the trace short: depth 1 and multiples of 500.
  if (depth == 1 || depth % 500 == 0) t.push_back("up " + std::to_string(depth));
}

Routine Thrower(Trace& t) {
  t.push_back("thrower");
  // The wait makes the exception surface during a later resume, when the parent is already
  // suspended on this child.
  co_await NextFrame();
  throw std::runtime_error("child broke");
}

Routine Catcher(Trace& t) {
  try {
    co_await Thrower(t);
  } catch (const std::exception& e) {
    t.push_back(std::string("caught ") + e.what());
  }
  // Placed after the handler because C++ forbids co_await inside a catch block. It also shows that
  // the parent can still wait normally after catching.
  co_await NextFrame();
  t.push_back("catcher end");
}

Routine AwaitHandle(Trace& t, RoutineScheduler& s, int childFrames) {
  // Started under another owner as a routine of its own, so the scheduler counts two.
  Coroutine c = s.Start(2, Child(t, childFrames));
  co_await c;
  t.push_back("after handle frame " + std::to_string(Time::frameCount()));
}

Routine AwaitGivenHandle(Trace& t, Coroutine c) {
  co_await c;
  t.push_back("resumed frame " + std::to_string(Time::frameCount()));
}

// isDone() is all that the awaits below use to tell when to go on.
struct Operation {
  bool done = false;
  [[nodiscard]] bool isDone() const { return done; }
};

Routine AwaitOperationRef(Operation& op, Trace& t) {
  co_await op;
  t.push_back("ref");
}
Routine AwaitOperationPtr(Operation* op, Trace& t) {
  co_await op;
  t.push_back("ptr");
}
// The pointer is taken by value and so is kept in the routine's frame, which holds the operation
// alive while it waits.
Routine AwaitOperationShared(std::shared_ptr<Operation> op, Trace& t) {
  co_await op;
  t.push_back("shared");
}

}  // namespace

TEST_F(RoutineTest, AChildRunsAtOnceAndItsParentGoesOnWhenItEnds) {
  sched.Start(1, Grandparent(trace));
  EXPECT_EQ(trace, (Trace{"grandparent start", "parent start", "child start"}));
  // The child's single wait ends here, and all three levels finish within the same frame.
  Frame();
  EXPECT_EQ(trace, (Trace{"grandparent start", "parent start", "child start", "child end", "parent end",
                          "grandparent end"}));
  EXPECT_EQ(sched.Count(), 0u);
}

TEST_F(RoutineTest, AChildThatNeverWaitsDoesNotSuspendItsParent) {
  sched.Start(1, Parent(trace, 0));
  EXPECT_EQ(trace, (Trace{"parent start", "child start", "child end", "parent end"}));
  EXPECT_EQ(sched.Count(), 0u);
}

TEST_F(RoutineTest, LongLoopsOfInstantChildrenDoNotGrowTheStack) {
  int n = 0;
  // If each finished child resumed its parent in a nested call, 100000 rounds would use up the
  // native stack.
  Coroutine c = sched.Start(1, LoopOfInstantChildren(n, 100000));
  EXPECT_EQ(n, 100000);
  EXPECT_FALSE(sched.IsRunning(c));

  n = 0;
  c = sched.Start(1, LoopOnAFinishedChild(n, 100000));
  // The child's body ran once; the 100000 further awaits found it finished and did not run it
  // again.
  EXPECT_EQ(n, 1);
  EXPECT_FALSE(sched.IsRunning(c));
}

TEST_F(RoutineTest, DeepNestingUnwindsInOrderInOneResume) {
  sched.Start(1, Deep(trace, 2000));
  // Start has gone down all 2001 levels to the leaf's wait, but logging happens only on the way
  // back up.
  EXPECT_TRUE(trace.empty());
  Frame();
  EXPECT_EQ(trace, (Trace{"leaf", "up 1", "up 500", "up 1000", "up 1500", "up 2000"}));
  EXPECT_EQ(sched.Count(), 0u);
}

TEST_F(RoutineTest, AChildsExceptionReachesItsParent) {
  sched.Start(1, Catcher(trace));
  Frame();
  EXPECT_EQ(trace, (Trace{"thrower", "caught child broke"}));
  Frame();
  EXPECT_EQ(trace.back(), "catcher end");
  // A caught exception is not reported to the scheduler's log.
  EXPECT_TRUE(errors.empty());
}

TEST_F(RoutineTest, AwaitingAHandleResumesInTheFrameTheOtherRoutineEnds) {
  sched.Start(1, AwaitHandle(trace, sched, 2));
  EXPECT_EQ(sched.Count(), 2u);
  Frame();
  EXPECT_EQ(trace, (Trace{"child start"}));
  Frame();
  // The child was started after the parent, so it runs later in the pass; the parent still
  // resumes in this frame.
  EXPECT_EQ(trace, (Trace{"child start", "child end", "after handle frame 2"}));
}

TEST_F(RoutineTest, AwaitingAFinishedStoppedOrNullHandleWaitsOneFrame) {
  Coroutine finished = sched.Start(2, Child(trace, 0));
  // Still running despite its name: it has five waits ahead and is stopped only after the first
  // Frame.
  Coroutine stopped = sched.Start(2, Child(trace, 5));
  // Drops the lines the two children wrote during Start.
  trace.clear();
  sched.Start(1, AwaitGivenHandle(trace, finished));
  sched.Start(1, AwaitGivenHandle(trace, Coroutine()));
  sched.Start(1, AwaitGivenHandle(trace, stopped));
  EXPECT_TRUE(trace.empty());
  Frame();
  EXPECT_EQ(trace, (Trace{"resumed frame 1", "resumed frame 1"}));
  // Stopping a routine also releases whoever awaits its handle, in the next frame: the waiter logs
  // frame 2.
  sched.Stop(stopped);
  Frame();
  EXPECT_EQ(trace.size(), 3u);
  EXPECT_EQ(trace.back(), "resumed frame 2");
}

TEST_F(RoutineTest, AwaitsAnythingThatSaysWhetherItIsDone) {
  Operation op;
  auto shared = std::make_shared<Operation>();
  sched.Start(1, AwaitOperationRef(op, trace));
  sched.Start(1, AwaitOperationPtr(&op, trace));
  sched.Start(1, AwaitOperationPtr(nullptr, trace));
  sched.Start(1, AwaitOperationShared(shared, trace));
  Frame();
  EXPECT_EQ(trace, (Trace{"ptr"}));  // the null operation counts as done
  op.done = true;
  Frame();
  // Both waiters on op resume in the same frame, in the order they were started.
  EXPECT_EQ(trace, (Trace{"ptr", "ref", "ptr"}));
  shared->done = true;
  shared.reset();  // the routine keeps its own reference
  Frame();
  EXPECT_EQ(trace.back(), "shared");
  EXPECT_EQ(sched.Count(), 0u);
}
