/*
 * Builds the world in which the panel tests run and gives them the means to drive it. SetUp first
 * wipes what outlives a single test, such as save files, profile instances, listeners and the
 * registered shell, then loads the tables and creates the objects, and TearDown wipes again. Push
 * and Press act through the real panel manager and the buttons' own click events, so the panels
 * run their normal code. Restart passes the profile through its files to show what survives.
 */
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/EventCenter.h"
#include "battle/GameManager.h"
#include "battle/IMenuShell.h"
#include "content/panels/MetaPanels.h"
#include "data/DataManager.h"
#include "data/MyData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/platform/Application.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "profile/SaveData.h"
#include "profile/SaveData2.h"
#include "profile/SaveManager.h"
#include "support/SceneTest.h"
#include "ui/UIManager.h"

// The interface root as the game has it ("DontDestroy" with the canvas and "bg/PopPanel"), the
// panel stack, the battle controller and the data manager on the shipped tables, the meta screens'
// templates, and a fresh profile in the scratch data folder. Toasts are collected in `tips`.
class ScreenTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    engine::Screen::SetSize(1920, 1080);
    // A shell left by an earlier test would point at an object of that test's scene.
    IMenuShell::Register(nullptr);
    // Must come before the ShowTips listener is added below, or it would remove that one too.
    EventCenter::Clear();
    // The files go before the instances are reset, so that the next access finds nothing to load
    // and starts a fresh profile.
    RemoveSave();
    SaveData::ResetInstance();
    SaveData2::ResetInstance();
    GameManager::CloseGAD();
    ASSERT_TRUE(MyData::InitMyData().ok());
    DataManager::SetLanguageSource([] { return SaveData::Instance().language; });
    content::panels::RegisterMetaPanels();
    {
      // The hold lasts until the end of this block, when the whole hierarchy exists; the first
      // frame is stepped only after that.
      engine::LifecycleHold hold;
      dd = engine::GameObject::Create("DontDestroy");
      engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
      gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
      engine::GameObject::Create("EventSystem", dd->transform())->AddComponent<engine::EventSystem>();
      engine::GameObject* canvas = engine::GameObject::Create("UICanvas", dd->transform());
      canvas->AddComponent<engine::RectTransform>();
      canvas->AddComponent<engine::Canvas>();
      auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
      scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
      // Equal to the screen size set above, so one layout unit is one pixel.
      scaler->referenceResolution = engine::Vector2(1920, 1080);
      scaler->matchWidthOrHeight = 0.5f;
      canvas->AddComponent<engine::GraphicRaycaster>();
      engine::GameObject* parent = canvas;
      // Each child becomes the parent of the next, which puts PopPanel inside bg. Anchors at
      // opposite corners with no size difference stretch both over the full canvas.
      for (const char* name : {"bg", "PopPanel"}) {
        engine::GameObject* child = engine::GameObject::Create(name, parent->transform());
        auto* rt = child->AddComponent<engine::RectTransform>();
        rt->SetAnchors(engine::Vector2(0, 0), engine::Vector2(1, 1));
        rt->SetSizeDelta(engine::Vector2(0, 0));
        parent = child;
      }
      engine::GameObject::Create("UIManager")->AddComponent<UIManager>();
    }
    (void)EventCenter::AddListener(
        EventTypeEnum::ShowTips,
        CallBack<std::string>(std::function<void(std::string)>([this](std::string text) { tips.push_back(text); }), this));
    Step();
  }
  void TearDown() override {
    SceneTest::TearDown();
    // Also drops the tips listener, which holds a pointer to this fixture and must not outlive it.
    EventCenter::Clear();
    GameManager::CloseGAD();
    SaveData::ResetInstance();
    SaveData2::ResetInstance();
    RemoveSave();
    engine::Screen::ResetForTesting();
  }

  static void RemoveSave() {
    std::error_code ec;
    // The overload with an error code does not throw for file system errors, and a folder that
    // does not exist is no error.
    std::filesystem::remove_all(std::filesystem::path(engine::Application::persistentDataPath()) / "Data", ec);
  }

  // Saves the profile, forgets it and reads it back, as a new run would.
  static void Restart() {
    // A failed assertion leaves only this helper; the calling test carries on.
    ASSERT_TRUE(SaveManager::Save());
    SaveData::ResetInstance();
    SaveData2::ResetInstance();
    (void)SaveData::Instance();
  }

  template <class Panel>
  Panel* Push(UIPanelType type) {
    // The frame after the push lets the new panel run its first update. The cast gives null if the
    // panel of that type is of another class.
    UIManager::Instance()->PushPanel(type);
    Step();
    return dynamic_cast<Panel*>(UIManager::Instance()->GetUI(type));
  }

  // Presses a button (its click event, as a release over it does).
  static void Press(engine::GameObject* go) {
    ASSERT_NE(go, nullptr);
    auto* b = go->GetComponent<engine::Button>();
    ASSERT_NE(b, nullptr) << go->name();
    // Nothing here checks whether the button is visible or can be clicked. Tests use this to press
    // hidden buttons and reach the panel's own protection against paying twice.
    b->onClick.Invoke();
  }

  engine::GameObject* dd = nullptr;
  GameManager* gm = nullptr;
  std::vector<std::string> tips;
};
