/*
 * Tests the sector and turn-factor functions on plain numbers, then the geometric animal
 * controllers in a running scene. Place copies a template and strips the spawner's controllers,
 * leaving the geometric one in charge. A ground animal then needs its enemy data, its position
 * data and Init, in that order; a bird takes its enemy data and then SetBird. After that the tests
 * step frames or order a state change, and read the result from the controller, its transform and
 * the shared game object, which holds the score and the count of attacking animals.
 */
#include <cmath>
#include <string>
#include <vector>

#include "animals/AnimalFixture.h"
#include "animals/SectorStep.h"
#include "engine/animation/Animator.h"
#include "engine/math/Vector2.h"
#include "engine/render/Material.h"
#include "engine/render/PosedMeshRenderer.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// The sector rule on the numbers of its edge cases: heading 0 ± 40 contains north.
struct SectorCase {
  // The move to test, from animal to target, as seen by a player at the origin who looks along +y.
  Vector2 animal;
  Vector2 target;
  // In these cases hitRange says that the target had to be changed, and inrange that the animal
  // itself stood inside the sector.
  bool hitRange, inrange;
  Vector2 result;
};

class SectorTest : public ::testing::TestWithParam<SectorCase> {};

TEST_P(SectorTest, ClipsOrMirrorsIntoTheViewingSector) {
  const SectorCase& c = GetParam();
  const animals::SectorClip clip = animals::ClipToSector({0, 0}, 0, 40, c.animal, c.target);
  EXPECT_EQ(clip.hitRange, c.hitRange);
  EXPECT_EQ(clip.inrange, c.inrange);
  EXPECT_TRUE(clip.joined);
  EXPECT_NEAR(clip.target.x, c.result.x, 1e-3f);
  EXPECT_NEAR(clip.target.y, c.result.y, 1e-3f);
}

// Headings run clockwise from +y, so the direction for an angle is (sin, cos) and not (cos, sin).
const float kS40 = std::sin(40 * 3.14159265f / 180), kC40 = std::cos(40 * 3.14159265f / 180);
const float kS41 = std::sin(41 * 3.14159265f / 180), kC41 = std::cos(41 * 3.14159265f / 180);

// In the second case the animal moves along y = 50 and the right boundary is x = y * tan 40, so it
// stops at x = 41.95. The third case is the same on the left, at -41.95.
INSTANTIATE_TEST_SUITE_P(
    Cases, SectorTest,
    ::testing::Values(
        // A target at bearing 40 is inside and kept.
        SectorCase{{0, 50}, {50 * kS40, 50 * kC40}, false, true, {50 * kS40, 50 * kC40}},
        // Inside, heading out through the right boundary (bearing 40): stops on it.
        SectorCase{{0, 50}, {60, 50}, true, true, {50 * std::tan(40 * 3.14159265f / 180), 50}},
        // Inside, heading out through the left boundary (bearing 320).
        SectorCase{{0, 50}, {-60, 50}, true, true, {-50 * std::tan(40 * 3.14159265f / 180), 50}},
        // Outside (bearing 79), target outside too: mirrored in the nearer line, the right one.
        SectorCase{{50, 10}, {60, 30}, true, false,
                   [] {
                     // Mirror (60, 30) in the line through the origin at heading 40.
                     const Vector2 d(kS40, kC40);
                     const Vector2 p(60, 30);
                     // Since d has unit length, the dot product is the distance along the line:
                     // 61.55, which puts the foot at (39.56, 47.15). The mirror image is then
                     // (19.13, 64.30), and the bearing goes from 63.4 to 16.6, equally far from 40
                     // on the other side.
                     const Vector2 foot = d * (p.x * d.x + p.y * d.y);
                     return foot * 2.0f - p;
                   }()}));

// Together with the first case above, this pins the edge between 40 and 41 degrees.
TEST(SectorBoundary, FortyOneDegreesIsOutside) {
  const animals::SectorClip clip = animals::ClipToSector({0, 0}, 0, 40, {0, 50}, {50 * kS41, 50 * kC41});
  EXPECT_TRUE(clip.hitRange);
}

// The factor is the distance from the middle of the band divided by half its width, capped at 1.
// For the band 20 to 60, a distance of 30 gives |30 - 40| / 20 = 0.5, and 90 would give 2.5 but
// stays at 1.
TEST(SectorTurn, FactorZeroInTheMiddleOneAtTheEdge) {
  EXPECT_FLOAT_EQ(animals::TurnFactor(40, 20, 60), 0);
  EXPECT_FLOAT_EQ(animals::TurnFactor(60, 20, 60), 1);
  EXPECT_FLOAT_EQ(animals::TurnFactor(90, 20, 60), 1);
  EXPECT_FLOAT_EQ(animals::TurnFactor(30, 20, 60), 0.5f);
}

using GeometricAnimalTest = AnimalTest;

// A template's copy with its geometric controller, as a scene places one.
template <class Controller>
Controller* Place(const std::string& path) {
  engine::GameObject* go = engine::Object::Instantiate(engine::Resources::LoadPrefab(path));
  // The template carries both kinds of controller, and two of them would steer one body. Immediate
  // destruction matters: the spawner's controller is gone before the next frame runs.
  if (auto* spawned = go->GetComponent<GroundAniBase2>()) engine::Object::DestroyImmediate(spawned);
  if (auto* spawned = go->GetComponent<GroundAniBirdBase>()) engine::Object::DestroyImmediate(spawned);
  return go->GetComponent<Controller>();
}

TEST_F(GeometricAnimalTest, WalksInsideTheBandAndSectorAndIdlesBetween) {
  auto* deer = Place<GroundAniBase>("EnemyPrefab/My/GroundAnimal/Deer_fixed");
  const MyEnemyData& row = Row("Deer");
  deer->SetEnemyData(row.money, row.fleeRatio, row.attackRatio, row.maxHp, row.id, false, 1);
  deer->SetPosData(20, 60, Vector3(0, 0, -50), 0, 30, 8, 4);
  // The start is 40 units from the player at z = -50, in the middle of the band from 20 to 60.
  deer->Init(Vector3(0, 0, -10), {});
  std::vector<std::string> triggers;
  // 4800 frames are 80 seconds, long enough for several walks and rests.
  for (int frame = 0; frame < 60 * 80; ++frame) {
    Step();
    const Vector3 p = deer->transform()->position();
    // Distance is measured on the ground plane, x and z, so height plays no part.
    const float d = Vector2::Distance({p.x, p.z}, {0, -50});
    // The band with a step's slack, and never behind the player.
    EXPECT_LT(d, 60 + 8 + 2.0f);
    EXPECT_GT(p.z, -50.0f);
    // A trigger is recorded when it differs from the last one, so one held for many frames counts
    // once. Three entries therefore mean at least two changes.
    if (!deer->nowtrigger.empty() && (triggers.empty() || triggers.back() != deer->nowtrigger)) {
      triggers.push_back(deer->nowtrigger);
    }
  }
  // It idled, walked, idled again: the queue played each trigger.
  ASSERT_GE(triggers.size(), 3u);
  EXPECT_NE(std::find(triggers.begin(), triggers.end(), "walk"), triggers.end());
  EXPECT_NE(std::find(triggers.begin(), triggers.end(), "idel"), triggers.end());
  EXPECT_EQ(deer->CurrentState(), AnimalState::wander);
}

struct AlarmCase {
  int hp;
  AnimalState after;
};

// TestWithParam would bring in a second testing::Test base beside the one in AnimalTest, so just
// the parameter interface is added here.
class AlarmTest : public AnimalTest, public ::testing::WithParamInterface<AlarmCase> {};

TEST_P(AlarmTest, FleesOrRunsByHealth) {
  auto* boar = Place<GroundAniBase>("EnemyPrefab/My/GroundAnimal/Boar_fixed");
  boar->SetEnemyData(10, 50, 20, 100, 11, false, 1);
  boar->SetPosData(20, 60, Vector3(0, 0, -50), 0, 30, 8, 4);
  boar->Init(Vector3(0, 0, -10), {});
  Advance(1.0);
  boar->SetCurrentHp(GetParam().hp);
  boar->EnemyFlee();
  EXPECT_EQ(boar->CurrentState(), GetParam().after);
}

// With a maximum of 100, a flee ratio of 50 and an attack ratio of 20, health 30 lies between the
// two and the boar flees. At 20 the attack ratio is reached, edge included, and it runs; at 60 it
// is above both and runs too.
INSTANTIATE_TEST_SUITE_P(Health, AlarmTest,
                         ::testing::Values(AlarmCase{30, AnimalState::flee}, AlarmCase{20, AnimalState::run},
                                           AlarmCase{60, AnimalState::run}));

TEST_F(GeometricAnimalTest, ChargeStrikeAndTheMessagesToTheBattle) {
  auto* wolf = Place<GroundAniBase>("EnemyPrefab/My/GroundAnimal/Wolf_fixed");
  const MyEnemyData& row = Row("Wolf");
  wolf->SetEnemyData(row.money, row.fleeRatio, row.attackRatio, row.maxHp, row.id, false, 1);
  wolf->SetPosData(20, 60, Vector3(0, 0, -40), 0, 30, 8, 4);
  int struck = 0;
  // The callback counts the strikes. It holds struck by reference, so it is valid just while this
  // test runs.
  wolf->Init(Vector3(0, 0, -10), [&] { ++struck; });
  Advance(1.0);
  wolf->EnemyRunAttack();
  ASSERT_EQ(wolf->CurrentState(), AnimalState::runtoattack);
  // The flag marks that this wolf has been counted in attackinganimal. The two must change
  // together, or the count would drift.
  EXPECT_TRUE(wolf->holdrunmessage);
  EXPECT_EQ(game->attackinganimal, 1);
  // A second charge order sends no second message.
  wolf->ChangeState(AnimalState::runtoattack);
  EXPECT_EQ(game->attackinganimal, 1);
  // The loop ends at the first strike, or after 15 seconds if the wolf never arrives.
  for (int frame = 0; frame < 60 * 15 && struck == 0; ++frame) Step();
  EXPECT_EQ(wolf->CurrentState(), AnimalState::attacking);
  EXPECT_EQ(struck, 1);
  // The strike takes the charge back: the flag is cleared and the count returns to 0.
  EXPECT_FALSE(wolf->holdrunmessage);
  EXPECT_EQ(game->attackinganimal, 0);
  // Locked: nothing changes it now.
  EXPECT_FALSE(wolf->ChangeState(AnimalState::wander));
  for (auto* c : wolf->gameObject()->GetComponentsInChildren<engine::Collider>(true)) EXPECT_FALSE(c->enabled());
}

TEST_F(GeometricAnimalTest, DeathPaysTheTableMoneyHalvedWhenSmall) {
  for (const bool small : {false, true}) {
    auto* fox = Place<GroundAniBase>("EnemyPrefab/My/GroundAnimal/Fox_fixed");
    const MyEnemyData& row = Row("Fox");
    fox->SetEnemyData(row.money, row.fleeRatio, row.attackRatio, row.maxHp, row.id, small, 1);
    fox->SetPosData(20, 60, Vector3(0, 0, -50), 0, 30, 8, 4);
    // The first fox's body is still in the scene when the second is placed, so the two start 10
    // units apart.
    fox->Init(Vector3(small ? 5.0f : -5.0f, 0, 0), {});
    Advance(1.0);
    // The score carries over from the first fox to the second, so the payment is read as a
    // difference.
    const int before = game->NowScore();
    EXPECT_EQ(fox->GetInfo(), std::string("FOX") + (small ? "  (little)\n" : "\n") + std::to_string(fox->money()));
    EXPECT_TRUE(fox->ChangeState(AnimalState::die));
    EXPECT_EQ(game->NowScore() - before, small ? row.money / 2 : row.money);
    // Dead is final, and the body stays.
    EXPECT_FALSE(fox->ChangeState(AnimalState::die));
    // The refused second death must not pay again.
    EXPECT_EQ(game->NowScore() - before, small ? row.money / 2 : row.money);
    Advance(8);
    EXPECT_TRUE(fox->gameObject() != nullptr);
    // After 8 seconds the body has sunk more than 2.5 units below its starting height of 0, yet
    // the object still exists.
    EXPECT_LT(fox->transform()->position().y, -2.5f);
  }
}

TEST_F(GeometricAnimalTest, NightVisionSwapsTheModelMaterialAndBack) {
  auto* deer = Place<GroundAniBase>("EnemyPrefab/My/GroundAnimal/Deer_fixed");
  auto* duck = Place<BirdBase>("EnemyPrefab/My/Bird/Duck");
  // Both animals go through the same interface, so one sequence of steps covers the ground
  // controller and the bird controller.
  for (INightVisionMode* animal : std::vector<INightVisionMode*>{deer, duck}) {
    ASSERT_NE(animal->body(), nullptr);
    auto* model = animal->body()->GetComponent<engine::PosedMeshRenderer>();
    ASSERT_NE(model, nullptr);
    engine::Material* normal = animal->normalmat();
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(model->sharedMaterial(), normal);
    animal->TurnToNightVisionMode();
    ASSERT_NE(animal->nightvisionmat(), nullptr);
    EXPECT_EQ(model->sharedMaterial(), animal->nightvisionmat());
    EXPECT_NE(animal->nightvisionmat(), normal);
    // Made once.
    engine::Material* night = animal->nightvisionmat();
    animal->TurnToNormalMode();
    EXPECT_EQ(model->sharedMaterial(), normal);
    animal->TurnToNightVisionMode();
    EXPECT_EQ(model->sharedMaterial(), night);
  }
}

TEST_F(GeometricAnimalTest, BirdFliesItsPolylineAndCarriesLeftoverTime) {
  auto* eagle = Place<BirdBase>("EnemyPrefab/My/Bird/Eagle");
  eagle->SetBirdEnemyData(10, 30, 0, 100, 9);
  eagle->SetBird(30, 60, Vector3(0, 0, 0), 20, 30, 10, 20, 0);
  // The first leg after Init is straight: one unit at 200 points per unit.
  ASSERT_EQ(eagle->ToMovePoints.size(), 200u);
  EXPECT_FALSE(eagle->bloodUI->isShown());
  const Vector3 start = eagle->transform()->position();
  EXPECT_FLOAT_EQ(start.y, 20);
  // At speed 10 one frame of 1/60 s covers a sixth of a unit: 33 points.
  eagle->SetCurrentflyspeed(10);
  Step();
  EXPECT_EQ(eagle->ToMovePoints.size(), 200u - 33u);
  // The frame covers 0.16667 units and 33 points use 0.165 of them. The remaining 0.00167 units at
  // speed 10 are about 0.00017 s, kept for the next frame.
  EXPECT_NEAR(eagle->timetolastmove, (10.0f / 60.0f - 33.0f / 200.0f) / 10.0f, 1e-5f);
  // Slowly, a frame covers less than a point and moves nothing: its time carries over.
  eagle->SetCurrentflyspeed(0.1f);
  // Clearing the leftover makes the count below start from zero.
  eagle->timetolastmove = 0;
  Step();
  EXPECT_EQ(eagle->ToMovePoints.size(), 200u - 33u);
  // Points are 0.005 units apart and a frame at speed 0.1 covers 0.00167, so the third slow frame
  // completes one point.
  Step(2);
  EXPECT_EQ(eagle->ToMovePoints.size(), 200u - 34u);
  // Later legs are curves that end at their targets, all at the bird's height.
  eagle->SetCurrentflyspeed(40);
  // Speed 40 for 3 seconds is about 120 units, far beyond the rest of the one-unit first leg, so
  // the points now belong to a later leg.
  Advance(3);
  for (const Vector3& p : eagle->ToMovePoints) EXPECT_FLOAT_EQ(p.y, 20);
  EXPECT_EQ(eagle->beforeVector.size(), 2u);
}

TEST_F(GeometricAnimalTest, ABadlyHitBirdTakesToTheFleeRing) {
  for (const int left : {30, 31}) {
    auto* goose = Place<BirdBase>("EnemyPrefab/My/Bird/Goose");
    goose->SetBirdEnemyData(10, 30, 0, 100, 4);
    goose->SetBird(30, 60, Vector3(0, 0, 0), 20, 30, 10, 20, 0);
    goose->Attacked(100 - left);
    // Compares two truth values: the ring moves out to 200 exactly when health is at or below the
    // flee ratio of 30, so 31 must leave it alone.
    EXPECT_EQ(goose->minLength == 200, left == 30) << left;
    // The flee speed and the health bar follow from a wound of either size, not from the ring.
    EXPECT_FLOAT_EQ(goose->currentflyspeed(), goose->fleeSpeed);
    EXPECT_TRUE(goose->bloodUI->isShown());
  }
}

TEST_F(GeometricAnimalTest, AKilledBirdFallsToTheGroundOncePaid) {
  auto* falcon = Place<BirdBase>("EnemyPrefab/My/Bird/Falcon");
  falcon->SetBirdEnemyData(10, 30, 0, 40, 6);
  falcon->SetBird(30, 60, Vector3(0, 0, 0), 25, 30, 10, 20, 0);
  Step();
  const int before = game->NowScore();
  // 100 damage against 40 health: the overshoot is one kill like another.
  falcon->Attacked(100);
  EXPECT_EQ(falcon->state(), AnimalState::die);
  EXPECT_FALSE(falcon->moveOnPoints);
  falcon->Attacked(100);  // a falling bird takes no more
  EXPECT_EQ(game->NowScore() - before, Row("Falcon").money);
  // From height 25 at a fall speed of 2.5 the ground is reached after 10 seconds; the extra half
  // second shows that the bird stays there.
  Advance(25.0 / 2.5 + 0.5);
  EXPECT_NEAR(falcon->transform()->position().y, 0, 0.05f);
  EXPECT_FALSE(falcon->bloodUI->isShown());
}

}  // namespace
