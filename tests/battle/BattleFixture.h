/*
 * Provides recording doubles for the battle's display, menu shell, weapon and look control, and a
 * fixture that builds a small battle scene in code. SetUp clears the shared static state, loads
 * the data tables and then registers templates made from them, so scenes can be built only after
 * it. A test then makes the game controller and the scene, adds the doubles it needs as
 * components, and reads their public fields. The display and the shell register themselves in
 * Awake, while the weapon and the look control do not.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/GameManager.h"
#include "battle/IBattleDisplay.h"
#include "battle/ILookControl.h"
#include "battle/IMenuShell.h"
#include "battle/IPlayerWeapon.h"
#include "battle/PropBulletBox.h"
#include "battle/PropTarget.h"
#include "battle/WaveManager.h"
#include "data/MyData.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/CombatText.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/animation/Animator.h"
#include "support/SceneTest.h"

// Test doubles of the parts that come in later issues: each records what the battle core asked.

class FakeDisplay final : public engine::MonoBehaviour, public IBattleDisplay {
 public:
  void Awake() override { IBattleDisplay::Register(this); }
  void ShowWarning(bool shown) override {
    warningShown = shown;
    // Keeps every call in order, repeats included, where warningShown has only the latest state.
    warningChanges.push_back(shown);
  }
  // Sums the counts of all calls: 5 and then 3 leave 8.
  void AddBullet(int count) override { addedBullets += count; }
  void getbullet() override { ++pickups; }
  void SetLastTimeText(const std::string& text) override { lastTime = text; }
  void SetTargetTimeText(const std::string& text) override { targetTime = text; }
  // Multiplies by the TargetMoney of the moment of the call, so the text does not follow a later
  // change.
  void set_head2_money(int number) override { head2Money = "+" + std::to_string(number * GameManager::TargetMoney); }
  // Finishes without yielding, so no time passes in it; the counter goes up when the body runs.
  engine::Routine waitsuccess() override {
    ++successRuns;
    co_return;
  }

  bool warningShown = false;
  std::vector<bool> warningChanges;
  int addedBullets = 0;
  int pickups = 0;
  std::string lastTime;
  std::string targetTime;
  std::string head2Money;
  int successRuns = 0;
};

class FakeShell final : public engine::MonoBehaviour, public IMenuShell {
 public:
  void Awake() override { IMenuShell::Register(this); }
  void GameFailedExit() override { ++failedExits; }
  // Runs both callbacks inside the call, with no frame between them, and sets loadedLevel first so
  // that they can already see it. Both must hold a function, because calling an empty
  // std::function throws.
  void MyLoadScene(int level, std::function<void()> onHasFadeIn, std::function<void()> onStartFadeOut) override {
    loadedLevel = level;
    onHasFadeIn();
    onStartFadeOut();
  }
  void ShowDownPanel(float) override { ++downPanels; }
  void ShowHomeGroup() override { ++homeGroups; }
  void ShowNextText(const std::string& text) override { nextTexts.push_back(text); }
  // Keeps each payment as an (amount, kind) pair in call order instead of a total.
  void AddMoney(int amount, int kind) override { money.emplace_back(amount, kind); }

  int failedExits = 0;
  // -1 means that no scene load has been asked for.
  int loadedLevel = -1;
  int downPanels = 0;
  int homeGroups = 0;
  std::vector<std::string> nextTexts;
  std::vector<std::pair<int, int>> money;
};

class FakeWeapon final : public engine::MonoBehaviour, public IPlayerWeapon {
 public:
  // Keeps the pointer and not a copy, so the row must stay alive as long as the weapon is asked
  // for it.
  void SetWeaponData(int weaponId, const MyWeaponData* weaponRow) override {
    id = weaponId;
    row = weaponRow;
  }
  [[nodiscard]] int WeaponId() const override { return id; }
  [[nodiscard]] const MyWeaponData* WeaponRow() const override { return row; }
  [[nodiscard]] engine::Transform* GunCamera() const override { return gunCamera.Get(); }
  // Adds gunCamera to the fields the base class reports; id and row are not reported.
  void Reflect(engine::Reflector& r) override {
    engine::MonoBehaviour::Reflect(r);
    r.Field("gunCamera", gunCamera);
  }

  int id = -1;
  const MyWeaponData* row = nullptr;
  engine::Handle<engine::Transform> gunCamera;
};

class FakeLook final : public engine::MonoBehaviour, public ILookControl {
 public:
  // Runs the callbacks at once and in order, so whatever waits for the look control to finish goes
  // on within the same call.
  void GameExit(const std::vector<std::function<void()>>& done) override {
    ++exits;
    for (const auto& f : done) f();
  }
  // All six setters write to one list, so a test can check their order as well as their values:
  // SetMaxXValue("30") adds "MaxX 30".
  void SetRecoverSpeed(const std::string& text) override { calls.push_back("RecoverSpeed " + text); }
  void SetMaxXValue(const std::string& text) override { calls.push_back("MaxX " + text); }
  void SetMinXValue(const std::string& text) override { calls.push_back("MinX " + text); }
  void SetMaxYValue(const std::string& text) override { calls.push_back("MaxY " + text); }
  void SetMinYValue(const std::string& text) override { calls.push_back("MinY " + text); }
  void SetMoveScale(const std::string& text) override { calls.push_back("MoveScale " + text); }

  int exits = 0;
  std::vector<std::string> calls;
};

// A small battle scene: flat ground at y = -2 under a 200 × 200 spawn box, the path end, the
// player, the plane with its anchor, the overview camera that is also the view rig, lights,
// weather effects and fifteen cries; simple templates for every animal of the table and for the
// two props.
class BattleTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // These registrations are static and outlast a test. Clearing them keeps a test without its
    // own double from reaching a component of the test before.
    IBattleDisplay::Register(nullptr);
    IMenuShell::Register(nullptr);
    GameManager::SetLeveltype(LevelType::plain);
    GameManager::bulletuse = 0;
    GameManager::Lowquality = false;
    GameManager::gadopen = false;
    // Has to come before RegisterTemplates, which goes through the loaded animal rows. A failure
    // here leaves SetUp at once.
    ASSERT_TRUE(MyData::InitMyData().ok());
    RegisterTemplates();
  }
  void TearDown() override {
    clips_.clear();
    SceneTest::TearDown();
  }

  // Registers factories, not objects: the code inside each lambda builds a new template when it is
  // called.
  static void RegisterTemplates() {
    engine::Resources::RegisterPrefab("Combat Text System", [] {
      auto root = engine::GameObject::CreateTemplate("Combat Text System");
      root->AddComponent<engine::CombatText>();
      return root;
    });
    engine::Resources::RegisterPrefab("Combat Text Canvas",
                                      [] { return engine::GameObject::CreateTemplate("Combat Text Canvas"); });
    for (const MyEnemyData& row : MyData::myenemydatas()) {
      // The path must match the one the spawner asks for: birds use their plain name, ground
      // animals have "_fixed" after it.
      const std::string path = row.bird ? std::string(WaveManager::kBirdFolder) + row.name
                                        : std::string(WaveManager::kGroundFolder) + row.name + "_fixed";
      // Captures the name alone, so the factory does not hold on to the loop's row.
      engine::Resources::RegisterPrefab(path, [name = row.name] {
        auto root = engine::GameObject::CreateTemplate(name);
        root->AddComponent<engine::BoxCollider>();
        return root;
      });
    }
    engine::Resources::RegisterPrefab("Prefabs/Prop/BulletBox", [] {
      auto root = engine::GameObject::CreateTemplate("BulletBox");
      auto* box = root->AddComponent<PropBulletBox>();
      // Keys are time and value: up from 0 to 1 at half time and back to 0 at the end.
      box->Curve = {{0, 0}, {0.5f, 1}, {1, 0}};
      engine::GameObject* effect = engine::GameObject::Create("hit", root->transform());
      // The effect starts hidden, so a test can tell whether it was switched on.
      effect->SetActive(false);
      box->Particle = effect;
      return root;
    });
    engine::Resources::RegisterPrefab("Prefabs/Prop/target", [] {
      auto root = engine::GameObject::CreateTemplate("target");
      auto* t = root->AddComponent<PropTarget>();
      t->Curve = {{0, 0}, {1, 0}};
      return root;
    });
  }

  // The game controller as the persistent root has it, at `level`.
  GameManager* MakeGameManager(int level) {
    engine::GameObject* go = engine::GameObject::Create("GameManager");
    // The pool is in place under the controller before the component is added.
    engine::GameObject::Create("BulletPool", go->transform());
    auto* gm = go->AddComponent<GameManager>();
    // Set after AddComponent, so code that runs while the component is being added does not see
    // this level yet.
    gm->nowLevel = level;
    return gm;
  }

  // The battle scene; WaveManager's Start runs at the next step.
  WaveManager* MakeScene(float pathLength = 2000.0f) {
    engine::LifecycleHold hold;  // as a scene load: every Awake after the references are set
    // A flat terrain (as the battle scenes have) at y = -2, from (-500, -1000) to (500, 3000).
    engine::GameObject* ground = engine::GameObject::Create("ground");
    ground->transform()->SetPosition(engine::Vector3(-500, -2, -1000));
    // 9 × 9 = 81 heights, all zero. The object's position is the corner of the terrain: -500 +
    // 1000 = 500 in x and -1000 + 4000 = 3000 in z.
    ground->AddComponent<engine::TerrainCollider>()->SetHeights(9, engine::Vector3(1000, 1, 4000),
                                                                  std::vector<float>(81, 0.0f));

    engine::GameObject* camera = engine::GameObject::Create("SceneCamera");
    // The lowest seven bits are set, which are layers 0 to 6.
    camera->AddComponent<engine::Camera>()->cullingMask = 0x7f;
    camera->SetTag("MainCamera");
    engine::GameObject::Create("rigChild", camera->transform());

    engine::GameObject* body = engine::GameObject::Create("EnemyBody");
    body->transform()->SetPosition(engine::Vector3(0, 0, 500));
    // Centred on z = 500, the box reaches from -100 to 100 in x and from 400 to 600 in z.
    body->transform()->SetLocalScale(engine::Vector3(200, 1, 200));
    body->AddComponent<engine::MeshRenderer>();

    engine::GameObject* end = engine::GameObject::Create("JiChangCamera");
    // The player stands at z = 0, so pathLength is the distance along z to the end. The ground
    // stops at z = 3000, which a longer path would run past.
    end->transform()->SetPosition(engine::Vector3(0, 50, pathLength));
    engine::GameObject* player = engine::GameObject::Create("Player");
    player->transform()->SetPosition(engine::Vector3(0, 60, 0));
    engine::GameObject* plane = engine::GameObject::Create("PlaneModule");
    plane->AddComponent<engine::Animator>();
    engine::GameObject* anchor = engine::GameObject::Create("PlaneModuleCamer", plane->transform());
    // Two above the plane and six behind it, in the plane's own space.
    anchor->transform()->SetLocalPosition(engine::Vector3(0, 2, -6));

    engine::GameObject* light = engine::GameObject::Create("mainLight");
    auto* mainLight = light->AddComponent<engine::Light>();
    mainLight->color = engine::Color(1, 1, 1, 1);
    engine::GameObject* fill = engine::GameObject::Create("fill");
    auto* fillLight = fill->AddComponent<engine::Light>();

    engine::GameObject* wm = engine::GameObject::Create("WaveManager");
    auto* w = wm->AddComponent<WaveManager>();
    w->EnemyBody = body->transform();
    w->JiChangCamera = end;
    w->Player = player;
    w->PlaneModule = plane;
    w->PlaneModuleCamer = anchor;
    w->mainLight = mainLight;
    // The main light is in the list too, so a change made to every light in it also reaches
    // mainLight.
    w->lights = {mainLight, fillLight};
    w->LightColor = {engine::Color(1, 0.5f, 0.5f, 1), engine::Color(0.5f, 1, 0.5f, 1)};
    for (const char* name : {"rain", "snow", "sand"}) {
      engine::GameObject* fx = engine::GameObject::Create(name);
      auto* ps = fx->AddComponent<engine::ParticleSystem>();
      if (std::string(name) == "rain") w->rain = ps;
      if (std::string(name) == "snow") w->snow = ps;
      if (std::string(name) == "sand") w->sand = ps;
    }
    for (int i = 0; i < 15; ++i) {
      engine::PcmData pcm;
      pcm.samples.assign(100, 0);
      // Silent clips named cry0 to cry14. The fixture owns them and the scene only gets pointers,
      // which stay valid while the vector grows because each clip has its own allocation.
      clips_.push_back(std::make_unique<engine::AudioClip>("cry" + std::to_string(i), pcm));
      w->audiolist.emplace_back(clips_.back().get());
    }
    w->showplanetime = 1.0f;
    // The hold ends as this returns, so fields a test sets on the result come after Awake but
    // still before Start.
    return w;
  }

  // Keeps the clips alive for the whole test body, since audiolist does not own them.
  std::vector<std::unique_ptr<engine::AudioClip>> clips_;
};
