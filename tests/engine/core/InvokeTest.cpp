/*
 * Checks when callbacks given to Invoke and InvokeRepeating run: in due order within a frame, in a
 * later Step rather than inline, and even while the behaviour is disabled.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/time/Time.h"

using namespace engine;
using coretest::Calls;
using coretest::Probe;

namespace {

class InvokeTest : public coretest::CoreTest {};

TEST_F(InvokeTest, CallsDueInTheSameFrameRunInDueOrderThenCallOrder) {
  Probe* p = Spawn("p");
  Calls order;
  Time::SetTimeScale(10);  // one frame is 1/6 s of game time: all three fall due in it
  p->Invoke([&] { order.push_back("late"); }, 0.1f);
  p->Invoke([&] { order.push_back("early"); }, 0.05f);
  p->Invoke([&] { order.push_back("tie"); }, 0.05f);
  // Queued last but due first, so plain queue order could not produce the expected list.
  p->Invoke([&] { order.push_back("first"); }, 0.01f);
  Step();
  EXPECT_EQ(order, (Calls{"first", "early", "tie", "late"}));
}

TEST_F(InvokeTest, ZeroDelayRunsInTheNextInvokePhaseNotInline) {
  Probe* p = Spawn("p");
  Calls order;
  p->Invoke(
      [&] {
        order.push_back("outer");
        p->Invoke([&] { order.push_back("inner"); }, 0);  // made while invokes run: next frame
      },
      0);
  EXPECT_TRUE(order.empty());
  EXPECT_TRUE(p->IsInvoking());
  Step();
  EXPECT_EQ(order, (Calls{"outer"}));
  Step();
  EXPECT_EQ(order, (Calls{"outer", "inner"}));
  EXPECT_FALSE(p->IsInvoking());
}

TEST_F(InvokeTest, DisabledBehaviourStillGetsItsCallsAndCancelStopsThem) {
  Probe* p = Spawn("p");
  int calls = 0;
  p->SetEnabled(false);
  p->InvokeRepeating(
      [&] {
        if (++calls == 3) p->CancelInvoke();  // from inside its own call
      },
      0, 0.05f);
  // 30 frames of 1/60 s make 0.5 s, room for about ten calls 0.05 s apart, so a count of 3 shows
  // that the cancel took effect.
  Step(30);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(p->IsInvoking());
}

}  // namespace
