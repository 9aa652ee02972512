#pragma once
#include <memory>
#include <string>

#include "battle/EventCenter.h"
#include "battle/GameManager.h"
#include "battle/GameObjectPool.h"
#include "battle/IBattleDisplay.h"
#include "battle/IMenuShell.h"
#include "battle/IPlayerWeapon.h"
#include "battle/WaveManager.h"
#include "content/panels/PanelLayouts.h"
#include "data/MyData.h"
#include "data/MyWeaponData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "profile/SaveData.h"
#include "profile/SaveData2.h"
#include "support/SceneTest.h"
#include "ui/BattlePanel.h"
#include "ui/UIBase.h"
#include "ui/UIManager.h"

// A panel kind that comes with a later issue (the results panels, the ranking): it only counts
// how often the stack opens it.
class CountingPanel final : public UIBase {
 public:
  void OnEnter() override { ++enters; }
  void OnExit() override {}
  int enters = 0;
};

// The weapon the battle controller holds, as far as the display reads it: its table row and
// camera.
class StubWeapon final : public engine::MonoBehaviour, public IPlayerWeapon {
 public:
  void SetWeaponData(int weaponId, const MyWeaponData* weaponRow) override {
    id = weaponId;
    row = weaponRow;
  }
  [[nodiscard]] int WeaponId() const override { return id; }
  [[nodiscard]] const MyWeaponData* WeaponRow() const override { return row; }
  [[nodiscard]] engine::Transform* GunCamera() const override { return camera.Get(); }
  int id = 0;
  const MyWeaponData* row = nullptr;
  engine::Handle<engine::Transform> camera;
};

// The battle controller, object pool, panel stack with its canvas, a disabled wave manager whose
// numbers the test sets, and the real battle display template; the profile is a fresh one.
class UiTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    engine::Screen::SetSize(1920, 1080);
    IBattleDisplay::Register(nullptr);
    IMenuShell::Register(nullptr);
    EventCenter::Clear();
    SaveData::ResetInstance();
    SaveData2::ResetInstance();
    GameManager::SetLeveltype(LevelType::plain);
    BattlePanel::isend = false;
    ASSERT_TRUE(MyData::InitMyData().ok());
    content::panels::RegisterBattlePanel();
    for (const char* kind : {"SuccessPanel", "FailPanel", "RankPanel", "RatePanel", "PlayerInfoPanel"}) {
      engine::Resources::RegisterPrefab(std::string(UIManager::kTemplateFolder) + kind, [kind] {
        auto root = engine::GameObject::CreateTemplate(kind);
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<CountingPanel>();
        return root;
      });
    }
    {
      engine::LifecycleHold hold;
      gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
      engine::GameObject::Create("GameObjectPool")->AddComponent<GameObjectPool>();
      engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
      engine::GameObject* canvas = engine::GameObject::Create("UICanvas");
      canvas->AddComponent<engine::RectTransform>();
      canvas->AddComponent<engine::Canvas>();
      auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
      scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
      scaler->referenceResolution = engine::Vector2(1920, 1080);
      scaler->matchWidthOrHeight = 0.5f;
      canvas->AddComponent<engine::GraphicRaycaster>();
      engine::GameObject* parent = canvas;
      for (const char* name : {"bg", "PopPanel"}) {
        engine::GameObject* child = engine::GameObject::Create(name, parent->transform());
        auto* rt = child->AddComponent<engine::RectTransform>();
        rt->SetAnchors(engine::Vector2(0, 0), engine::Vector2(1, 1));
        rt->SetSizeDelta(engine::Vector2(0, 0));
        parent = child;
      }
      engine::GameObject::Create("UIManager")->AddComponent<UIManager>();
      wave = engine::GameObject::Create("WaveManager")->AddComponent<WaveManager>();
    }
    // Its numbers are the test's: no spawning, no flight.
    wave->SetEnabled(false);
    Step();
  }
  void TearDown() override {
    SceneTest::TearDown();
    EventCenter::Clear();
    SaveData::ResetInstance();
    SaveData2::ResetInstance();
    BattlePanel::isend = false;
    engine::Screen::ResetForTesting();
  }

  // Opens the battle display as Play does, with the bar's goal `sumAttack`.
  BattlePanel* OpenBattle(int sumAttack) {
    wave->sumAttack = sumAttack;
    BattlePanel::isend = true;
    UIManager::Instance()->PushPanel(UIPanelType::BattlePanel);
    gm->gameState = GameState::Battle;
    Step();
    return BattlePanel::instance();
  }

  [[nodiscard]] CountingPanel* Counting(UIPanelType type) const {
    return dynamic_cast<CountingPanel*>(UIManager::Instance()->GetUI(type));
  }
  [[nodiscard]] int Enters(UIPanelType type) const {
    CountingPanel* p = Counting(type);
    return p ? p->enters : 0;
  }

  GameManager* gm = nullptr;
  WaveManager* wave = nullptr;
};
