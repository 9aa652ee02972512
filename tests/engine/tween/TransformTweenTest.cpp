/*
 * Checks the ready-made tweens of a Transform: moving, scaling, rotating, punching and shaking,
 * and how tweens are tied to the object they move. The fixture creates one object in a fresh
 * engine, and most tests start shortcuts on its transform and tick the manager by hand. The
 * rotation cases compare directions at half time and at the end. The last tests look at target
 * queries, at tweens whose target is destroyed, and at a null transform.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/TweenTestSupport.h"

using namespace engine;

namespace {

class TransformTweenTest : public TweenTest {
 protected:
  void SetUp() override {
    // The base SetUp builds the engine, so it has to run before the object is created.
    TweenTest::SetUp();
    go = GameObject::Create("mover");
    tr = go->transform();
  }
  GameObject* go = nullptr;
  Transform* tr = nullptr;
};

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
  // The tolerance applies to the length of the difference, not to single components; a failure
  // prints both vectors.
  if ((a - b).magnitude() <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

}  // namespace

TEST_F(TransformTweenTest, ShortcutsReachTheirEndValues) {
  GameObject* child = GameObject::Create("child", tr);
  tr->SetPosition(Vector3(1, 0, 0));
  MoveTo(tr, Vector3(4, 5, 6), 1);
  LocalMoveYTo(child->transform(), 2, 1);
  ScaleTo(child->transform(), 3, 1);
  ScaleXTo(tr, 2, 0.5f);
  Ticks(2);
  // After 0.5 s the X scale has finished, but the move of the same transform is still playing.
  EXPECT_TRUE(Tweens::IsTweening(tr, true));
  Ticks(2);
  EXPECT_TRUE(Near(tr->position(), Vector3(4, 5, 6)));
  EXPECT_TRUE(Near(child->transform()->localPosition(), Vector3(0, 2, 0)));
  // The parent ends at (4, 5, 6) and the child 2 above it. The parent's X scale of 2 does not show
  // here, because the child's local X is 0.
  EXPECT_TRUE(Near(child->transform()->position(), Vector3(4, 7, 6)));
  EXPECT_TRUE(Near(child->transform()->localScale(), Vector3(3, 3, 3)));
  EXPECT_TRUE(Near(tr->localScale(), Vector3(2, 1, 1)));
  EXPECT_FALSE(Tweens::IsTweening(tr));
}

struct RotateCase {
  const char* name;
  RotateMode mode;
  float fromYaw;
  float toYaw;
  // Halfway tells the modes apart, since the end direction alone does not show which way the turn
  // went.
  float yawAtHalf;
};

class RotateModeTest : public TransformTweenTest, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(RotateModeTest, EachAngleTakesItsWay) {
  const RotateCase& c = GetParam();
  tr->SetLocalEulerAngles(Vector3(0, c.fromYaw, 0));
  LocalRotateTo(tr, Vector3(0, c.toYaw, 0), 1, c.mode).SetEase(Ease::Linear);
  Tick(0.5f);
  // Directions are compared rather than angles, so that 315 and -45 degrees count as the same.
  const Vector3 expected = Quaternion::Euler(0, c.yawAtHalf, 0) * Vector3::forward();
  EXPECT_TRUE(Near(tr->forward(), expected)) << c.name;
  Tick(0.5f);
  EXPECT_TRUE(Near(tr->forward(), Quaternion::Euler(0, c.toYaw, 0) * Vector3::forward())) << c.name;
}

// Fast takes the shorter way: 0 to 270 becomes a turn of -90, with 315 at half time. FastBeyond360
// runs through the numbers as given: 350 to 10 passes 180, and 0 to 450 passes 225.
INSTANTIATE_TEST_SUITE_P(
    Modes, RotateModeTest,
    ::testing::Values(RotateCase{"fast 350 to 10 passes 0", RotateMode::Fast, 350, 10, 0},
                      RotateCase{"fast 10 to 350 passes 0", RotateMode::Fast, 10, 350, 0},
                      RotateCase{"fast 0 to 270 turns left", RotateMode::Fast, 0, 270, 315},
                      RotateCase{"beyond 360 goes the long way", RotateMode::FastBeyond360, 350, 10, 180},
                      RotateCase{"beyond 360 a full turn and more", RotateMode::FastBeyond360, 0, 450, 225}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(TransformTweenTest, WorldRotationLookAtAndRelativeTurns) {
  RotateToLookAt(tr, Vector3(10, 0, 0), 1);
  Ticks(4);
  EXPECT_TRUE(Near(tr->forward(), Vector3::right()));

  tr->SetEulerAngles(Vector3(0, 0, 0));
  RotateTo(tr, Vector3(0, 360, 0), 1).SetRelative().SetEase(Ease::Linear);
  Tick(0.5f);
  // Half of 360 degrees faces backwards; if the turn were wrapped to 0, the object would still
  // look forward.
  EXPECT_TRUE(Near(tr->forward(), Vector3::back()));  // a relative turn is not wrapped
}

TEST_F(TransformTweenTest, PunchAndShakeReturnToTheStart) {
  tr->SetLocalScale(Vector3(2, 2, 2));
  tr->SetLocalPosition(Vector3(1, 1, 1));
  PunchScale(tr, Vector3(1, 1, 1), 1, 4);
  ShakePosition(tr, 1, 0.5f, 10);
  float maxScale = 0, maxShake = 0;
  // Twenty ticks of 0.05 s cover the whole second, giving the peaks on the way and the resting
  // values at the end.
  for (int i = 0; i < 20; ++i) {
    Tick(0.05f);
    maxScale = std::max(maxScale, tr->localScale().x);
    maxShake = std::max(maxShake, (tr->localPosition() - Vector3(1, 1, 1)).magnitude());
  }
  EXPECT_GT(maxScale, 2.5f);
  EXPECT_GT(maxShake, 0.05f);
  // The shake must stay within its strength of 0.5; the small extra is for float rounding.
  EXPECT_LE(maxShake, 0.5f + 1e-4f);
  EXPECT_TRUE(Near(tr->localScale(), Vector3(2, 2, 2)));
  EXPECT_TRUE(Near(tr->localPosition(), Vector3(1, 1, 1)));
}

TEST_F(TransformTweenTest, TargetQueriesKillCompleteAndPause) {
  Tweener a = MoveXTo(tr, 10, 1);
  Tweener b = ScaleTo(tr, 2, 1);
  GameObject* other = GameObject::Create("other");
  Tweener c = MoveXTo(other->transform(), 10, 1);
  // Calls by target return how many tweens they reached: the move and the scale, but not the tween
  // of the other object.
  EXPECT_EQ(Tweens::Pause(tr), 2);
  // A paused tween still counts as tweening unless the second argument asks for playing ones.
  EXPECT_TRUE(Tweens::IsTweening(tr));
  EXPECT_FALSE(Tweens::IsTweening(tr, true));
  EXPECT_EQ(Tweens::Play(tr), 2);
  EXPECT_EQ(Tweens::Complete(tr), 2);
  EXPECT_FLOAT_EQ(tr->position().x, 10);
  EXPECT_FALSE(a.IsActive());
  EXPECT_TRUE(c.IsActive());
  EXPECT_EQ(Tweens::Kill(other->transform()), 1);
  EXPECT_FALSE(c.IsActive());
  EXPECT_EQ(Tweens::Kill(go), 0);  // the shortcuts target the transform, not the object
}

TEST_F(TransformTweenTest, TweensDieWithTheirTarget) {
  int sets = 0;
  bool completed = false, killed = false;
  float v = 0;
  Tweener bound = Tweens::To([&] { return v; },
                              [&](float x) {
                                v = x;
                                ++sets;
                              },
                              1.0f, 1)
                      .SetTarget(go)
                      .OnComplete([&] { completed = true; })
                      .OnKill([&] { killed = true; });
  Tweener move = MoveXTo(tr, 10, 1);
  // The engine's own loop is used here, because the moment at which a destroyed object goes away
  // depends on the order within a frame.
  engine().Step(2);
  ASSERT_EQ(sets, 2);
  Object::Destroy(go);  // freed after this frame's LateUpdate; the tweens ran before it
  engine().Step(1);
  EXPECT_EQ(sets, 3);
  // The count stays at 3 over a hundred more frames, so the setter is not called again once the
  // target is gone.
  engine().Step(100);
  EXPECT_EQ(sets, 3);
  EXPECT_FALSE(bound.IsActive());
  EXPECT_FALSE(move.IsActive());
  // Losing the target ends a tween silently: neither OnComplete nor OnKill runs.
  EXPECT_FALSE(completed);
  EXPECT_FALSE(killed);
  bound.Complete();  // nothing left to call
  EXPECT_EQ(sets, 3);
}

TEST_F(TransformTweenTest, ANestedTweenWhoseTargetDiedStopsWhileItsSequenceGoesOn) {
  float v = 0, w = 0;
  int deadSets = 0;
  Sequence s = Tweens::Sequence();
  s.Append(Tweens::To([&] { return v; },
                       [&](float x) {
                         v = x;
                         ++deadSets;
                       },
                       1.0f, 1)
               .SetTarget(tr))
      .Join(Tweens::To([&] { return w; }, [&](float x) { w = x; }, 1.0f, 1).SetEase(Ease::Linear));
  Tick();
  ASSERT_EQ(deadSets, 1);
  // The target goes at once, between two ticks, so the first tween's setter must not run again.
  Object::DestroyImmediate(go);
  Ticks(3);
  EXPECT_EQ(deadSets, 1);
  // The joined tween has no target and reaches its end after four ticks in all, which also
  // finishes the sequence.
  EXPECT_FLOAT_EQ(w, 1);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TransformTweenTest, ATweenOfANullTransformIsAnEmptyHandle) {
  Tweener t = MoveTo(nullptr, Vector3::one(), 1);
  EXPECT_FALSE(t.IsActive());
  // Settings and controls can be chained on the empty handle without effect, and no tween has been
  // registered.
  t.SetEase(Ease::InQuad).Kill();
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}
