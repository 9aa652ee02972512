/*
 * Fires the pistol and the sniper rifle at animals, a prop, the ground and the sky, and checks the
 * damage, the alarm, the slowed clock and the bullet's return to the pool. A test brings up a
 * weapon, places its target, aims, shoots and then steps frames until the flight is over. The time
 * scale is the state they share: a sniper hit drops it to 0.01, and every way a flight can end has
 * to bring it back to 1. The stub animal and prop count the calls they get, so double or absent
 * reactions show up as numbers.
 */
#include <string>
#include <vector>

#include "WeaponFixture.h"
#include "animals/GroundAniBase2.h"
#include "animals/IEnemyFlee.h"
#include "animals/IEnemyInfo.h"
#include "animals/IEnemyRunAttack.h"
#include "battle/PropBase.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"

using engine::Vector3;

namespace {

// An animal as the alarm sees it: its facts and its two reactions, counted.
class ListedAnimal final : public engine::MonoBehaviour, public IEnemyInfo, public IEnemyRunAttack, public IEnemyFlee {
 public:
  [[nodiscard]] int id() const override { return 0; }
  [[nodiscard]] std::string chineseName() const override { return {}; }
  [[nodiscard]] std::string englishName() const override { return {}; }
  [[nodiscard]] int currentHP() const override { return 1; }
  [[nodiscard]] int maxHP() const override { return 1; }
  [[nodiscard]] int fleeRatio() const override { return 0; }
  [[nodiscard]] int attackRatio() const override { return ratio; }
  [[nodiscard]] int score() const override { return 0; }
  [[nodiscard]] int money() const override { return 0; }
  [[nodiscard]] std::string describe() const override { return {}; }
  [[nodiscard]] bool isbird() const override { return false; }
  [[nodiscard]] std::string prefabName() const override { return {}; }
  [[nodiscard]] AnimalState state() const override { return now; }
  void EnemyRunAttack() override { ++charges; }
  void EnemyFlee() override { ++flees; }
  // The two facts that the alarm test varies from animal to animal; the other getters return
  // constants.
  int ratio = 0;
  AnimalState now = AnimalState::wander;
  int charges = 0;
  int flees = 0;
};

// A prop that counts its hits.
class CountingProp final : public PropBase {
 public:
  void Behit() override { ++hits; }
  int hits = 0;
};


TEST_F(WeaponTest, ASniperHeadShotRunsInBulletTimeDealsDoubleAndRestoresTheClock) {
  WeaponScript* w = BringUp(1);  // SR02, power 45
  auto* moose = Spawn<GroundAniBase2>("Moose", Vector3(0, 0, 0));
  Step();
  const float before = moose->hp;
  Aim(Head(moose)->bounds().center);
  Step();
  // Makes sure the aim really rests on the head, so that a wrong damage figure below cannot come
  // from a body hit.
  ASSERT_EQ(w->HitCollider(), Head(moose));
  ShootAt(Head(moose));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.01f);
  EXPECT_FALSE(w->gunCamera->enabled()) << "the slow camera shows the flight";
  // ~60 units at a twentieth of a millisecond per unit, at a hundredth of the speed: ~0.3 s.
  for (int i = 0; i < 120 && engine::Time::timeScale() < 1.0f; ++i) Step();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  // Power 45 doubled is 90. Applying it twice, as the pistol does, would give 180.
  EXPECT_FLOAT_EQ(before - moose->hp, 90.0f) << "head shots count twice, applied once";
  EXPECT_TRUE(w->gunCamera->enabled());
  EXPECT_EQ(LiveBullets(), 0);
}

TEST_F(WeaponTest, ASniperBulletWhoseTargetIsGoneEndsBulletTimeWhenItsFlightEnds) {
  BringUp(1);
  auto* moose = Spawn<GroundAniBase2>("Moose", Vector3(0, 0, 0));
  Step();
  Aim(Body(moose)->bounds().center);
  Step();
  ShootAt(Body(moose));
  ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0.01f);
  // With the target gone nothing is left to hit, so the clock must be restored by the end of the
  // flight itself.
  engine::Object::Destroy(moose->gameObject());
  // Without the mend the self-hide wait (4 s of game time) would hold 0.01 for 400 s.
  int frames = 0;
  while (engine::Time::timeScale() < 1.0f && frames < 120) {
    Step();
    ++frames;
  }
  // The cap of 120 keeps the loop from hanging if the clock stays slow, and this bound then fails.
  EXPECT_LT(frames, 60);
  EXPECT_EQ(LiveBullets(), 0);
}

TEST_F(WeaponTest, APistolBodyHitAppliesItsDamageTwice) {
  BringUp(0);  // SR01: a pistol, power 30
  auto* moose = Spawn<GroundAniBase2>("Moose", Vector3(0, 0, 0));
  Step();
  const float before = moose->hp;
  Aim(Body(moose)->bounds().center);
  Step();
  ShootAt(Body(moose));
  Step(3);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  // Power 30, applied twice, is 60; a body hit has no head bonus.
  EXPECT_FLOAT_EQ(before - moose->hp, 60.0f);
}

TEST_F(WeaponTest, AHitAlarmsTheListedAnimalsWithinTheWeaponsInfluenceLength) {
  BringUp(0);  // influence length 40
  auto* hit = Spawn<GroundAniBase2>("Moose", Vector3(0, 0, 0));
  hit->transform()->SetParent(wave->transform(), true);
  Step();
  // All four animals differ in one deciding fact. With a reach of 40, the first three stand 20
  // away and the last 80. A ratio of 50 charges while 49 flees, which pins the boundary, and the
  // dead one is near enough but its state keeps it out.
  struct Case {
    const char* name;
    float x;
    int ratio;
    AnimalState state;
    int charges, flees;
  };
  // The alarm measures from the hit animal.
  // A pistol applies its hit twice, so each reaction comes twice.
  const Case cases[] = {{"charger at 50", 20, 50, AnimalState::wander, 2, 0},
                        {"timid", -20, 49, AnimalState::wander, 0, 2},
                        {"dead", 0, 90, AnimalState::die, 0, 0},
                        {"too far", 80, 90, AnimalState::wander, 0, 0}};
  std::vector<ListedAnimal*> listed;
  for (const Case& c : cases) {
    engine::GameObject* go = engine::GameObject::Create(c.name, wave->transform());
    // An x of 0 would put the dead animal inside the one being shot, so it is moved 20 along z,
    // still within reach.
    go->transform()->SetPosition(c.x == 0 ? Vector3(0, 0, 20) : Vector3(c.x, 0, 0));
    auto* a = go->AddComponent<ListedAnimal>();
    a->ratio = c.ratio;
    a->now = c.state;
    listed.push_back(a);
  }
  Step();
  ShootAt(Body(hit));
  Step(2);
  for (size_t i = 0; i < listed.size(); ++i) {
    EXPECT_EQ(listed[i]->charges, cases[i].charges) << cases[i].name;
    EXPECT_EQ(listed[i]->flees, cases[i].flees) << cases[i].name;
  }
}

TEST_F(WeaponTest, ShootingAPropHitsItAndEndsOnTheGroundOtherwise) {
  WeaponScript* w = BringUp(0);
  engine::GameObject* target = engine::GameObject::Create("board");
  target->SetTag("Prop");
  target->transform()->SetPosition(Vector3(0, 3, 0));
  target->AddComponent<engine::BoxCollider>()->size = Vector3(2, 2, 0.5f);
  auto* prop = target->AddComponent<CountingProp>();
  Step();
  ShootAt(target->GetComponent<engine::Collider>());
  EXPECT_EQ(w->HitCollider(), target->GetComponent<engine::Collider>());
  Step(2);
  // A lower bound, because this weapon applies its hit to an animal twice and the test leaves open
  // how often a prop is told.
  EXPECT_GE(prop->hits, 1);

  // The ground is scenery: the bullet ends at once.
  target->SetActive(false);
  engine::GameObject::Find("ground")->SetTag("sceneobj");
  // Pressed and released by hand, so that the collider under the aim can be checked while the
  // finger is still down; the shot leaves on release.
  Aim(Vector3(0, 0, -30));
  Press();
  Advance(0.5);
  ASSERT_NE(w->HitCollider(), nullptr);
  Release();
  Step();
  EXPECT_EQ(LiveBullets(), 0);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(WeaponTest, AMissHidesItselfAfterDestroyAfterSeconds) {
  BringUp(1);
  Aim(Sky());
  Shoot();
  // Without a hit there is no bullet time, even for the sniper rifle, so the hide timer runs at
  // normal speed.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(LiveBullets(), 1);
  Advance(1.1);
  EXPECT_EQ(LiveBullets(), 0);
}

TEST_F(WeaponTest, CloseStopsABulletInBulletTime) {
  BringUp(1);
  auto* moose = Spawn<GroundAniBase2>("Moose", Vector3(0, 0, 0));
  Step();
  Aim(Body(moose)->bounds().center);
  Step();
  ShootAt(Body(moose));
  ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0.01f);
  engine::Transform* pool = game->transform()->Find("BulletPool");
  // GetChild(0) below relies on the bullet in flight being there.
  ASSERT_GT(pool->childCount(), 0);
  const float before = moose->hp;
  // The clock is back at once, without a frame in between.
  pool->GetChild(0)->gameObject()->GetComponent<BulletScript>()->Close();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  // Plenty of time for a stray hit: at full speed, 60 units at 0.05 ms each take 3 ms, and 30
  // frames are about half a second.
  Step(30);
  EXPECT_FLOAT_EQ(moose->hp, before) << "a closed bullet's flight never lands";
}

}  // namespace
