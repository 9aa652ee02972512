/*
 * Tests of WaveManager in a small built scene: what each level type spawns, weather and light, the
 * flight or landing with its countdown, the departure, enemy lists and rendering switches. Apart
 * from the format test, each test calls Load, which creates the game manager, a fake display and
 * the scene and runs one frame; the checks then read the manager's public fields. Tests of play go
 * on with PlayThroughArrival and move the clock with Advance. The level type, tables, prefabs,
 * random state and fog are reached through static calls or members, so a value set by one test can
 * outlast it.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "animals/AnmBase.h"
#include "animals/GroundAniBase2.h"
#include "animals/GroundAniBirdBase.h"
#include "animals/MyBloodUI.h"
#include "engine/audio/AudioSource.h"
#include "animals/IEnemyInfo.h"
#include "battle/GameManager.h"
#include "battle/PropBase.h"
#include "battle/WaveManager.h"
#include "data/MyData.h"
#include "engine/random/Random.h"
#include "engine/render/RenderSettings.h"
#include "BattleFixture.h"

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// Stand-ins for the templates' own controllers, found by class name as the real ones are.
namespace template_doubles {

// Carries the references a ground template's controller holds. The hand-over test fills bloodUI,
// footStepAudio and randomRoar and leaves otherAudio and deathSound empty.
class GroundAniBase final : public engine::MonoBehaviour {
 public:
  void Reflect(engine::Reflector& r) override {
    engine::MonoBehaviour::Reflect(r);
    r.Field("footStepAudio", footStepAudio);
    r.Field("otherAudio", otherAudio);
    r.Field("randomRoar", randomRoar);
    r.Field("deathSound", deathSound);
    r.Field("bloodUI", bloodUI);
  }
  engine::Handle<engine::AudioSource> footStepAudio;
  engine::Handle<engine::AudioSource> otherAudio;
  engine::Handle<engine::AudioClip> randomRoar;
  engine::Handle<engine::AudioClip> deathSound;
  engine::Handle<MyBloodUI> bloodUI;
};

class BirdBase final : public engine::MonoBehaviour {
 public:
  void Reflect(engine::Reflector& r) override {
    engine::MonoBehaviour::Reflect(r);
    r.Field("bloodUI", bloodUI);
  }
  engine::Handle<MyBloodUI> bloodUI;
};

}  // namespace template_doubles

namespace {

class WaveManagerTest : public BattleTest {
 protected:
  // A scene of `type` at `level`, after its Start.
  WaveManager* Load(LevelType type, int level, float pathLength = 2000.0f) {
    // The type, the game manager and the display are all in place before Step runs the scene's
    // first frame, because that frame already spawns by type and level.
    GameManager::SetLeveltype(type);
    gm = MakeGameManager(level);
    display = GameObject::Create("display")->AddComponent<FakeDisplay>();
    WaveManager* w = MakeScene(pathLength);
    Step();
    return w;
  }

  // Play: the battle state and the arrival, run to its end.
  void PlayThroughArrival(WaveManager* w) {
    gm->gameState = GameState::Battle;
    w->OnStart();
    // The extra 0.1 s carries the clock past the end of the arrival, so a rounding difference in
    // the summed frames cannot leave it unfinished.
    Advance(w->showplanetime + 0.1);
  }

  [[nodiscard]] static int Count(const std::vector<engine::Handle<PropBase>>& props, PropType type) {
    int n = 0;
    // The conditional binds last, so this reads (p && type matches) ? 1 : 0, and an empty handle
    // counts as zero without being dereferenced.
    for (const auto& p : props) n += p && p->type == type ? 1 : 0;
    return n;
  }

  // Both stay null until Load has run, and each further Load replaces them.
  GameManager* gm = nullptr;
  FakeDisplay* display = nullptr;
};

// One row of the spawn table: a level type, the counts expected from it, and the factor that turns
// an animal's money into its share of the goal.
struct SpawnCase {
  LevelType type;
  int animals;
  int targets;
  int boxes;
  float moneybili;
};

// WithParamInterface is used instead of TestWithParam because the fixture already derives from a
// gtest Test, and TestWithParam would add a second one.
class SpawnByLevelTypeTest : public WaveManagerTest, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(SpawnByLevelTypeTest, SpawnsWhatTheLevelTypeAsks) {
  const SpawnCase& c = GetParam();
  WaveManager* w = Load(c.type, 12);
  EXPECT_EQ(w->AnmBaseList.size(), static_cast<size_t>(c.animals));
  EXPECT_EQ(Count(w->PropList, PropType::target), c.targets);
  EXPECT_EQ(Count(w->PropList, PropType::BulletBox), c.boxes);
  EXPECT_FLOAT_EQ(w->moneybili, c.moneybili);
  EXPECT_EQ(w->TaskMaxNumber, 3);
  // The goal money is the sum over the spawned animals, each share truncated.
  int expected = 0;
  for (const auto& a : w->AnmBaseList) {
    // A fatal check, as the next statements dereference the handle.
    ASSERT_TRUE(a);
    // The cast has to stay inside the loop. Two animals worth 50 at a factor of 0.03 give 1.5
    // each, truncated to 1 and 1, so 2; truncating the total instead would give 3.
    expected += static_cast<int>(c.moneybili * static_cast<float>(a->data.money));
    // Animals are at the top level of the scene, not under the wave manager.
    EXPECT_EQ(a->transform()->parent(), nullptr);
  }
  EXPECT_EQ(w->sumAttack, expected);
  // Target and special levels spawn no animals, so their sum is rightly 0. For the others this
  // rules out a match of two zeros.
  if (c.animals > 0) {
    EXPECT_GT(w->sumAttack, 0);
  }
  EXPECT_TRUE(Logged("当前关卡 : 12"));
}

INSTANTIATE_TEST_SUITE_P(Types, SpawnByLevelTypeTest,
                         ::testing::Values(SpawnCase{LevelType::plain, 40, 0, 3, 0.03f},
                                           SpawnCase{LevelType::ground, 8, 0, 0, 0.2f},
                                           SpawnCase{LevelType::target, 0, 100, 3, 0.03f},
                                           SpawnCase{LevelType::special, 0, 0, 3, 0.03f}));

// Ground animals must lie in x -100 to 100 and z 400 to 600, at height -2, with a scale of five
// times their size. Birds are held to a height from 30 up to 60 and a scale from 1 to 4.
TEST_F(WaveManagerTest, SpawnedAnimalsStandOnTheGroundInsideTheBoxWithTheirControllers) {
  WaveManager* w = Load(LevelType::plain, 20);
  for (const auto& a : w->AnmBaseList) {
    const Vector3 p = a->transform()->position();
    const float s = a->transform()->localScale().x;
    if (a->data.bird) {
      // Birds are already on their way; only their height is the spawner's.
      EXPECT_GE(p.y, 30.0f);
      EXPECT_LT(p.y, 60.0f);
      EXPECT_TRUE(s >= 1 && s <= 4);
    } else {
      EXPECT_TRUE(p.x >= -100 && p.x <= 100 && p.z >= 400 && p.z <= 600) << p.x << " " << p.z;
      EXPECT_NEAR(p.y, -2.0f, 1e-3);  // on the ground
      EXPECT_NEAR(s, a->size * 5, 1e-4);
    }
    EXPECT_NE(a->gameObject()->GetComponent<IEnemyInfo>(), nullptr);
  }
}

// Registers, for every row of the animal table, a template that carries a controller double, then
// spawns a plain level. Each animal must end up with the references of that double on its own new
// controller, and with the double itself removed.
TEST_F(WaveManagerTest, TheTemplatesControllerHandsItsHealthBarAndSoundsOverAndGoes) {
  engine::PcmData pcm;
  pcm.samples.assign(10, 0);
  // clips_ owns the clip; the factories and controllers below refer to it only through the raw
  // pointer roar.
  clips_.push_back(std::make_unique<engine::AudioClip>("roar", pcm));
  engine::AudioClip* roar = clips_.back().get();
  for (const MyEnemyData& row : MyData::myenemydatas()) {
    const std::string path = row.bird ? std::string(WaveManager::kBirdFolder) + row.name
                                      : std::string(WaveManager::kGroundFolder) + row.name + "_fixed";
    // bird and name are captured by value because the factory runs later, at spawning, when the
    // loop variable row is out of scope.
    engine::Resources::RegisterPrefab(path, [bird = row.bird, name = row.name, roar] {
      auto root = GameObject::CreateTemplate(name);
      auto* bar = GameObject::Create("bar", root->transform())->AddComponent<MyBloodUI>();
      if (bird) {
        root->AddComponent<template_doubles::BirdBase>()->bloodUI = bar;
      } else {
        auto* own = root->AddComponent<template_doubles::GroundAniBase>();
        own->bloodUI = bar;
        own->footStepAudio = root->AddComponent<engine::AudioSource>();
        own->randomRoar = roar;
      }
      return root;
    });
  }
  WaveManager* w = Load(LevelType::plain, 25);
  Step();
  int ground = 0;
  for (const auto& a : w->AnmBaseList) {
    GameObject* go = a->gameObject();
    ASSERT_NE(a->bloodUI.Get(), nullptr) << a->data.name;
    // A handle copied unchanged from the template would point to a bar with another parent, so the
    // parent shows that the reference was carried over to the copy.
    EXPECT_EQ(a->bloodUI->transform()->parent(), go->transform());  // the copy's own bar
    EXPECT_EQ(go->GetComponent<template_doubles::GroundAniBase>(), nullptr);
    EXPECT_EQ(go->GetComponent<template_doubles::BirdBase>(), nullptr);
    if (auto* g = go->GetComponent<GroundAniBase2>()) {
      ++ground;
      EXPECT_EQ(g->footStepAudio.Get(), go->GetComponent<engine::AudioSource>());
      EXPECT_EQ(g->randomRoar.Get(), roar);
    } else {
      EXPECT_NE(go->GetComponent<GroundAniBirdBase>(), nullptr);
    }
  }
  // Without this the sound checks could pass unseen, since they run only for animals with a
  // GroundAniBase2.
  EXPECT_GT(ground, 0);
  // The factories above still hold the raw pointer roar, so the fixture's templates are registered
  // again before the test ends.
  RegisterTemplates();
}

// The far edge of the spawn box is z 600, so a position asked for with false lies at 590. With the
// ground object off there is nothing for the ray to hit, and the result is the zero vector.
TEST_F(WaveManagerTest, AMissingPositionRayPlacesAtTheOriginAndTheFarEdgeIsTenInside) {
  WaveManager* w = Load(LevelType::special, 5);
  for (int i = 0; i < 20; ++i) {
    const Vector3 p = w->GetAScenePosition(false);
    EXPECT_FLOAT_EQ(p.z, 590.0f);
    EXPECT_NEAR(p.y, -2.0f, 1e-3);
  }
  GameObject::Find("ground")->SetActive(false);
  EXPECT_EQ(w->GetAScenePosition(true), Vector3::zero());
}

TEST_F(WaveManagerTest, ALevelWithoutARowSpawnsNoAnimalButTheBoxes) {
  WaveManager* w = Load(LevelType::plain, 0);
  EXPECT_TRUE(w->AnmBaseList.empty());
  EXPECT_EQ(Count(w->PropList, PropType::BulletBox), 3);
  EXPECT_TRUE(Logged("Level 0"));
  EXPECT_FALSE(w->addnewenemy(true));
}

// Tables in which no animal is mild enough for the first levels: the draw would never end.
class NoEligibleAnimalTest : public WaveManagerTest {
 protected:
  // Writes a set of tables to a temporary folder and loads them in place of the shipped ones. The
  // swap follows the base SetUp so that these tables and their templates are the ones in force
  // when the test body starts.
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    folder_ = std::filesystem::temp_directory_path() / ("tw-battle-tables-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_ / "Datas");
    // TW_ASSETS_DIR must be set, since getenv returns null otherwise and a path cannot be built
    // from null.
    const std::filesystem::path shipped = std::filesystem::path(std::getenv("TW_ASSETS_DIR")) / "Datas";
    std::filesystem::copy_file(shipped / "WeaponData.csv", folder_ / "Datas/WeaponData.csv");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement.
    // Its only animal has ATK 9.
    std::ofstream(folder_ / "Datas/EnemyData.csv")
        << "EnemyID,ATK,Name,ChineseName,FleepRatio,AtkRatio,Hp,Bird,Des,EnglishName,Money,Big,Speed,Type\n"
        << "0,9,Bear,熊,30,60,300,0,A bear.,Bear,500,1,12,2\n";
    std::ofstream scenes(folder_ / "Datas/ScendData.csv");
    scenes << "SceneID,ATKMax,Count,AKRatio,Dir,TrophyLevel,Scene,PointIndex,ScoreBaseScale\n";
    // Levels 1 to 9 get an ATKMax of 1 and levels 10 to 30 one of 9. The bear with its 9 is
    // therefore out of reach on level 4 and within reach on level 12.
    for (int i = 1; i <= 30; ++i) scenes << i << "," << (i < 10 ? 1 : 9) << ",3,10,20,0,1,0,1\n";
    // Closes the file so that its rows are on disk before InitMyData reads them.
    scenes.close();
    WaveManagerTest::SetUp();
    MyData::Reset();
    engine::Resources::SetAssetsRoot(folder_.string());
    ASSERT_TRUE(MyData::InitMyData().ok());
    RegisterTemplates();
  }
  // Undoes the swap: the loaded tables are dropped and the assets root is pointed back before the
  // folder is deleted, so the root never names a folder that is gone.
  void TearDown() override {
    WaveManagerTest::TearDown();
    MyData::Reset();
    engine::Resources::SetAssetsRoot(std::getenv("TW_ASSETS_DIR"));
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
};

TEST_F(NoEligibleAnimalTest, LogsTheLevelSpawnsNoAnimalAndGoesOn) {
  WaveManager* w = Load(LevelType::ground, 4);
  EXPECT_TRUE(w->AnmBaseList.empty());
  EXPECT_TRUE(Logged("Level 4: no animal of the table has a danger class of at most 1"));
  EXPECT_FALSE(w->addnewenemy(true));
  // A later level with a bear in reach spawns it.
  gm->nowLevel = 12;
  EXPECT_TRUE(w->addnewenemy(true));
}

// 1 + seed % 3 runs through levels 2, 3, 1 and round again. The seed is set before Load because
// the weather is settled during the scene's first frame.
TEST_F(WaveManagerTest, WeatherNeverOnTheFirstThreeLevels) {
  for (int seed = 1; seed <= 40; ++seed) {
    engine::Random::InitState(static_cast<uint32_t>(seed));
    WaveManager* w = Load(LevelType::special, 1 + seed % 3);
    EXPECT_FALSE(w->rain->gameObject()->activeSelf());
    EXPECT_FALSE(w->snow->gameObject()->activeSelf());
    EXPECT_FALSE(w->sand->gameObject()->activeSelf());
    // Removes this pass's manager at once, so that the next Load does not start beside it.
    engine::Object::DestroyImmediate(w->gameObject());
  }
}

// Calls setrinder 600 times and checks each outcome, then the shares: clear weather in about half
// of the runs, 300 give or take 60, and sand in about a tenth, 60 give or take 30.
TEST_F(WaveManagerTest, WeatherFromLevelFourAndTheLightItLeaves) {
  WaveManager* w = Load(LevelType::special, 4);
  // The lookup compares floats exactly, which works here because 0.5 and 1 have exact binary
  // forms.
  const std::set<std::vector<float>> picked = {{1, 0.5f, 0.5f}, {0.5f, 1, 0.5f}};
  int clear = 0;
  int sandDays = 0;
  const int runs = 600;
  for (int i = 0; i < runs; ++i) {
    // setrinder changes the light it finds, so each run starts from white; otherwise the dimming
    // of earlier runs would carry into the expected values.
    w->mainLight->color = Color(1, 1, 1, 1);
    w->setrinder();
    const bool rain = w->rain->gameObject()->activeSelf();
    const bool snow = w->snow->gameObject()->activeSelf();
    const bool sand = w->sand->gameObject()->activeSelf();
    // The three flags add up as integers, so at most one kind of weather may be active.
    EXPECT_LE(rain + snow + sand, 1);
    const Color c = w->mainLight->color;
    const std::vector<float> rgb = {c.r, c.g, c.b};
    if (sand) {
      // Dimmed, never recoloured; and the dust fog.
      ++sandDays;
      EXPECT_FLOAT_EQ(c.r, 0.65f);
      EXPECT_FLOAT_EQ(c.b, 0.65f);
      EXPECT_FLOAT_EQ(engine::RenderSettings::fogEndDistance, 400);
      EXPECT_FLOAT_EQ(engine::RenderSettings::fogStartDistance, -55);
    } else if (rain) {
      EXPECT_TRUE(c.r == 0.8f || picked.count(rgb) == 1) << c.r;
    } else if (snow) {
      EXPECT_TRUE(c.r == 0.65f || picked.count(rgb) == 1) << c.r;
    } else {
      ++clear;
      EXPECT_TRUE(c.r == 1.0f || picked.count(rgb) == 1);
    }
    EXPECT_FLOAT_EQ(c.a, 1.0f);
  }
  EXPECT_NEAR(clear, runs / 2, runs / 10);
  EXPECT_NEAR(sandDays, runs / 10, runs / 20);
  // The fog values are static and a sand day changes them, so they are put back for the tests that
  // follow.
  engine::RenderSettings::ResetToDefaults();
}

TEST_F(WaveManagerTest, TargetLevelCountsDownTwentySecondsThenSucceeds) {
  WaveManager* w = Load(LevelType::target, 10);
  EXPECT_TRUE(w->AnmBaseList.empty());
  EXPECT_FALSE(w->IsTask);
  EXPECT_NEAR(w->lasttime, 20.0f - 1.0f / 60, 1e-4);  // the first flight step at start
  PlayThroughArrival(w);
  const float left = w->lasttime;
  EXPECT_LT(left, 20.0f);
  EXPECT_EQ(display->targetTime, WaveManager::FormatSecondsHundredths(left));
  // Stops half a second before zero, where success must not have run yet. The next second crosses
  // zero, and the one after that shows that success runs once and is not repeated.
  Advance(left - 0.5);
  EXPECT_EQ(display->successRuns, 0);
  Advance(1.0);
  EXPECT_EQ(display->successRuns, 1);
  EXPECT_EQ(w->gamestate, 1);
  Advance(1.0);
  EXPECT_EQ(display->successRuns, 1);
}

// Values are cut off, not rounded: 65.9 s gives 01:05 and 19.475 s gives 19:47. Minutes go on past
// 60, so 3661 s gives 61:01. The hundredths form drops whole minutes, so 61.5 s gives 01:50, and a
// negative time shows as 00:00.
TEST(WaveManagerFormatTest, TimesAreTwoDigitPairs) {
  EXPECT_EQ(WaveManager::FormatMinutesSeconds(65.9f), "01:05");
  EXPECT_EQ(WaveManager::FormatMinutesSeconds(0), "00:00");
  EXPECT_EQ(WaveManager::FormatMinutesSeconds(3600 + 61), "61:01");
  EXPECT_EQ(WaveManager::FormatSecondsHundredths(19.475f), "19:47");
  EXPECT_EQ(WaveManager::FormatSecondsHundredths(61.5f), "01:50");
  EXPECT_EQ(WaveManager::FormatSecondsHundredths(0.05f), "00:05");
  EXPECT_EQ(WaveManager::FormatSecondsHundredths(-0.2f), "00:00");
}

// The flight covers 10 units a second and stops at 300 - 100 = 200. The time left is the remaining
// way divided by 10, so at z 150 it would be 5 s.
TEST_F(WaveManagerTest, PlainLevelFliesAlongThePathAndEndsBeforeItsEnd) {
  WaveManager* w = Load(LevelType::plain, 6, 300);
  PlayThroughArrival(w);
  GameObject* player = w->Player.Get();
  EXPECT_TRUE(player->activeSelf());
  EXPECT_FLOAT_EQ(player->transform()->position().x, -20);
  const float y = player->transform()->position().y;
  EXPECT_TRUE(y >= 40 && y <= 99) << y;
  EXPECT_EQ(w->PlaneModule->transform()->parent(), player->transform());
  EXPECT_EQ(w->PlaneModule->transform()->localPosition(), Vector3(-3, 0, 0));
  EXPECT_FALSE(w->JiChangCamera->activeSelf());

  const float z0 = player->transform()->position().z;
  Advance(2.0);
  const float z1 = player->transform()->position().z;
  EXPECT_NEAR(z1 - z0, 20.0f, 0.5f);
  EXPECT_EQ(GameObject::Find("SceneCamera")->transform()->position(), player->transform()->position());
  EXPECT_EQ(display->lastTime, WaveManager::FormatMinutesSeconds(w->lasttime));
  EXPECT_NEAR(w->lasttime, (300 - 100 - z1) / 10, 0.01);
  // The path ends 100 before the marker.
  Advance((200 - z1) / 10 + 0.5);
  EXPECT_EQ(w->gamestate, 1);
  EXPECT_FLOAT_EQ(w->lasttime, 0);
  const float stopped = player->transform()->position().z;
  Advance(1.0);
  EXPECT_FLOAT_EQ(player->transform()->position().z, stopped);
}

// One second must move the player 10 units. If enabling added a second flight step beside the
// first, it would be about 20.
TEST_F(WaveManagerTest, DisablingAndEnablingKeepsOneFlightStep) {
  WaveManager* w = Load(LevelType::plain, 6);
  PlayThroughArrival(w);
  w->SetEnabled(false);
  w->SetEnabled(true);
  const float z0 = w->Player->transform()->position().z;
  Advance(1.0);
  EXPECT_NEAR(w->Player->transform()->position().z - z0, 10.0f, 0.3f);
}

// With a marker at 100 the flight ends at 100 - 100 = 0, so the single frame in Load is enough to
// finish it.
TEST_F(WaveManagerTest, APlayerWithinAHundredOfThePathEndStopsAtTheFirstStep) {
  WaveManager* w = Load(LevelType::plain, 6, 100);
  EXPECT_EQ(w->gamestate, 1);
}

// Uses the same path length of 100 that ends a plain level at once. Here the state stays 0, the
// time stays at 20 and the display gets no time text, which shows that no flight step runs.
TEST_F(WaveManagerTest, GroundLevelLandsAndNeverFlies) {
  WaveManager* w = Load(LevelType::ground, 8, 100);
  EXPECT_EQ(w->gamestate, 0);
  EXPECT_FLOAT_EQ(w->lasttime, 20);
  PlayThroughArrival(w);
  GameObject* player = w->Player.Get();
  EXPECT_TRUE(player->activeSelf());
  EXPECT_FALSE(w->PlaneModule->activeSelf());
  const Vector3 p = player->transform()->position();
  Advance(3.0);
  EXPECT_EQ(player->transform()->position(), p);
  EXPECT_EQ(w->gamestate, 0);
  EXPECT_FLOAT_EQ(w->lasttime, 20);
  EXPECT_TRUE(display->lastTime.empty());
  EXPECT_EQ(GameObject::Find("SceneCamera")->transform()->position(), p);
}

// gameend moves the game to state 2 and takes one child off the camera rig: the object in gunObj
// if there is one, otherwise the first child.
TEST_F(WaveManagerTest, DepartureFollowsThePlaneAndDropsTheWeapon) {
  WaveManager* w = Load(LevelType::plain, 6);
  PlayThroughArrival(w);
  // The rig also carries an effect before the weapon: the weapon goes, the effect stays.
  engine::Transform* rig = GameObject::Find("SceneCamera")->transform();
  GameObject* weapon = GameObject::Create("weapon", rig);
  gm->gunObj = weapon;
  w->gameend();
  // The child count is read only after another frame has run.
  Step();
  EXPECT_EQ(w->gamestate, 2);
  // Fatal, because GetChild(0) below needs the child to exist.
  ASSERT_EQ(rig->childCount(), 1);
  EXPECT_EQ(rig->GetChild(0)->gameObject()->name(), "rigChild");
  // Without a weapon the first child goes.
  w->gameend();
  Step();
  EXPECT_EQ(rig->childCount(), 0);
  EXPECT_EQ(GameObject::Find("SceneCamera")->transform()->position(), w->PlaneModuleCamer->transform()->position());
}

// Class 3 maps to clip 14 and class 9 to clip 0, while class 1 draws from clips 3 to 6. The fifty
// rounds give that draw the chance to reach each of them.
TEST_F(WaveManagerTest, CriesByClass) {
  WaveManager* w = Load(LevelType::special, 2);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(w->GetCry(3), w->audiolist[14].Get());
    EXPECT_EQ(w->GetCry(9), w->audiolist[0].Get());
    engine::AudioClip* c = w->GetCry(1);
    EXPECT_TRUE(c == w->audiolist[3].Get() || c == w->audiolist[4].Get() || c == w->audiolist[5].Get() ||
                c == w->audiolist[6].Get());
  }
  // With three clips left, index 14 is past the end, and GetCry must answer null instead of
  // reading there.
  w->audiolist.resize(3);
  EXPECT_EQ(w->GetCry(3), nullptr);
}

// The least that counts as animal information: fixed answers throughout, except for the state,
// which a test sets through current.
class InfoOnly final : public engine::MonoBehaviour, public IEnemyInfo {
 public:
  [[nodiscard]] int id() const override { return 1; }
  [[nodiscard]] std::string chineseName() const override { return ""; }
  [[nodiscard]] std::string englishName() const override { return ""; }
  [[nodiscard]] int currentHP() const override { return 0; }
  [[nodiscard]] int maxHP() const override { return 0; }
  [[nodiscard]] int fleeRatio() const override { return 0; }
  [[nodiscard]] int attackRatio() const override { return 0; }
  [[nodiscard]] int score() const override { return 0; }
  [[nodiscard]] int money() const override { return 0; }
  [[nodiscard]] std::string describe() const override { return ""; }
  [[nodiscard]] bool isbird() const override { return false; }
  [[nodiscard]] std::string prefabName() const override { return ""; }
  [[nodiscard]] AnimalState state() const override { return current; }
  AnimalState current = AnimalState::wander;
};

// The forty spawned animals stand at the top level of the scene, so neither list holds them. The
// rock has no information and the deep object is a grandchild, so both are left out; the dead one
// is missing only from the alive list.
TEST_F(WaveManagerTest, AllEnemyListsTheDirectChildrenWithAnimalInformationOnly) {
  WaveManager* w = Load(LevelType::plain, 3);
  ASSERT_EQ(w->AnmBaseList.size(), 40u);
  auto* alive = GameObject::Create("alive", w->transform())->AddComponent<InfoOnly>();
  auto* dead = GameObject::Create("dead", w->transform())->AddComponent<InfoOnly>();
  dead->current = AnimalState::die;
  GameObject::Create("rock", w->transform());
  GameObject::Create("deep", alive->transform())->AddComponent<InfoOnly>();
  EXPECT_EQ(w->GetAllEnemy(), (std::vector<engine::Transform*>{alive->transform(), dead->transform()}));
  EXPECT_EQ(w->GetAllAliveEnemy(), std::vector<engine::Transform*>{alive->transform()});
}

// NotRenderScene clears the camera's mask and switches the lights off, and DoRenderScene restores
// the mask from camcullmask. The renderer of EnemyBody must still be off after that.
TEST_F(WaveManagerTest, RenderingTogglesAndTheSavedCullingMask) {
  WaveManager* w = Load(LevelType::special, 2);
  auto* cam = GameObject::Find("SceneCamera")->GetComponent<engine::Camera>();
  EXPECT_EQ(w->camcullmask, 0x7f);
  w->NotRenderScene();
  EXPECT_EQ(cam->cullingMask, 0);
  for (const auto& l : w->lights) EXPECT_FALSE(l->enabled());
  w->DoRenderScene();
  EXPECT_EQ(cam->cullingMask, 0x7f);
  for (const auto& l : w->lights) EXPECT_TRUE(l->enabled());
  EXPECT_FALSE(w->EnemyBody->GetComponent<engine::MeshRenderer>()->enabled());
  GameObject::Find("SceneCamera")->SetActive(false);
  w->NotRenderScene();  // no camera: skipped
}

// No frame runs between the call and the check, so SetTargetNumber itself has to refresh the money
// text.
TEST_F(WaveManagerTest, TargetNumberUpdatesTheTargetMoney) {
  WaveManager* w = Load(LevelType::target, 5);
  w->SetTargetNumber(w->TargetNumber() + 1);
  EXPECT_EQ(display->head2Money, "+100");
}

}  // namespace
