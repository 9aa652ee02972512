/*
 * Builds the scene that animal tests run in and spawns animals into it much as the wave spawner
 * does. SetUp loads the data and registers the prefabs, lays the ground with collider and
 * navigation mesh, and then adds the battle objects; Spawn relies on the first two for its row and
 * template. The recording look control and shell stand in for the real ones and count how a battle
 * ends. A test spawns an animal, places a weapon if it needs a target, and reads the counters
 * through the fixture's pointers.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "animals/GroundAniBase.h"
#include "animals/GroundAniBase2.h"
#include "animals/GroundAniBirdBase.h"
#include "animals/BirdBase.h"
#include "animals/MyBloodUI.h"
#include "battle/GameManager.h"
#include "battle/ILookControl.h"
#include "battle/IMenuShell.h"
#include "battle/WaveManager.h"
#include "content/AudioPrefabs.h"
#include "content/animals/Animals.h"
#include "data/MyData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuildInput.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/CombatText.h"
#include "support/SceneTest.h"

// What the battle asks of the look control when an animal ends it.
class RecordingLook final : public engine::MonoBehaviour, public ILookControl {
 public:
  // The callbacks handed over are not run; only the call is counted.
  void GameExit(const std::vector<std::function<void()>>&) override { ++exits; }
  void SetRecoverSpeed(const std::string&) override {}
  void SetMaxXValue(const std::string&) override {}
  void SetMinXValue(const std::string&) override {}
  void SetMaxYValue(const std::string&) override {}
  void SetMinYValue(const std::string&) override {}
  void SetMoveScale(const std::string&) override {}
  int exits = 0;
};

class RecordingShell final : public engine::MonoBehaviour, public IMenuShell {
 public:
  // Registers itself so that code asking for the menu shell reaches this one; SetUp clears the
  // entry beforehand.
  void Awake() override { IMenuShell::Register(this); }
  void GameFailedExit() override { ++failedExits; }
  // Runs both callbacks at once, in order and without loading a scene. Both have to hold a
  // function, since calling an empty std::function throws.
  void MyLoadScene(int, std::function<void()> a, std::function<void()> b) override { a(), b(); }
  void ShowDownPanel(float) override {}
  void ShowHomeGroup() override {}
  void ShowNextText(const std::string&) override {}
  void AddMoney(int, int) override {}
  int failedExits = 0;
};

// Something for a charger to run at.
class WeaponMark final : public engine::MonoBehaviour {};

// A flat battle ground: 200 × 200 m at height 0 with its collider and navigation mesh, the
// battle controller in a battle, a wave manager whose spawn box is 40 × 40 m round the origin
// (its own spawning switched off), the look control and the menu shell. The real animal
// templates are registered.
class AnimalTest : public SceneTest {
 protected:
  // The ground runs from -100 to 100 on x and z.
  static constexpr float kGround = 100.0f;  // half size

  void SetUp() override {
    SceneTest::SetUp();
    // Drops whatever shell was registered before, so the test starts with none until its own is
    // made further down.
    IMenuShell::Register(nullptr);
    GameManager::SetLeveltype(LevelType::plain);
    // Row reads the enemy rows this loads, so a failure here ends the set-up.
    ASSERT_TRUE(MyData::InitMyData().ok());
    content::animals::RegisterAnimalPrefabs();
    RegisterAudioPrefabs();
    engine::Resources::RegisterPrefab("Combat Text System", [] {
      auto root = engine::GameObject::CreateTemplate("Combat Text System");
      root->AddComponent<engine::CombatText>();
      return root;
    });
    engine::Resources::RegisterPrefab("Combat Text Canvas",
                                      [] { return engine::GameObject::CreateTemplate("Combat Text Canvas"); });

    engine::GameObject* ground = engine::GameObject::Create("ground");
    // The terrain is laid out from its corner, so the corner goes to (-100, 0, -100) to bring the
    // middle to the origin.
    ground->transform()->SetPosition(engine::Vector3(-kGround, 0, -kGround));
    // 5 samples a side make 25 heights, 50 m apart over 200 m; they are all 0, so the vertical
    // scale of 1 has no effect on the ground.
    ground->AddComponent<engine::TerrainCollider>()->SetHeights(5, engine::Vector3(2 * kGround, 1, 2 * kGround),
                                                                  std::vector<float>(25, 0.0f));
    engine::NavMeshBuildInput input;
    // 21 samples a side give 20 steps of 10 m over the same square as the collider, so the height
    // an agent walks at and the height a ray hits agree.
    input.AddHeightfield(engine::Vector3(-kGround, 0, -kGround), 21, engine::Vector3(2 * kGround, 0, 2 * kGround),
                         std::vector<float>(21 * 21, 0.0f));
    auto built = engine::NavMeshData::Build(input, {});
    // Stops with the builder's own message, as agents would have no mesh to walk on.
    ASSERT_TRUE(built.data) << built.error;
    engine::NavMeshWorld::Get().SetNavMesh(built.data);

    engine::GameObject* gmObj = engine::GameObject::Create("GameManager");
    engine::GameObject::Create("BulletPool", gmObj->transform());
    game = gmObj->AddComponent<GameManager>();
    game->gameState = GameState::Battle;
    engine::GameObject* lookObj = engine::GameObject::Create("look");
    look = lookObj->AddComponent<RecordingLook>();
    game->cameraControl = look;
    shell = engine::GameObject::Create("shell")->AddComponent<RecordingShell>();

    spawnBox = engine::GameObject::Create("EnemyBody");
    // The scale is the size of the box: 40 m a side round the origin, well inside the 200 m
    // ground. The wave manager and each spawned controller are given this same transform.
    spawnBox->transform()->SetLocalScale(engine::Vector3(40, 1, 40));
    engine::GameObject* waveObj = engine::GameObject::Create("WaveManager");
    wave = waveObj->AddComponent<WaveManager>();
    wave->EnemyBody = spawnBox->transform();
    // Switched off so that no animals appear beyond those a test spawns.
    wave->SetEnabled(false);
  }

  [[nodiscard]] static const MyEnemyData& Row(const std::string& name) {
    for (const MyEnemyData& row : MyData::myenemydatas()) {
      if (row.name == name) return row;
    }
    // The function returns a reference, so the fallback is static and outlives the call.
    // ADD_FAILURE marks the test as failed but lets it run on with this empty row.
    static MyEnemyData none;
    ADD_FAILURE() << "no row " << name;
    return none;
  }

  // What the spawner does: the template's copy with its spawned controller set up, the health
  // bar and sounds handed over and the geometric controller removed.
  template <class Controller>
  Controller* Spawn(const std::string& name, const engine::Vector3& at, float size = 1.0f,
                    const MyEnemyData* row = nullptr) {
    // A row passed in takes the place of the table's, which lets a test change single values; the
    // name is then not looked up, and the path comes from that row too.
    const MyEnemyData& data = row != nullptr ? *row : Row(name);
    // Birds are found under their plain name, ground animals with "_fixed" added.
    const std::string path = data.bird ? std::string(WaveManager::kBirdFolder) + data.name
                                       : std::string(WaveManager::kGroundFolder) + data.name + "_fixed";
    engine::GameObject* tpl = engine::Resources::LoadPrefab(path);
    EXPECT_NE(tpl, nullptr) << path;
    // EXPECT_NE does not end the function, so this return does; the caller then gets null.
    if (tpl == nullptr) return nullptr;
    engine::GameObject* go = engine::Object::Instantiate(tpl);
    // The template has to carry the Controller asked for, because the result is used straight
    // away.
    auto* c = go->GetComponent<Controller>();
    // Set ahead of SetData, so the size is already in place when the row is applied.
    c->size = size;
    c->SetData(data, spawnBox->transform());
    if (auto* geo = go->GetComponent<GroundAniBase>()) {
      c->bloodUI = geo->bloodUI;
      // Compiled only for GroundAniBase2, so other controllers need not have these sound fields.
      if constexpr (std::is_same_v<Controller, GroundAniBase2>) {
        c->footStepAudio = geo->footStepAudio, c->otherAudio = geo->otherAudio;
        c->attackSound = geo->attackSound, c->deathSound = geo->deathSound;
      }
      // Removed only after its references have been copied, and at once, so that no frame runs
      // with two controllers on one animal.
      engine::Object::DestroyImmediate(geo);
    }
    if (auto* geo = go->GetComponent<BirdBase>()) {
      c->bloodUI = geo->bloodUI;
      engine::Object::DestroyImmediate(geo);
    }
    // Placed last, so the animal stands at the point asked for whatever SetData did to its
    // position.
    go->transform()->SetPosition(at);
    return c;
  }

  // The weapon the charger runs at, at a point.
  engine::Transform* PlaceWeapon(const engine::Vector3& at) {
    engine::GameObject* w = engine::GameObject::Create("weapon");
    w->transform()->SetPosition(at);
    // Each call makes a new object and points nowWeapon at it; an earlier weapon stays in the
    // scene but is no longer the current one.
    game->nowWeapon = w->AddComponent<WeaponMark>();
    return w->transform();
  }

  GameManager* game = nullptr;
  RecordingLook* look = nullptr;
  RecordingShell* shell = nullptr;
  WaveManager* wave = nullptr;
  engine::GameObject* spawnBox = nullptr;
};
