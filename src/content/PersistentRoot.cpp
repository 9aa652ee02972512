#include "content/PersistentRoot.h"

#include <exception>

#include "battle/GameObjectPool.h"
#include "content/AudioPrefabs.h"
#include "data/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "profile/SaveManager.h"
#include "services/AudioManager.h"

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
         GameObject* gm = MakeRootObject("GameManager");
         GameObject::Create("BulletPool", gm->transform());
       }},
      {"data manager", [] { MakeRootObject("DataManager")->AddComponent<DataManager>(); }},
      // The profile is read on first use; the save manager saves it on focus changes and at quit.
      {"save manager", [] { MakeRootObject("SaveManager")->AddComponent<SaveManager>(); }},
      {"object pool", [] { MakeRootObject("GameObjectPool")->AddComponent<GameObjectPool>(); }},
      {"audio",
       [] {
         RegisterAudioPrefabs();
         MakeRootObject("AudioManager")->AddComponent<AudioManager>();
       }},
      // The interface: the canvas with the panel parent, under "DontDestroy".
      {"interface",
       [] {
         GameObject* dd = MakeRootObject("DontDestroy");
         GameObject* canvas = GameObject::Create("UICanvas", dd->transform());
         GameObject* bg = GameObject::Create("bg", canvas->transform());
         GameObject::Create("PopPanel", bg->transform());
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
  }
  return failed;
}
