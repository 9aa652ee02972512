#include "content/PersistentRoot.h"

#include <exception>
#include <stdexcept>

#include "analytics/LogServerManager.h"
#include "battle/FramesNumber.h"
#include "battle/GameManager.h"
#include "battle/GameObjectPool.h"
#include "content/AudioPrefabs.h"
#include "content/animals/Animals.h"
#include "content/weapons/WeaponRigs.h"
#include "content/CombatTextPrefabs.h"
#include "crosspromo/CrossDownManager.h"
#include "crosspromo/CrossPanelTemplates.h"
#include "content/panels/MetaPanels.h"
#include "content/panels/PanelLayouts.h"
#include "content/panels/RoadPanels.h"
#include "data/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/StartupTimeline.h"
#include "profile/SaveManager.h"
#include "screens/WeaponOfferScheduler.h"
#include "sdk/DeepLink.h"
#include "sdk/SDK.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "services/AudioManager.h"
#include "services/ConfigManager.h"
#include "ui/UIManager.h"

using engine::GameObject;

GameObject* PersistentRoot::MakeRootObject(const std::string& name) {
  GameObject* go = GameObject::Create(name);
  engine::Object::DontDestroyOnLoad(go);
  return go;
}

std::vector<PersistentRoot::Part> PersistentRoot::Parts() {
  return {
      // The battle controller first: its creation loads the position-read tables, and the bullets
      // of every battle live under its "BulletPool" child.
      {"battle controller",
       [] {
         RegisterCombatTextPrefabs();
         // The frame-rate monitor samples for the whole run; the controller gives it its callbacks.
         MakeRootObject("FramesNumber")->AddComponent<FramesNumber>();
         GameObject* gm = MakeRootObject("GameManager");
         GameObject::Create("BulletPool", gm->transform());
         gm->AddComponent<GameManager>();
       }},
      {"data manager", [] { MakeRootObject("DataManager")->AddComponent<DataManager>(); }},
      // The animal templates the spawner loads by path, and their contact sheet scene.
      {"animal templates",
       [] {
         content::animals::RegisterAnimalPrefabs();
         content::animals::RegisterAnimalSheetScene();
       }},
      // The first-person weapon rigs the battle controller loads by prefab name, the bullets and
      // the hit effects.
      {"weapon templates", [] { content::weapons::RegisterWeaponPrefabs(); }},
      // The profile is read on first use; the save manager saves it on focus changes and at quit.
      {"save manager", [] { MakeRootObject("SaveManager")->AddComponent<SaveManager>(); }},
      // The ads and tracking framework starts its tracking and ad manager when it is created, so
      // the banner the battle controller asks for at its first frame is remembered; the
      // deep-link receiver reports links from then on.
      {"ads and tracking",
       [] {
         MakeRootObject("SDK")->AddComponent<Zelk::SDK>();
         MakeRootObject("DeepLink")->AddComponent<Zelk::DeepLink>();
       }},
      // The event log client after the framework it hands its named events to; its start posts
      // the launch event.
      {"event log client", [] { MakeRootObject("LogServerManager")->AddComponent<LogServerManager>(); }},
      // The cross-promotion client prepares promotional material from its start; its panel stands
      // in for an interstitial the ad network cannot fill.
      {"cross-promotion",
       [] {
         RegisterCrossPanelTemplates();
         auto* cross = MakeRootObject("CrossDownManager")->AddComponent<CrossDownManager>();
         const std::string& name = ConfigManager::Instance().basic.GameName;
         cross->App_Name = name.empty() ? engine::Application::productName() : name;
       }},
      {"object pool", [] { MakeRootObject("GameObjectPool")->AddComponent<GameObjectPool>(); }},
      {"audio",
       [] {
         RegisterAudioPrefabs();
         MakeRootObject("AudioManager")->AddComponent<AudioManager>();
       }},
      // The interface under "DontDestroy": the event system, and the landscape canvas (1920×1080
      // reference, match 0.5) whose "bg/PopPanel" is the parent of every panel.
      {"interface",
       [] {
         GameObject* dd = MakeRootObject("DontDestroy");
         GameObject::Create("EventSystem", dd->transform())->AddComponent<engine::EventSystem>();
         GameObject* canvas = GameObject::Create("UICanvas", dd->transform());
         canvas->AddComponent<engine::RectTransform>();
         canvas->AddComponent<engine::Canvas>();
         auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
         scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
         scaler->referenceResolution = engine::Vector2(1920, 1080);
         scaler->matchWidthOrHeight = 0.5f;
         canvas->AddComponent<engine::GraphicRaycaster>();
         GameObject* parent = canvas;
         for (const char* name : {"bg", "PopPanel"}) {
           GameObject* child = GameObject::Create(name, parent->transform());
           auto* rt = child->AddComponent<engine::RectTransform>();
           // Stretched over the whole canvas, so panels lay out against the screen.
           rt->SetAnchors(engine::Vector2(0, 0), engine::Vector2(1, 1));
           rt->SetSizeDelta(engine::Vector2(0, 0));
           parent = child;
         }
         MakeRootObject("UIManager")->AddComponent<UIManager>();
       }},
      // The templates of the meta screens, made when a panel of their kind is first pushed; the hub
      // builds its shop, trophy, weapon and settings pages from them.
      {"meta screens",
       [] {
         content::panels::RegisterMetaPanels();
         MakeRootObject("WeaponOfferScheduler")->AddComponent<WeaponOfferScheduler>();
       }},
      // The templates of the road of a level, and the stage and animal book pages the hub asks for.
      {"road screens", [] { content::panels::RegisterRoadPanels(); }},
      // The menu hub on that canvas, below the panels, after the layouts that give it home pages;
      // its first frame shows the header.
      {"menu hub",
       [] {
         content::panels::RegisterBattlePanel();
         if (!content::panels::BuildHub()) throw std::runtime_error("the interface canvas is missing");
       }},
  };
}

std::vector<std::string> PersistentRoot::Build() {
  std::vector<std::string> failed;
  engine::LifecycleHold hold;
  for (const Part& part : Parts()) {
    try {
      part.build();
    } catch (const std::exception& e) {
      engine::Log::Error("Start-up: the {} failed to start: {}", part.name, e.what());
      failed.push_back(part.name);
    }
    engine::StartupTimeline::Global().MarkDone(part.name);
  }
  return failed;
}
