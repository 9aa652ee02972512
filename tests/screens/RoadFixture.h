#pragma once
#include <string>
#include <vector>

#include "content/panels/RoadPanels.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "screens/ScreenFixture.h"
#include "screens/StagePanel.h"

// The screens of a level's road on top of the interface root: their templates, and stand-ins for
// the battle scenes (an empty scene under each battle scene's name) unless a test leaves them out.
class RoadTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    content::panels::RegisterRoadPanels();
    // As on the game's persistent root, the interface and the managers outlive battle scenes.
    std::vector<engine::GameObject*> roots;
    for (const auto& r : engine::SceneManager::GetActiveScene()->roots()) roots.push_back(r.get());
    for (engine::GameObject* r : roots) engine::Object::DontDestroyOnLoad(r);
  }

  static void RegisterBattleSceneStandIns() {
    for (const char* n : {"1", "2", "3", "4", "5", "6", "100", "101"}) {
      engine::SceneManager::RegisterScene(std::string(StagePanel::kScenePrefix) + n,
                                          [](engine::Scene&) { engine::GameObject::Create("Ground"); });
    }
  }

  // The stage page as the hub holds it, under the interface's "bg".
  StagePanel* OpenStagePage() {
    engine::GameObject* bg = engine::GameObject::Find("UICanvas/bg");
    engine::GameObject* page = content::panels::BuildStagePage(bg);
    Step(2);
    return page->GetComponent<StagePanel>();
  }

  [[nodiscard]] static std::string ActiveScene() { return engine::SceneManager::GetActiveScene()->name(); }
};
