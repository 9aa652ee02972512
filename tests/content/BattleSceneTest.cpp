/*
 * Loads the listed battle scenes through the engine and checks that what stands in them agrees
 * with the biome data and with what the wave manager needs. SetUp registers the scenes, builds the
 * biome, loads the scene and takes the WaveManager instance; the tests then reach objects through
 * its references or by name, and step frames where behaviour over time matters. Expected heights
 * come from a GroundShape built on the same biome, while spawn points are probed with rays and
 * navigation queries. A separate test loads one scene in the background.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <string>

#include "battle/WaveManager.h"
#include "content/scenes/BattleScene.h"
#include "content/scenes/Landscapes.h"
#include "content/scenes/PlaneModel.h"
#include "content/scenes/SceneKit.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "support/SceneTest.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Pairs the name a scene is registered under with the function that builds its biome, so a test
// can hold the loaded scene against its own source data.
struct SceneCase {
  const char* name;
  content::Biome (*biome)();
};

const SceneCase kFlightScenes[] = {
    {"场景1", content::MeadowBiome},       {"场景2", content::AutumnForestBiome}, {"场景3", content::DesertCanyonBiome},
    {"场景4", content::SnowfieldBiome},    {"场景5", content::SavannaBiome},      {"场景6", content::PineTundraBiome},
};
const SceneCase kGroundScenes[] = {
    {"场景100", content::SteppeGroundBiome},
    {"场景101", content::BadlandsGroundBiome},
};

// Scene-wide fixture. The assertions in SetUp are fatal and GoogleTest skips the body after a
// fatal failure there, so the tests use wave_ without checking it again.
class BattleSceneTest : public SceneTest, public ::testing::WithParamInterface<SceneCase> {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // Registration has to come before LoadSceneNow, which looks the scene up by name.
    content::RegisterBattleScenes();
    biome_ = GetParam().biome();
    ASSERT_TRUE(engine().LoadSceneNow(GetParam().name));
    wave_ = WaveManager::instance();
    ASSERT_NE(wave_, nullptr);
  }

  // The expected data, built separately from the loaded scene. Tests pass it to GroundShape to
  // learn how high the ground should be at a point.
  content::Biome biome_;
  // Borrowed from the WaveManager singleton and fetched anew in each SetUp, because each test
  // loads its own scene.
  WaveManager* wave_ = nullptr;
};

TEST_P(BattleSceneTest, WaveManagerReferencesTheSceneObjects) {
  EXPECT_EQ(biome_.sceneName, GetParam().name);
  ASSERT_NE(wave_->EnemyBody.Get(), nullptr);
  EXPECT_EQ(wave_->EnemyBody->gameObject()->name(), "EnemyBody");
  // Hidden at creation, and no collider that the downward spawn rays could hit.
  EXPECT_FALSE(wave_->EnemyBody->GetComponent<engine::MeshRenderer>()->enabled());
  // The spawn area is only a position and a scale to the tests below; a collider on it would be
  // met by rays cast down from inside it before they reach the ground.
  EXPECT_EQ(wave_->EnemyBody->GetComponent<engine::Collider>(), nullptr);
  ASSERT_NE(wave_->JiChangCamera.Get(), nullptr);
  ASSERT_NE(wave_->Player.Get(), nullptr);
  EXPECT_EQ(wave_->Player->name(), "Player");
  ASSERT_NE(wave_->PlaneModule.Get(), nullptr);
  EXPECT_NE(wave_->PlaneModule->GetComponent<engine::Animator>(), nullptr);
  ASSERT_NE(wave_->PlaneModuleCamer.Get(), nullptr);
  EXPECT_EQ(wave_->PlaneModuleCamer->name(), "PlaneModuleCamer");
  ASSERT_NE(wave_->planeaudio.Get(), nullptr);
  EXPECT_NE(wave_->planeaudio->clip.Get(), nullptr);
  EXPECT_TRUE(wave_->planeaudio->loop);
  ASSERT_NE(wave_->mainLight.Get(), nullptr);
  EXPECT_EQ(wave_->mainLight->gameObject()->name(), "mainLight");
  EXPECT_FALSE(wave_->LightColor.empty());
  for (const auto& effect : {wave_->rain, wave_->snow, wave_->sand}) {
    ASSERT_NE(effect.Get(), nullptr);
    EXPECT_FALSE(effect->gameObject()->activeSelf());  // the level picks its weather
  }
  EXPECT_EQ(wave_->rain->gameObject()->name(), "rain");
  EXPECT_EQ(wave_->snow->gameObject()->name(), "snow");
  EXPECT_EQ(wave_->sand->gameObject()->name(), "sand");
  // The cries in their class order: 3 + 4 + 7 + 1.
  ASSERT_EQ(wave_->audiolist.size(), 15u);
  for (const auto& clip : wave_->audiolist) EXPECT_NE(clip.Get(), nullptr);
  EXPECT_EQ(wave_->lights.size(), 2u);
  EXPECT_GT(wave_->showplanetime, 0.0f);

  GameObject* rig = GameObject::Find("SceneCamera");
  ASSERT_NE(rig, nullptr);
  EXPECT_TRUE(rig->CompareTag("MainCamera"));
  EXPECT_NE(rig->GetComponent<engine::Camera>(), nullptr);
  // The wave manager's view rig and the engine's main camera must both be this one object, or
  // moving the rig would not move the picture.
  EXPECT_EQ(wave_->viewRig.Get(), rig->transform());
  EXPECT_EQ(engine::Camera::main(), rig->GetComponent<engine::Camera>());
  // The weapon is created under the rig, and the departure and the bullet camera take the rig's
  // first child for it: nothing else may hang there.
  EXPECT_EQ(rig->transform()->childCount(), 0);
}

TEST_P(BattleSceneTest, WeatherFollowsTheViewLevel) {
  GameObject* rig = GameObject::Find("SceneCamera");
  GameObject* weather = GameObject::Find("Weather");
  ASSERT_NE(weather, nullptr);
  EXPECT_EQ(wave_->rain->transform()->parent(), weather->transform());
  Step(2);  // the wave manager's start puts the rig at the player
  rig->transform()->SetPosition({12.0f, 55.0f, 300.0f});
  // Pitch and roll are set to clearly non-zero values, so weather that copied the whole rotation
  // would fail the checks below instead of passing by chance.
  rig->transform()->SetRotation(engine::Quaternion::Euler(25.0f, 120.0f, 10.0f));
  Step(1);
  EXPECT_LT(Vector3::Distance(weather->transform()->position(), {12.0f, 55.0f, 300.0f}), 1e-3f);
  // Heading follows; pitch and roll do not, so rain keeps falling straight down.
  const Vector3 e = weather->transform()->eulerAngles();
  EXPECT_NEAR(e.y, 120.0f, 0.05f);
  EXPECT_NEAR(std::fmod(e.x + 360.0f, 360.0f), 0.0f, 0.05f);
  EXPECT_NEAR(std::fmod(e.z + 360.0f, 360.0f), 0.0f, 0.05f);
}

TEST_P(BattleSceneTest, WeatherLeftBehindByACutIsDropped) {
  Step(2);
  wave_->rain->gameObject()->SetActive(true);
  // Gives the rain time to fill the air around the old position; without drops there the cut would
  // have nothing to leave behind.
  Step(30);
  GameObject* rig = GameObject::Find("SceneCamera");
  const Vector3 from = rig->transform()->position();
  // The cut at the end of the arrival: the view lands 300 units away in one frame.
  rig->transform()->SetPosition(from + Vector3(0.0f, -30.0f, 300.0f));
  Step(1);
  const auto& drops = wave_->rain->particles();
  // Besides showing that rain falls at the new place, this keeps the loop below from passing on an
  // empty list.
  ASSERT_FALSE(drops.empty());
  for (const engine::Particle& p : drops) {
    // The jump is about 301 units long (30 down, 300 along z), so a drop left around the old
    // position is far beyond 80, while one emitted around the new view is within it.
    EXPECT_LT(Vector3::Distance(p.position, rig->transform()->position()), 80.0f);
  }
  EXPECT_TRUE(wave_->rain->isPlaying());
}

// Shoots rays down at 200 scattered points of the spawn area. Each must meet ground, below height
// zero, on an object tagged as scenery or rock.
TEST_P(BattleSceneTest, GroundUnderTheSpawnAreaIsBelowZeroAndTagged) {
  const Vector3 c = wave_->EnemyBody->position();
  const Vector3 s = wave_->EnemyBody->localScale();
  content::Scatter rnd(7);
  for (int i = 0; i < 200; ++i) {
    // The scale is used as the full width of the area: a scale of 200 spreads x from 100 below the
    // centre to 100 above it.
    const float x = c.x + s.x * rnd.Range(-0.5f, 0.5f);
    const float z = c.z + s.z * rnd.Range(-0.5f, 0.5f);
    engine::RaycastHit hit;
    // The ray starts at height zero and looks down only, so ground that rose above zero would not
    // be found from above and the point would be reported.
    ASSERT_TRUE(engine::Physics::Raycast(engine::Ray({x, 0.0f, z}, Vector3::down()), hit, 500.0f))
        << "no ground under " << x << ", " << z;
    EXPECT_LT(hit.point.y, 0.0f);
    const GameObject* go = hit.collider->gameObject();
    EXPECT_TRUE(go->CompareTag("sceneobj") || go->CompareTag("rock")) << go->name() << " " << go->tag();
  }
}

TEST_P(BattleSceneTest, NavigationMeshCoversTheSpawnArea) {
  const Vector3 c = wave_->EnemyBody->position();
  const Vector3 s = wave_->EnemyBody->localScale();
  content::Scatter rnd(11);
  int onMesh = 0;
  const int n = 100;
  for (int i = 0; i < n; ++i) {
    const Vector3 p(c.x + s.x * rnd.Range(-0.5f, 0.5f), -1.0f, c.z + s.z * rnd.Range(-0.5f, 0.5f));
    engine::NavMeshHit hit;
    // The probe sits at height -1 and accepts mesh within 4 units, so ground a little lower or a
    // hole narrower than that still counts as covered.
    if (engine::NavMesh::SamplePosition(p, hit, 4.0f)) ++onMesh;
  }
  // Trunks and boulders carve small holes; everything else is walkable.
  EXPECT_GE(onMesh, n * 9 / 10);
}

// These two add nothing to the fixture. They exist because a parameter table is bound to a suite
// name: tests written on GroundSceneTest run on the ground scenes only, those on FlightSceneTest
// on the flight scenes only.
class GroundSceneTest : public BattleSceneTest {};
class FlightSceneTest : public BattleSceneTest {};

TEST_P(GroundSceneTest, AnimalsCanReachThePlayerAcrossOpenGround) {
  ASSERT_TRUE(biome_.layout.ground);
  const Vector3 player = wave_->Player->transform()->position();
  const Vector3 c = wave_->EnemyBody->position();
  const Vector3 s = wave_->EnemyBody->localScale();
  // The centre and two opposite points, each 0.4 of the scale away on both axes. The edge lies at
  // 0.5, so these are four fifths of the way out.
  for (const Vector3& from : {c, c + Vector3(s.x * 0.4f, 0, s.z * 0.4f), c - Vector3(s.x * 0.4f, 0, s.z * 0.4f)}) {
    engine::NavMeshPath path;
    ASSERT_TRUE(engine::NavMesh::CalculatePath(from + Vector3(0, -1.0f, 0), player, path));
    // A path can be found and still stop short, so the status is checked as well, and then that
    // the last corner lies within 3 units of the player.
    EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathComplete);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_LT(Vector3::Distance(path.corners.back(), player), 3.0f);
  }
}

TEST_P(BattleSceneTest, PlaneWaitsOnItsWheels) {
  engine::Transform* body = wave_->PlaneModule->transform()->Find("Body");
  ASSERT_NE(body, nullptr);
  // The lowest point of the body's world bounds stands for the bottom of the wheels.
  const engine::Bounds b = body->GetComponent<engine::MeshRenderer>()->bounds();
  const content::GroundShape ground(biome_);
  const Vector3 at = wave_->PlaneModule->transform()->position();
  // Level ground under the whole aircraft: every wheel touches, none floats or sinks.
  for (const Vector3& d : {Vector3(0, 0, 0), Vector3(-7, 0, 0), Vector3(7, 0, 0), Vector3(0, 0, -6), Vector3(0, 0, 4)}) {
    EXPECT_NEAR(b.min().y, ground.SurfaceHeight(at.x + d.x, at.z + d.z), 0.35f) << d.x << ", " << d.z;
  }
}

TEST_P(GroundSceneTest, PlaneWaitsBesideThePlayer) {
  const Vector3 at = wave_->PlaneModule->transform()->position();
  // Close enough that the landing ends beside the player, far enough not to stand in its view.
  const float d = Vector3::Distance(at, wave_->Player->transform()->position());
  EXPECT_GT(d, 8.0f);
  EXPECT_LT(d, 30.0f);
}

// The landing, and the arrivals along the carried line, never go through the ground.
TEST_P(GroundSceneTest, LandingClearsTheGround) {
  auto* pose = wave_->PlaneModule->GetComponent<content::PlanePose>();
  ASSERT_NE(pose, nullptr);
  const content::GroundShape ground(biome_);
  const Vector3 root = wave_->PlaneModule->transform()->position();
  for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
    // The pose is evaluated directly at each fraction of the state, so the whole landing is
    // sampled at steps of 0.01 without running the animator.
    const Vector3 p = root + pose->Evaluate(content::PlaneStates::kLand, t).offset;
    // The offset places the plane's origin and the wheels hang kPlaneWheelDepth below it, so that
    // depth is taken off before comparing. The 0.2 leaves room for touching down.
    EXPECT_GE(p.y - content::kPlaneWheelDepth, ground.SurfaceHeight(p.x, p.z) - 0.2f) << "t " << t;
  }
}

TEST_P(FlightSceneTest, ArrivalsClearTheGround) {
  auto* pose = wave_->PlaneModule->GetComponent<content::PlanePose>();
  ASSERT_NE(pose, nullptr);
  const content::GroundShape ground(biome_);
  const Vector3 start = wave_->Player->transform()->position();
  for (const char* state : {content::PlaneStates::kArrive, content::PlaneStates::kArrive2}) {
    for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
      // During an arrival the plane is also carried forward along z at the wave speed. Over the
      // whole state that is speed times showplanetime; at t = 0.5 it is half of it. The pose
      // offset comes on top.
      const Vector3 carried = start + Vector3(0.0f, 0.0f, wave_->speed * wave_->showplanetime * t);
      const Vector3 p = carried + pose->Evaluate(state, t).offset;
      EXPECT_GT(p.y, ground.SurfaceHeight(p.x, p.z) + 10.0f) << state << " t " << t;
    }
  }
}

TEST_P(FlightSceneTest, PathLastsMinutesAndStaysAboveTheGround) {
  ASSERT_FALSE(biome_.layout.ground);
  const float start = wave_->Player->transform()->position().z;
  const float end = wave_->JiChangCamera->transform()->position().z - WaveManager::kPathEndMargin;
  // Distance over speed gives the flight time, at least 140 seconds: at a speed of 10 the path
  // would have to be 1400 units long. The end is taken kPathEndMargin before the airport camera.
  EXPECT_GE((end - start) / wave_->speed, 140.0f);
  // The player is set down at a height from 40 to 99 along x = -20: the ground stays lower.
  const content::GroundShape ground(biome_);
  for (float z = start - 100.0f; z <= end + 100.0f; z += 25.0f) {
    // A limit of 35 leaves 5 units under the lowest height of 40. The samples run 100 units past
    // both ends of the path.
    EXPECT_LT(ground.SurfaceHeight(-20.0f, z), 35.0f) << "z " << z;
  }
}

TEST_P(BattleSceneTest, PlantsStandOnTheGround) {
  const content::GroundShape ground(biome_);
  GameObject* vegetation = GameObject::Find("Scenery/Vegetation");
  ASSERT_NE(vegetation, nullptr);
  const int count = vegetation->transform()->childCount();
  // A scene with hardly any plants would pass the loop below without proving much, so a minimum
  // number is asked for first.
  ASSERT_GT(count, 100);
  for (int i = 0; i < count; ++i) {
    const engine::Transform* t = vegetation->transform()->GetChild(i);
    const Vector3 p = t->position();
    const float surface = ground.SurfaceHeight(p.x, p.z);
    // Sunk a little so slopes never show a gap, never lifted off.
    EXPECT_LE(p.y, surface + 0.01f) << t->gameObject()->name() << " at " << p.x << ", " << p.z;
    EXPECT_GT(p.y, surface - 2.0f) << t->gameObject()->name() << " buried at " << p.x << ", " << p.z;
    const std::string& tag = t->gameObject()->tag();
    EXPECT_TRUE(tag == "sceneobj" || tag == "rock") << tag;
  }
}

// Stage select loads the next scene in the background: its navigation mesh is built there, not
// in the frame that activates the scene.
class BattleSceneAsyncTest : public SceneTest {};

TEST_F(BattleSceneAsyncTest, BackgroundLoadBuildsTheNavigationMeshOffTheFrame) {
  content::RegisterBattleScenes();
  // A mesh already in the cache from an earlier test in this process could be reused, and then
  // nothing would be built in the background to observe.
  engine::NavMeshCache::Global().Clear();
  engine::AsyncOperation* op = engine::SceneManager::LoadSceneAsync("场景100");
  ASSERT_NE(op, nullptr);
  op->allowSceneActivation = true;
  // The worker runs in real time; frames pass meanwhile, as behind the menu.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!op->isDone() && std::chrono::steady_clock::now() < until) {
    Step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(op->isDone());
  // The log is the evidence here: the load would succeed either way, only slower on screen if the
  // frame had to build the mesh itself.
  EXPECT_FALSE(Logged("on the main thread")) << "the mesh was built while the frame waited";
  ASSERT_NE(WaveManager::instance(), nullptr);
  engine::NavMeshHit hit;
  EXPECT_TRUE(engine::NavMesh::SamplePosition(WaveManager::instance()->EnemyBody->position() + Vector3(0, -1, 0),
                                              hit, 4.0f));
}

// Test names in GoogleTest may hold only ASCII letters, digits and underscores, so the Chinese
// prefix is skipped by advancing the pointer by its length in bytes: "场景100" becomes "Scene100".
// Every name in the tables must start with that prefix, or the pointer would land in the wrong
// place.
std::string SceneNumber(const ::testing::TestParamInfo<SceneCase>& info) {
  return std::string("Scene") + (info.param.name + std::string("场景").size());
}

// BattleSceneTest is bound to both tables, so its tests run on all eight scenes. The derived
// suites need their own lines, as they do not inherit these.
INSTANTIATE_TEST_SUITE_P(Flight, BattleSceneTest, ::testing::ValuesIn(kFlightScenes), SceneNumber);
INSTANTIATE_TEST_SUITE_P(Ground, BattleSceneTest, ::testing::ValuesIn(kGroundScenes), SceneNumber);
INSTANTIATE_TEST_SUITE_P(Flight, FlightSceneTest, ::testing::ValuesIn(kFlightScenes), SceneNumber);
INSTANTIATE_TEST_SUITE_P(Ground, GroundSceneTest, ::testing::ValuesIn(kGroundScenes), SceneNumber);

}  // namespace
