#pragma once
#include <map>
#include <string>
#include <vector>

#include "battle/MonoSingleton.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// Reusable copies of templates (bullets, hit effects, sound emitters, coins), keyed by the
// template's name. An inactive copy is free; an active one is in use.
class GameObjectPool final : public MonoSingleton<GameObjectPool> {
 public:
  engine::GameObject* CreateObject(engine::GameObject* obj, const engine::Vector3& pos,
                                   const engine::Quaternion& direction);
  engine::GameObject* CreateObject(engine::GameObject* obj, engine::Transform* parent);
  void CloseGameObjectImmediately(engine::GameObject* obj);
  void CloseGameObjectDelay(engine::GameObject* obj, float delayTime);
  void CloseGameObjectWithKey(const std::string& key);
  void RemoveKey(engine::GameObject* obj);
  void RemoveAll();

  // Every copy made from each template, in the order they were made.
  std::map<std::string, std::vector<engine::Handle<engine::GameObject>>> gameObjectPool;
};
