/*
 * Checks a particle system by stepping a scene frame by frame and comparing counts, play states
 * and particle fields with values worked out by hand. Make() builds an object with a configured
 * system; a test then adjusts its fields, starts it if needed and calls Step, which moves time on
 * by a sixtieth of a second per frame. Many expected counts follow from Make's rate of 10
 * particles a second and its 100-second lifetime, long enough that nothing dies unless a test
 * shortens it.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "support/SceneTest.h"

using namespace engine;

namespace {

class ParticleSystemTest : public SceneTest {
 protected:
  // A system that emits straight along +z forever unless told otherwise.
  ParticleSystem* Make(bool playOnAwake = true) {
    GameObject* go = GameObject::Create("fx");
    // Inactive while the fields are set, so that activation at the end is what applies
    // playOnAwake, with the final values in place. On an active object the system could start with
    // its defaults.
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = playOnAwake;
    ps->shapeEnabled = false;
    ps->startLifetime = 100.0f;
    ps->startSpeed = 1.0f;
    ps->rateOverTime = 10.0f;
    // A fixed seed keeps random values the same from run to run; FixedSeedRepeatsTheSameParticles
    // depends on both of its systems getting the same one.
    ps->useAutoRandomSeed = false;
    ps->randomSeed = 7;
    go->SetActive(true);
    return ps;
  }
};

TEST_F(ParticleSystemTest, EmitsAtTheRateOverTime) {
  ParticleSystem* ps = Make();
  EXPECT_TRUE(ps->isPlaying());
  Step(60);  // one second at 60 frames per second
  EXPECT_EQ(ps->particleCount(), 10);
  Step(30);
  EXPECT_EQ(ps->particleCount(), 15);
}

TEST_F(ParticleSystemTest, NonLoopingSystemStopsAfterItsParticlesDie) {
  ParticleSystem* ps = Make();
  ps->loop = false;
  ps->duration = 1.0f;
  ps->startLifetime = 0.5f;
  // 59 frames are 0.98 s, just inside the 1 s duration; two more make 1.02 s, just past it.
  Step(59);
  EXPECT_TRUE(ps->isEmitting());
  Step(2);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());  // particles still alive
  EXPECT_GT(ps->particleCount(), 0);
  // Now at 92 frames, 1.53 s. A particle emitted at the very end of the cycle, at 1 s, dies at 1.5
  // s, so none can be left.
  Step(31);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());
  EXPECT_FALSE(ps->IsAlive());
  // Play again starts a new cycle.
  ps->Play();
  Step(30);
  EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(ParticleSystemTest, LoopingSystemKeepsEmittingAcrossCycles) {
  ParticleSystem* ps = Make();
  ps->duration = 0.5f;
  // Burst fields in order: time, count, cycles, interval. This one fires 4 particles once per
  // loop, at time 0 of the loop.
  ps->AddBurst({0.0f, 4, 1, 0.01f});
  Step(110);  // 1.83 s
  // 18 from the rate and a burst at the start of each of the four half-second cycles so far.
  EXPECT_EQ(ps->particleCount(), 18 + 4 * 4);
  EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, BurstsWithCyclesFireAtTheirTimes) {
  ParticleSystem* ps = Make();
  ps->rateOverTime = 0.0f;
  ps->loop = false;
  ps->duration = 2.0f;
  // The second burst fires 3 particles twice, 0.25 s apart: at 0.5 s and 0.75 s. With the 5 at the
  // start, the count goes 5, 8, 11 and then stays.
  ps->SetBursts({{0.0f, 5, 1, 0.01f}, {0.5f, 3, 2, 0.25f}});
  Step(1);
  EXPECT_EQ(ps->particleCount(), 5);
  Step(28);  // just short of 0.5 s
  EXPECT_EQ(ps->particleCount(), 5);
  Step(3);
  EXPECT_EQ(ps->particleCount(), 8);
  Step(15);  // past 0.75 s
  EXPECT_EQ(ps->particleCount(), 11);
  Step(60);
  EXPECT_EQ(ps->particleCount(), 11);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
  ParticleSystem* ps = Make();
  ps->maxParticles = 7;
  // Uncapped, one second at this rate would give 100 particles.
  ps->rateOverTime = 100.0f;
  Step(60);
  EXPECT_EQ(ps->particleCount(), 7);
}

TEST_F(ParticleSystemTest, StopLetsParticlesLiveUnlessCleared) {
  ParticleSystem* ps = Make();
  ps->startLifetime = 1.0f;
  Step(30);
  ASSERT_EQ(ps->particleCount(), 5);
  ps->Stop();
  EXPECT_TRUE(ps->isStopped());
  EXPECT_TRUE(ps->IsAlive());
  // 50 frames, 0.83 s in all. The oldest particle was emitted at about 0.1 s and lives until 1.1
  // s.
  Step(20);
  EXPECT_EQ(ps->particleCount(), 5);  // no new ones, none dead yet
  // 91 frames, 1.52 s: even the particle emitted at about 0.5 s has passed its 1 s lifetime.
  Step(41);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Play();
  Step(6);
  EXPECT_EQ(ps->particleCount(), 1);
  ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayOnAwakeOffWaitsForPlay) {
  ParticleSystem* ps = Make(false);
  Step(30);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);
  // Emit adds particles at once, without a step and without the system having been played. They
  // stay when Play begins, hence 3 + 10 below.
  ps->Emit(3);
  EXPECT_EQ(ps->particleCount(), 3);
  ps->Play();
  Step(60);
  EXPECT_EQ(ps->particleCount(), 13);
}

TEST_F(ParticleSystemTest, ScaledTimeDrivesTheSimulation) {
  ParticleSystem* ps = Make();
  Time::SetTimeScale(0.0f);
  Step(60);
  EXPECT_EQ(ps->particleCount(), 0);
  Time::SetTimeScale(0.5f);
  // 60 frames at half speed are 0.5 s of scaled time, so 5 particles. Unscaled, the next 60 frames
  // count as a full second and add 10.
  Step(60);
  EXPECT_EQ(ps->particleCount(), 5);
  ps->useUnscaledTime = true;
  Step(60);
  EXPECT_EQ(ps->particleCount(), 15);
  // The scale isn't tied to the system or the scene objects, so it is put back to 1 by hand.
  Time::SetTimeScale(1.0f);
}

TEST_F(ParticleSystemTest, SimulateFastForwardsThenPauses) {
  ParticleSystem* ps = Make(false);
  // Runs 2 s of emission inside the call, 20 particles, and leaves the system paused, so the 30
  // steps that follow add nothing. Play goes on from there and keeps the 20.
  ps->Simulate(2.0f);
  EXPECT_EQ(ps->particleCount(), 20);
  EXPECT_TRUE(ps->isPaused());
  Step(30);
  EXPECT_EQ(ps->particleCount(), 20);
  ps->Play();
  Step(30);
  EXPECT_EQ(ps->particleCount(), 25);
}

TEST_F(ParticleSystemTest, PrewarmStartsAsIfACycleHadRun) {
  ParticleSystem* ps = Make(false);
  ps->duration = 2.0f;
  ps->prewarm = true;
  // Prewarm takes effect in Play, so it must be set before. One 2 s cycle at 10 a second gives 20
  // particles at once, while the clock still reads about 0.
  ps->Play();
  EXPECT_EQ(ps->particleCount(), 20);
  EXPECT_NEAR(ps->time(), 0.0f, 1e-3f);
  // Not for a system that plays once.
  ParticleSystem* once = Make(false);
  once->loop = false;
  once->prewarm = true;
  once->Play();
  EXPECT_EQ(once->particleCount(), 0);
}

TEST_F(ParticleSystemTest, GravityAndSpeedMoveParticles) {
  ParticleSystem* ps = Make();
  ps->rateOverTime = 0.0f;
  ps->gravityModifier = 1.0f;
  ps->Emit(1);
  Step(60);
  const Particle& p = ps->particles().at(0);
  EXPECT_NEAR(p.position.z, 1.0f, 0.05f);    // start speed 1 along +z
  EXPECT_NEAR(p.velocity.y, -9.81f, 0.05f);  // one second of gravity
  // The tolerance is wider here because stepping only approximates the exact -4.905. Adding
  // gravity before moving, for example, gives -9.81 * 0.508 = -4.99 after 60 steps.
  EXPECT_NEAR(p.position.y, -0.5f * 9.81f, 0.2f);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindAMovingEmitter) {
  ParticleSystem* ps = Make(false);
  ps->startSpeed = 0.0f;
  ps->simulationSpace = ParticleSystemSimulationSpace::World;
  // The emitter is at x = 5 when the particle is emitted and at 50 afterwards. In world space the
  // particle keeps 5; in local space its stored position stays 0 and only the bounds, which are in
  // world space, follow the emitter.
  ps->transform()->SetPosition({5, 0, 0});
  ps->Emit(1);
  ps->transform()->SetPosition({50, 0, 0});
  Step();
  EXPECT_FLOAT_EQ(ps->particles()[0].position.x, 5.0f);
  EXPECT_NEAR(ps->bounds().center.x, 5.0f, 1e-3f);
  ParticleSystem* local = Make(false);
  local->startSpeed = 0.0f;
  local->Emit(1);
  local->transform()->SetPosition({50, 0, 0});
  Step();
  EXPECT_FLOAT_EQ(local->particles()[0].position.x, 0.0f);  // local space: moves with it
  EXPECT_NEAR(local->bounds().center.x, 50.0f, 1e-3f);
}

TEST_F(ParticleSystemTest, ShapesEmitInsideTheirVolume) {
  ParticleSystem* ps = Make(false);
  ps->shapeEnabled = true;
  // Without speed, a particle's position is still the point where the shape placed it.
  ps->startSpeed = 0.0f;
  ps->shapeType = ParticleSystemShapeType::Sphere;
  ps->shapeRadius = 2.0f;
  ps->Emit(200);
  for (const Particle& p : ps->particles()) EXPECT_LE(p.position.magnitude(), 2.0f + 1e-4f);
  // Cleared between shapes, or the loop below would test sphere particles against the box limits.
  ps->Clear();
  ps->shapeType = ParticleSystemShapeType::Box;
  // Full edge lengths, so each coordinate is limited to half: 2, 0.5 and 1.
  ps->shapeBoxSize = {4, 1, 2};
  ps->Emit(200);
  for (const Particle& p : ps->particles()) {
    EXPECT_LE(std::fabs(p.position.x), 2.0f);
    EXPECT_LE(std::fabs(p.position.y), 0.5f);
    EXPECT_LE(std::fabs(p.position.z), 1.0f);
  }
  ps->Clear();
  ps->shapeType = ParticleSystemShapeType::Cone;
  ps->shapeAngle = 30.0f;
  // Directions are read from the velocity, which needs a speed above zero to have one.
  ps->startSpeed = 1.0f;
  ps->Emit(200);
  for (const Particle& p : ps->particles()) {
    // Directions stay within the cone's half-angle around +z.
    EXPECT_GE(p.velocity.normalized().z, std::cos(30.0f * 3.14159265f / 180.0f) - 1e-4f);
  }
}

TEST_F(ParticleSystemTest, ColourAndSizeOverLifetime) {
  ParticleSystem* ps = Make(false);
  ps->startLifetime = 2.0f;
  ps->startSize = 2.0f;
  ps->startColor = Color(1, 0, 0, 1);
  ps->colorOverLifetimeEnabled = true;
  ps->sizeOverLifetimeEnabled = true;
  ps->sizeOverLifetimeEnd = 0.0f;
  ps->Emit(1);
  // One second of a 2 s life is age 0.5. Size goes from 2 towards 2 * 0 and is 1 halfway; alpha
  // has faded to half under the default colour gradient.
  Step(60);
  const Particle& p = ps->particles()[0];
  EXPECT_NEAR(p.age01(), 0.5f, 0.01f);
  EXPECT_NEAR(ps->ParticleColor(p).a, 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(ps->ParticleColor(p).g, 0.0f);
  EXPECT_NEAR(ps->ParticleSize(p), 1.0f, 0.02f);
}

TEST_F(ParticleSystemTest, StopActionDestroysTheObjectWhenDone) {
  ParticleSystem* ps = Make();
  ps->loop = false;
  ps->duration = 0.1f;
  ps->startLifetime = 0.1f;
  ps->stopAction = ParticleSystemStopAction::Destroy;
  // A handle, not a pointer: it reads as null once the object is destroyed, when ps itself may no
  // longer be used. Duration plus lifetime is 0.2 s, or 12 frames, well within the 30 stepped.
  Handle<GameObject> go = ps->gameObject();
  Step(30);
  EXPECT_EQ(go.Get(), nullptr);
}

TEST_F(ParticleSystemTest, ReactivationReplaysAndPlayWithChildren) {
  ParticleSystem* ps = Make();
  Step(60);
  ps->gameObject()->SetActive(false);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->gameObject()->SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_FLOAT_EQ(ps->time(), 0.0f);

  GameObject* child = GameObject::Create("child", ps->transform());
  auto* sub = child->AddComponent<ParticleSystem>();
  sub->playOnAwake = false;
  // Stopping first puts the child in a known state, so that isPlaying below can only come from the
  // parent's Play reaching it.
  ps->Stop();
  EXPECT_TRUE(sub->isStopped());
  ps->Play();
  EXPECT_TRUE(sub->isPlaying());
  ps->Pause();
  EXPECT_TRUE(sub->isPaused());
}

TEST_F(ParticleSystemTest, CloneCopiesModulesAndBursts) {
  ParticleSystem* ps = Make(false);
  ps->duration = 3.0f;
  // A range instead of a constant, so the copy has to carry both ends of it.
  ps->startLifetime = MinMaxCurve(1.0f, 2.0f);
  ps->AddBurst({0.25f, 9, 2, 0.5f});
  ps->renderMode = ParticleSystemRenderMode::Stretch;
  GameObject* copy = Object::Instantiate(ps->gameObject());
  auto* c = copy->GetComponent<ParticleSystem>();
  EXPECT_FLOAT_EQ(c->duration, 3.0f);
  EXPECT_FLOAT_EQ(c->startLifetime.max, 2.0f);
  ASSERT_EQ(c->GetBursts().size(), 1u);
  EXPECT_EQ(c->GetBursts()[0].count, 9);
  EXPECT_EQ(c->renderMode, ParticleSystemRenderMode::Stretch);
}

TEST_F(ParticleSystemTest, FixedSeedRepeatsTheSameParticles) {
  ParticleSystem* a = Make(false);
  ParticleSystem* b = Make(false);
  for (ParticleSystem* ps : {a, b}) {
    // A random size range makes the seed matter; with a constant size the comparison would hold
    // for any seed.
    ps->startSize = MinMaxCurve(0.1f, 5.0f);
    ps->Play();
  }
  Step(30);
  // Must be an ASSERT: the loop indexes b with a's count.
  ASSERT_EQ(a->particleCount(), b->particleCount());
  for (int i = 0; i < a->particleCount(); ++i) {
    EXPECT_FLOAT_EQ(a->particles()[static_cast<size_t>(i)].startSize,
                    b->particles()[static_cast<size_t>(i)].startSize);
  }
}

}  // namespace
