/*
 * Builds a small animal controller in code, attaches it to one object and drives it frame by
 * frame, then compares states, transitions, poses, events and log lines with values worked out
 * from frame counts. Requests such as Play or SetTrigger only take effect in a later update, so
 * the tests pair each request with a Step before reading results. The controller is shared data
 * that a test may edit for its own case, while playback belongs to the animator. Parameterised
 * suites cover the trigger transitions and the condition modes. The last two tests use controllers
 * alone, without a scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorSubsystem.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/time/Time.h"
#include "support/SceneTest.h"

using namespace engine;

namespace {

// The expected times treat one Step as this long: 90 steps carry a one-second clip to a normalized
// time of 1.5.
constexpr float kFrame = 1.0f / 60.0f;

// The shape of a ground animal's controller: looping idle/walk/run, a one-shot attack that
// returns to idle at its end, and death from any state.
std::unique_ptr<AnimatorController> MakeAnimal() {
  auto c = std::make_unique<AnimatorController>("Animal");
  // Triggers and states have separate names that happen to match here, so "walk" means the trigger
  // in OnTrigger and the state in AddTransition.
  for (const char* t : {"idel", "walk", "run", "die", "attack"}) c->AddTrigger(t);
  c->AddFloat("walkspeed", 1);
  c->AddFloat("runspeed", 1);
  // The tests expect playback to begin in this state. Nothing here names a default, and this is
  // the first state added, so keep it first.
  c->AddState("idel", 1.0f, true);
  c->AddState("walk", 1.0f, true).speedParameter = "walkspeed";
  // With a length of 0.5 s, one frame moves run by 1/30 of its loop, twice the step of the
  // one-second states. Several expected values below divide by 0.5 for this reason.
  c->AddState("run", 0.5f, true).speedParameter = "runspeed";
  c->AddState("die", 2.0f, false);
  c->AddState("attack", 1.0f, false);
  // Durations are in seconds, not fractions of a clip: 0.25 s is 15 frames, 0.2 s is 12 and 0.1 s
  // is 6. The step counts in the tests are chosen around these.
  c->AddTransition("idel", "walk").OnTrigger("walk").WithDuration(0.25f);
  c->AddTransition("idel", "run").OnTrigger("run").WithDuration(0.25f);
  c->AddTransition("walk", "run").OnTrigger("run").WithDuration(0.2f);
  c->AddTransition("run", "walk").OnTrigger("walk").WithDuration(0.2f);
  c->AddTransition("walk", "idel").OnTrigger("idel").WithDuration(0.25f);
  c->AddTransition("idel", "attack").OnTrigger("attack").WithDuration(0.1f);
  // No trigger guards this one; reaching the end of the clip is the whole condition. A test that
  // needs attack to run on must remove it.
  c->AddTransition("attack", "idel").WithExitTime(1.0f).WithDuration(0.1f);
  AnimatorStateTransition& die = c->AddAnyStateTransition("die").OnTrigger("die").WithDuration(0.1f);
  // The any-state transition applies while die itself is current too, so without this a second
  // "die" trigger would start the death again.
  die.canTransitionToSelf = false;
  return c;
}

// Keeps each received message as text in the form method(argument), so an event without an
// argument is counted as "Enter()" and one with an argument as "Step(left)".
class Recorder : public MonoBehaviour {
 public:
  void Listen(const std::string& method) {
    // The method name is captured by value because the handler runs long after the caller's string
    // may be gone.
    RegisterMessageHandler(
        method, [this, method](const std::string& arg) { calls.push_back(method + "(" + arg + ")"); });
  }
  [[nodiscard]] int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }
  std::vector<std::string> calls;
};

// Fixture with one animated object. The controller is owned here and lent to the animator as a raw
// pointer; it lives until the fixture is destroyed, which is after TearDown, unless a test resets
// it on purpose.
class AnimatorTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    controller = MakeAnimal();
    // A fatal failure in SetUp keeps the test body from running, so a mistake in the controller
    // shows up here and not as a puzzling playback failure.
    ASSERT_TRUE(controller->Validate().empty());
    go = GameObject::Create("Deer");
    animator = go->AddComponent<Animator>();
    animator->runtimeAnimatorController = controller.get();
  }
  void TearDown() override {
    // The time scale is global, and one test sets it to 0. Left that way, scaled animators in
    // later tests could stand still.
    Time::SetTimeScale(1);
    SceneTest::TearDown();
  }
  // Plays a state and lets one update apply it.
  void Enter(const std::string& state) {
    // The update that applies Play also advances the state, so afterwards walk stands at 1/60 and
    // run at 1/30, not at 0. Frame counts in the tests include this extra frame.
    animator->Play(state, 0, 0);
    Step();
  }
  [[nodiscard]] AnimatorStateInfo Current() const { return animator->GetCurrentAnimatorStateInfo(0); }

  std::unique_ptr<AnimatorController> controller;
  GameObject* go = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndCountsLoops) {
  EXPECT_TRUE(Current().IsName("Base Layer.idel"));
  // 90 frames are 1.5 s, which is one full loop of the one-second clip plus half of the next.
  Step(90);
  const AnimatorStateInfo info = Current();
  EXPECT_TRUE(info.IsName("idel"));
  EXPECT_TRUE(info.IsName("Base Layer.idel"));
  EXPECT_FALSE(info.IsName("walk"));
  EXPECT_NEAR(info.normalizedTime, 1.5f, 1e-3f) << "loops in the integer part";
  EXPECT_FLOAT_EQ(info.length, 1.0f);
  EXPECT_TRUE(info.loop);
  // The two hashes differ: one covers the bare state name, the other the name with its layer in
  // front.
  EXPECT_EQ(info.shortNameHash, Animator::StringToHash("idel"));
  EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.idel"));
}

TEST_F(AnimatorTest, StringToHashIsCrc32) {
  // This is the well-known CRC-32 check value. Its top bit is set, so as an int it is negative,
  // and the cast makes both sides the same signed type.
  EXPECT_EQ(Animator::StringToHash("123456789"), static_cast<int>(0xCBF43926u));
  EXPECT_EQ(Animator::StringToHash(""), 0);
}

// One expected transition: the state to start from, the trigger to set, the full name the
// transition must report, the state it must reach and the blend length in seconds.
struct TriggerCase {
  const char* from;
  const char* trigger;
  const char* transition;
  const char* to;
  float duration;
};

class AnimatorTriggerTest : public AnimatorTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(AnimatorTriggerTest, TriggerStartsTheTransitionAndIsConsumed) {
  const TriggerCase& tc = GetParam();
  Enter(tc.from);
  ASSERT_TRUE(Current().IsName(tc.from));
  animator->SetTrigger(tc.trigger);
  // The update that takes the trigger only starts the blend. Progress is still 0 here and begins
  // to grow with the next update.
  Step();
  ASSERT_TRUE(animator->IsInTransition(0));
  EXPECT_FALSE(animator->IsTriggerSet(tc.trigger)) << "consumed by the transition";
  AnimatorTransitionInfo t = animator->GetAnimatorTransitionInfo(0);
  EXPECT_TRUE(t.IsName(tc.transition)) << t.name;
  EXPECT_FLOAT_EQ(t.duration, tc.duration);
  EXPECT_FLOAT_EQ(t.normalizedTime, 0) << "starts in this update";
  EXPECT_TRUE(Current().IsName(tc.from)) << "the source stays current during the blend";
  EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName(tc.to));

  // Three frames are 0.05 s, so a 0.25 s blend stands at 0.2 and a 0.1 s blend at 0.5. Even the
  // shortest one, 6 frames, is still running.
  Step(3);
  t = animator->GetAnimatorTransitionInfo(0);
  EXPECT_NEAR(t.normalizedTime, 3 * kFrame / tc.duration, 1e-4f);
  const AnimatorPose pose = animator->GetPose();
  EXPECT_EQ(pose.stateA, tc.from);
  EXPECT_EQ(pose.stateB, tc.to);
  // The pose weight is the blend progress itself, so it rises from 0 as stateB takes over from
  // stateA.
  EXPECT_FLOAT_EQ(pose.weight, t.normalizedTime);

  // Three frames of the blend are already spent, so a full length more overshoots the end by about
  // three. For 0.25 s that is 15 steps after 3, which leaves room for rounding.
  Step(static_cast<int>(std::ceil(tc.duration / kFrame)));
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_TRUE(Current().IsName(std::string("Base Layer.") + tc.to));
  // Once the blend ends, its target becomes the current state. There is no next state any more,
  // and the pose has only its first half.
  EXPECT_FALSE(animator->GetNextAnimatorStateInfo(0).IsName(tc.to));
  EXPECT_TRUE(animator->GetPose().stateB.empty());
}

// In the last case the reported name has AnyState in place of the source path, although the animal
// is in walk when the trigger comes.
INSTANTIATE_TEST_SUITE_P(
    Animal, AnimatorTriggerTest,
    ::testing::Values(TriggerCase{"idel", "walk", "Base Layer.idel -> Base Layer.walk", "walk", 0.25f},
                      TriggerCase{"idel", "run", "Base Layer.idel -> Base Layer.run", "run", 0.25f},
                      TriggerCase{"walk", "run", "Base Layer.walk -> Base Layer.run", "run", 0.2f},
                      TriggerCase{"run", "walk", "Base Layer.run -> Base Layer.walk", "walk", 0.2f},
                      TriggerCase{"walk", "idel", "Base Layer.walk -> Base Layer.idel", "idel", 0.25f},
                      TriggerCase{"walk", "die", "AnyState -> Base Layer.die", "die", 0.1f}));

TEST_F(AnimatorTest, TransitionShortNameMatchesToo) {
  animator->SetTrigger("walk");
  Step();
  // The name also matches without the layer prefix on either side, while a different pair of
  // states must not match.
  EXPECT_TRUE(animator->GetAnimatorTransitionInfo(0).IsName("idel -> walk"));
  EXPECT_FALSE(animator->GetAnimatorTransitionInfo(0).IsName("Base Layer.idel -> Base Layer.run"));
}

TEST_F(AnimatorTest, TriggerWithoutAMatchingTransitionStaysSet) {
  animator->SetTrigger("idel");  // idle has no transition taking it
  // Triggers do not expire: after 30 updates with nothing to consume it, this one is still
  // pending.
  Step(30);
  EXPECT_TRUE(Current().IsName("idel"));
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_TRUE(animator->IsTriggerSet("idel"));
  // Later it fires the first transition that uses it.
  Enter("walk");
  Step();
  EXPECT_TRUE(animator->GetAnimatorTransitionInfo(0).IsName("Base Layer.walk -> Base Layer.idel"));
  EXPECT_FALSE(animator->IsTriggerSet("idel"));
}

TEST_F(AnimatorTest, ResetTriggerCancelsIt) {
  animator->SetTrigger("walk");
  // Both calls come before any update, so the animator never gets to act on the trigger.
  animator->ResetTrigger("walk");
  Step(5);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_TRUE(Current().IsName("idel"));
}

TEST_F(AnimatorTest, TriggersSetDuringATransitionWaitForItsEnd) {
  animator->SetTrigger("walk");
  Step();
  animator->SetTrigger("run");
  // Five frames into the 15-frame walk blend. The run trigger is pending, but it neither replaces
  // the blend nor gets consumed.
  Step(5);
  EXPECT_TRUE(animator->GetAnimatorTransitionInfo(0).IsName("Base Layer.idel -> Base Layer.walk"))
      << "no interruption";
  EXPECT_TRUE(animator->IsTriggerSet("run"));
  // Now 20 frames after the walk blend began. That blend ended at about frame 15 and the 12-frame
  // run blend is still going, so the check lands inside it.
  Step(15);  // the walk blend (0.25 s) is over; run follows
  EXPECT_TRUE(animator->GetAnimatorTransitionInfo(0).IsName("Base Layer.walk -> Base Layer.run"));
}

TEST_F(AnimatorTest, SetInUpdateIsSeenInLateUpdateOfTheSameFrame) {
  // Sets a trigger in Update and reads the result in the LateUpdate that follows. The flags limit
  // it to one trigger and one reading, so the answer comes from the very frame in which the
  // trigger was set.
  struct Driver : MonoBehaviour {
    void Update() override {
      if (sent) return;
      anim->SetTrigger("walk");
      sent = true;
    }
    void LateUpdate() override {
      if (!sent || checked) return;
      inTransition = anim->IsInTransition(0);
      checked = true;
    }
    Animator* anim = nullptr;
    bool sent = false, checked = false, inTransition = false;
  };
  auto* d = go->AddComponent<Driver>();
  d->anim = animator;
  Step();
  EXPECT_TRUE(d->checked);
  EXPECT_TRUE(d->inTransition) << "animators run after Update, before LateUpdate";
}

TEST_F(AnimatorTest, ExitTimeTransitionLeavesAtTheEndOfTheClip) {
  animator->SetTrigger("attack");
  // One update starts the blend and six more complete its 0.1 s.
  Step(7);  // the 0.1 s blend into attack
  ASSERT_TRUE(Current().IsName("attack"));
  ASSERT_FALSE(animator->IsInTransition(0));
  // Steps only while the next frame would stay below 0.99, so the loop itself never reaches the
  // exit time. It stops between about 0.973 and 0.99, and the two steps after it add 0.033, enough
  // to pass 1.0 in either case.
  while (Current().normalizedTime + kFrame < 0.99f) {
    Step();
    ASSERT_FALSE(animator->IsInTransition(0)) << "left early at " << Current().normalizedTime;
  }
  Step(2);
  ASSERT_TRUE(animator->IsInTransition(0));
  EXPECT_TRUE(animator->GetAnimatorTransitionInfo(0).IsName("Base Layer.attack -> Base Layer.idel"));
  // The source remains current during the blend and its time has run past the end of the clip, so
  // 1.0 or more shows that it did not leave early.
  EXPECT_GE(Current().normalizedTime, 1.0f);
}

TEST_F(AnimatorTest, ExitTimeBelowOneIsCheckedOncePerLoop) {
  // The animator refers to this same controller object, so parameters and transitions added now
  // still reach it.
  controller->AddBool("stop");
  controller->AddTransition("walk", "idel")
      .AddCondition(AnimatorConditionMode::If, 0, "stop")
      .WithExitTime(0.5f);
  Enter("walk");
  // With the frame spent in Enter this makes 42 frames, or 0.7. The exit point at 0.5 has already
  // gone by when the bool is set, so the next chance is at 1.5.
  Step(41);  // walk at ~0.7
  animator->SetBool("stop", true);
  // 82 frames are 1.367, which is beyond the exit time of 0.5 but short of its next occurrence.
  Step(40);  // up to ~1.37: the bool alone does not leave mid-loop
  EXPECT_FALSE(animator->IsInTransition(0));
  Step(10);  // passes 1.5
  ASSERT_TRUE(animator->IsInTransition(0));
  EXPECT_TRUE(animator->GetAnimatorTransitionInfo(0).IsName("Base Layer.walk -> Base Layer.idel"));
  EXPECT_GE(Current().normalizedTime, 1.5f);
  EXPECT_LT(Current().normalizedTime, 1.5f + 2 * kFrame);
}

TEST_F(AnimatorTest, AnyStateComesFirstAndMayNotRestartItself) {
  // Both triggers are pending in the same update and both have a transition out of idel, so the
  // order of checking decides.
  animator->SetTrigger("walk");
  animator->SetTrigger("die");
  Step();
  EXPECT_TRUE(animator->GetAnimatorTransitionInfo(0).IsName("AnyState -> Base Layer.die"));
  EXPECT_TRUE(animator->IsTriggerSet("walk")) << "the losing trigger stays set";
  // The 0.1 s blend needs six frames; ten leave the animal settled in die.
  Step(10);
  ASSERT_TRUE(Current().IsName("die"));
  const float before = Current().normalizedTime;
  animator->SetTrigger("die");
  Step();
  EXPECT_FALSE(animator->IsInTransition(0)) << "canTransitionToSelf is off";
  // A restart would have dropped the time back towards 0, so a growing value shows that the state
  // was left alone.
  EXPECT_GT(Current().normalizedTime, before);
}

// One comparison between a parameter and a threshold. The value is stored as a float for each type
// and converted to an int or a bool when the test sets it.
struct ConditionCase {
  AnimatorControllerParameterType type;
  AnimatorConditionMode mode;
  float threshold;
  float value;  // bools: 0/1
  bool fires;
};

class AnimatorConditionTest : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimatorConditionTest, ConditionDecidesTheTransition) {
  const ConditionCase& c = GetParam();
  controller->AddParameter("p", c.type);
  // The controller already has a walk transition on a trigger, but that trigger is never set here,
  // so only this condition can start a blend.
  controller->AddTransition("idel", "walk").AddCondition(c.mode, c.threshold, "p").WithDuration(0.1f);
  switch (c.type) {
    case AnimatorControllerParameterType::Float:
      animator->SetFloat("p", c.value);
      break;
    case AnimatorControllerParameterType::Int:
      animator->SetInteger("p", static_cast<int>(c.value));
      break;
    default:
      animator->SetBool("p", c.value != 0);
      break;
  }
  // The blend lasts six frames, so it is still visible after two. With many more steps it would be
  // over, and IsInTransition would be false for conditions that did hold.
  Step(2);
  EXPECT_EQ(animator->IsInTransition(0), c.fires);
}

using PT = AnimatorControllerParameterType;
using CM = AnimatorConditionMode;
INSTANTIATE_TEST_SUITE_P(Modes, AnimatorConditionTest,
                         ::testing::Values(ConditionCase{PT::Float, CM::Greater, 0.5f, 0.5f, false},
                                           ConditionCase{PT::Float, CM::Greater, 0.5f, 0.51f, true},
                                           ConditionCase{PT::Float, CM::Less, 0.5f, 0.5f, false},
                                           ConditionCase{PT::Float, CM::Less, 0.5f, -1, true},
                                           ConditionCase{PT::Int, CM::Equals, 3, 3, true},
                                           ConditionCase{PT::Int, CM::Equals, 3, 4, false},
                                           ConditionCase{PT::Int, CM::NotEqual, 3, 4, true},
                                           ConditionCase{PT::Int, CM::Greater, 3, 3, false},
                                           ConditionCase{PT::Bool, CM::If, 0, 1, true},
                                           ConditionCase{PT::Bool, CM::If, 0, 0, false},
                                           ConditionCase{PT::Bool, CM::IfNot, 0, 0, true},
                                           ConditionCase{PT::Bool, CM::IfNot, 0, 1, false}));

TEST_F(AnimatorTest, AllConditionsOfATransitionMustHold) {
  controller->AddBool("Aim");
  controller->AddFloat("value");
  controller->AddTransition("idel", "walk")
      .AddCondition(CM::If, 0, "Aim")
      .AddCondition(CM::Greater, 0.5f, "value")
      .WithDuration(0.1f);
  animator->SetBool("Aim", true);
  // The bool holds but the float is not above 0.5, so two updates pass without a transition.
  // Raising the float is then enough, because the bool is still set.
  Step(2);
  EXPECT_FALSE(animator->IsInTransition(0));
  animator->SetFloat("value", 1);
  Step();
  EXPECT_TRUE(animator->IsInTransition(0));
}

TEST_F(AnimatorTest, PlayJumpsAtTheNextUpdate) {
  animator->Play("run", 0, 0.5f);
  EXPECT_TRUE(Current().IsName("idel")) << "applied by the next update";
  Step();
  EXPECT_TRUE(Current().IsName("run"));
  // The jump lands on 0.5 and the same update adds a frame: 1/60 s of a 0.5 s clip is 0.033,
  // giving 0.533.
  EXPECT_NEAR(Current().normalizedTime, 0.5f + kFrame / 0.5f, 1e-4f);

  // Playing the current state again without a time keeps it running; with a time restarts it.
  Step(10);
  const float t = Current().normalizedTime;
  animator->Play("run");
  Step();
  EXPECT_NEAR(Current().normalizedTime, t + kFrame / 0.5f, 1e-4f);
  animator->Play("run", 0, 0);
  Step();
  // Back to the start plus the one frame of the applying update, 0.033.
  EXPECT_NEAR(Current().normalizedTime, kFrame / 0.5f, 1e-4f);

  // Play cancels a transition; an unknown state is refused with a warning.
  animator->SetTrigger("walk");
  Step();
  ASSERT_TRUE(animator->IsInTransition(0));
  animator->Play("idel", 0, 0.25f);
  // The refused request must not displace the valid one made just before it; the next update still
  // goes to idel.
  animator->Play("Nope");
  Step();
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_TRUE(Current().IsName("idel"));
  EXPECT_TRUE(Logged("Nope"));
}

TEST_F(AnimatorTest, CrossFadeBlendsOverAFractionOfTheCurrentState) {
  Enter("walk");
  // The fraction is taken from the state being left. Using run's 0.5 s would give 0.25 s, and the
  // controller's own walk to run transition lasts 0.2 s, so the expected 0.5 s tells the three
  // apart.
  animator->CrossFade("run", 0.5f);  // half of walk's 1 s
  Step();
  ASSERT_TRUE(animator->IsInTransition(0));
  const AnimatorTransitionInfo t = animator->GetAnimatorTransitionInfo(0);
  EXPECT_TRUE(t.IsName("Base Layer.walk -> Base Layer.run"));
  EXPECT_FLOAT_EQ(t.duration, 0.5f);
  // The blend takes 30 frames; one more covers rounding.
  Step(31);
  EXPECT_TRUE(Current().IsName("run"));
}

TEST_F(AnimatorTest, ZeroDurationTransitionIsSeenForOneUpdate) {
  controller->AddTrigger("jump");
  controller->AddTransition("idel", "die").OnTrigger("jump").WithDuration(0);
  animator->SetTrigger("jump");
  // Even with nothing to blend, the first update only starts the transition and the second
  // completes it. Code that polls once per frame can therefore see it.
  Step();
  EXPECT_TRUE(animator->IsInTransition(0));
  Step();
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_TRUE(Current().IsName("die"));
}

TEST_F(AnimatorTest, SpeedParameterScalesTheState) {
  animator->SetFloat("walkspeed", 2);
  Enter("walk");
  Step(15);
  // One frame from Enter and 15 more at double speed: 16/60 times 2 is about 0.533.
  EXPECT_NEAR(Current().normalizedTime, 16 * kFrame * 2, 1e-4f);
  EXPECT_FLOAT_EQ(Current().length, 0.5f) << "one loop takes half as long";
  EXPECT_FLOAT_EQ(Current().speedMultiplier, 2);
}

TEST_F(AnimatorTest, AnimatorSpeedAndUnscaledUpdateMode) {
  animator->speed = 0.5f;
  // 60 frames at half speed cover only half of the one-second clip.
  Step(60);
  EXPECT_NEAR(Current().normalizedTime, 0.5f, 1e-3f);

  // Speed goes back to 1 first, so the 30 unscaled frames at the end add 0.5 and not 0.25.
  animator->speed = 1;
  Time::SetTimeScale(0);
  const float frozen = Current().normalizedTime;
  Step(30);
  EXPECT_FLOAT_EQ(Current().normalizedTime, frozen) << "scaled time stands still";
  animator->updateMode = AnimatorUpdateMode::UnscaledTime;
  Step(30);
  EXPECT_NEAR(Current().normalizedTime, frozen + 0.5f, 1e-3f);
}

TEST_F(AnimatorTest, NonLoopingStateKeepsCountingButThePoseHolds) {
  // Without this the exit-time transition would take attack back to idel at 1.0, before the count
  // could reach 1.5.
  controller->FindStateByName("attack")->transitions.clear();
  Enter("attack");
  Step(89);
  EXPECT_NEAR(Current().normalizedTime, 1.5f, 1e-3f);
  EXPECT_FALSE(animator->IsInTransition(0));
  // The state's own time has gone on to 1.5, but the clip does not loop, so the pose stays on its
  // last moment.
  EXPECT_FLOAT_EQ(animator->GetPose().timeA, 1.0f);
  Enter("walk");
  Step(89);
  EXPECT_NEAR(animator->GetPose().timeA, 0.5f, 1e-3f) << "a loop poses from its fraction";
}

TEST_F(AnimatorTest, EventsFireOncePerLoopAndAtEntry) {
  AnimatorState* walk = controller->FindStateByName("walk");
  walk->AddEvent(0, "Enter").AddEvent(0.5f, "Step", "left");
  controller->FindStateByName("die")->AddEvent(0.25f, "Fall");
  auto* rec = go->AddComponent<Recorder>();
  rec->Listen("Enter");
  rec->Listen("Step");
  rec->Listen("Fall");

  Enter("walk");
  EXPECT_EQ(rec->Count("Enter()"), 1) << "an event at 0 fires on entry";
  // Including the entry frame this is 141 frames, or 2.35 loops. The event at 0.5 was passed in
  // loops one and two, and the event at 0 came at 0, 1 and 2.
  Step(140);  // to ~2.35
  EXPECT_EQ(rec->Count("Step(left)"), 2);
  EXPECT_EQ(rec->Count("Enter()"), 3) << "and again at each loop";

  Enter("die");
  // Five seconds on a two-second clip. The count keeps rising past 1.25 and 2.25, yet the event
  // must not fire again, since the state does not loop.
  Step(300);  // far past the end of the non-looping clip
  EXPECT_EQ(rec->Count("Fall()"), 1);
}

TEST_F(AnimatorTest, EventWithoutReceiverNamesTheObjectTheStateAndTheEvent) {
  controller->FindStateByName("idel")->AddEvent(0.1f, "Nobody");
  // Ten frames reach 0.167, so the event at 0.1 is passed once and its next loop is far off.
  Step(10);
  int lines = 0;
  for (const auto& l : logLines) lines += l.find("has no receiver!") != std::string::npos;
  EXPECT_EQ(lines, 1) << "one line for one firing";
  EXPECT_TRUE(Logged("AnimationEvent 'Nobody' on 'Deer' in state 'idel' has no receiver!"));
}

TEST_F(AnimatorTest, DisabledAnimatorDoesNotAdvanceAndRestartsWhenEnabled) {
  animator->SetFloat("walkspeed", 3);
  Enter("walk");
  Step(10);
  animator->SetEnabled(false);
  const AnimatorStateInfo before = Current();
  Step(30);
  EXPECT_FLOAT_EQ(Current().normalizedTime, before.normalizedTime);
  // A trigger set while disabled starts nothing, because no update looks at it.
  animator->SetTrigger("run");
  Step(5);
  EXPECT_FALSE(animator->IsInTransition(0));

  // Re-enabled it starts over, as the engine resets a stopped animator.
  animator->SetEnabled(true);
  Step();
  EXPECT_TRUE(Current().IsName("idel"));
  // The restart covers parameters as well: the 3 set above is gone and the controller's default is
  // back.
  EXPECT_FLOAT_EQ(animator->GetFloat("walkspeed"), 1);

  go->SetActive(false);
  Step(10);
  EXPECT_EQ(engine().GetOrAddSubsystem<AnimatorSubsystem>().count(), 0u);
  go->SetActive(true);
  // Activation registers the animator at once, without waiting for a Step.
  EXPECT_EQ(engine().GetOrAddSubsystem<AnimatorSubsystem>().count(), 1u);
}

TEST_F(AnimatorTest, RebindResetsParametersAndState) {
  animator->SetFloat("runspeed", 4);
  animator->SetTrigger("walk");
  Step(30);
  // The trigger has long been consumed and walk is current, so state and parameter both have
  // something to reset.
  animator->Rebind();
  Step();
  EXPECT_TRUE(Current().IsName("idel"));
  EXPECT_FLOAT_EQ(animator->GetFloat("runspeed"), 1);
  EXPECT_FALSE(animator->IsInTransition(0));
}

TEST_F(AnimatorTest, UnknownParametersWarnOnceAndChangeNothing) {
  animator->SetTrigger("fly");
  animator->SetTrigger("fly");
  animator->SetBool("walk", true);  // a trigger, not a bool
  int warnings = 0;
  // Two identical calls leave one line, so a mistyped name in per-frame code does not flood the
  // log.
  for (const auto& l : logLines) warnings += l.find("'fly'") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(Logged("type mismatch"));
  EXPECT_FALSE(animator->IsTriggerSet("walk"));
  // Reading an unknown parameter gives 0 and needs no check by the caller.
  EXPECT_FLOAT_EQ(animator->GetFloat("nothing"), 0);
}

TEST_F(AnimatorTest, ClonesShareTheControllerButNotTheState) {
  animator->SetTrigger("walk");
  // 30 frames outlast the 15-frame blend, so the original is settled in walk when it is copied.
  // The copy still begins in idel.
  Step(30);
  GameObject* copy = Object::Instantiate(go);
  auto* a2 = copy->GetComponent<Animator>();
  ASSERT_NE(a2, nullptr);
  EXPECT_EQ(a2->controller(), controller.get());
  Step();
  EXPECT_TRUE(a2->GetCurrentAnimatorStateInfo(0).IsName("idel"));
  EXPECT_TRUE(Current().IsName("walk"));
}

TEST_F(AnimatorTest, DestroyedControllerLeavesTheAnimatorInert) {
  Step(5);
  // Frees the controller while the animator still refers to it. The animator must then report null
  // and match no state name, and not reach into freed memory.
  controller.reset();
  Step(5);
  EXPECT_EQ(animator->controller(), nullptr);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_FALSE(Current().IsName("idel"));
  animator->SetTrigger("walk");  // warns, no crash
}

TEST_F(AnimatorTest, EventHandlerMayDestroyItsObject) {
  // Both events fall due in the same update, and the first handler destroys the object while the
  // second event is still waiting.
  controller->FindStateByName("idel")->AddEvent(0.1f, "Vanish").AddEvent(0.1f, "Vanish");
  auto* rec = go->AddComponent<Recorder>();
  rec->RegisterMessageHandler("Vanish", [this, rec](const std::string&) {
    rec->calls.push_back("Vanish");
    Object::Destroy(go);
  });
  Step(10);
  EXPECT_EQ(GameObject::Find("Deer"), nullptr);
}

// Puts several mistakes into one controller and expects all of them in a single report, so
// validation must not stop at the first. Matching by substring leaves the rest of each message
// free to change.
TEST(AnimatorControllerTest, ValidateReportsContentMistakes) {
  AnimatorController c("Broken");
  c.AddTrigger("go");
  c.AddFloat("f");
  c.AddState("a", 1, true);
  c.AddState("b", 0, false);
  c.AddTransition("a", "c").OnTrigger("go");
  // Greater needs a number to compare, and a trigger has none.
  c.AddTransition("a", "b").AddCondition(AnimatorConditionMode::Greater, 1, "go");
  c.AddTransition("a", "b").AddCondition(AnimatorConditionMode::If, 0, "missing");
  // Nothing would ever decide when to take this transition.
  c.AddTransition("b", "a");
  c.AddTransition("zzz", "a").OnTrigger("go");
  c.FindStateByName("a")->speedParameter = "go";
  const std::vector<std::string> problems = c.Validate();
  auto has = [&](const std::string& text) {
    for (const auto& p : problems) {
      if (p.find(text) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(has("a -> c: unknown destination state"));
  EXPECT_TRUE(has("does not fit the trigger parameter 'go'"));
  EXPECT_TRUE(has("unknown parameter 'missing'"));
  EXPECT_TRUE(has("b -> a: no condition and no exit time"));
  EXPECT_TRUE(has("unknown state 'zzz'"));
  EXPECT_TRUE(has("b: length must be positive"));
  EXPECT_TRUE(has("speed parameter 'go'"));
}

// The builder runs only for the first request of a key, and later requests get the same object.
// The registry is reached through static calls, so this key must not be used earlier in the same
// process, or the count would be 0.
TEST(AnimatorControllerTest, SharedControllersAreBuiltOnce) {
  int builds = 0;
  auto build = [&](AnimatorController& c) {
    ++builds;
    c.AddState("fly", 1, true);
  };
  AnimatorController& a = AnimatorController::Shared("test/Bird", build);
  AnimatorController& b = AnimatorController::Shared("test/Bird", build);
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(AnimatorController::FindShared("test/Bird"), &a);
  EXPECT_EQ(AnimatorController::FindShared("test/None"), nullptr);
}

}  // namespace
