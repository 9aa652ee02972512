/*
 * Hands out copies of a template from a list keyed by its name, so two templates with the same
 * name share one list. A request takes the first inactive copy, or instantiates one when none is
 * free. Deactivating a copy is what returns it to the pool; the list keeps its handle throughout,
 * until the copy is destroyed or its key is removed.
 */
#include "battle/GameObjectPool.h"

#include "battle/IReset.h"
#include "engine/core/Log.h"
#include "engine/routine/Waits.h"

using engine::GameObject;
using engine::Handle;

GameObject* GameObjectPool::CreateObject(GameObject* obj, const engine::Vector3& pos,
                                         const engine::Quaternion& direction) {
  if (!obj) {
    engine::Log::Error("GameObjectPool.CreateObject: the template is null");
    return nullptr;
  }
  auto& list = gameObjectPool[obj->name()];
  // A copy destroyed behind the pool's back is gone; forget it rather than hand it out.
  std::erase_if(list, [](const Handle<GameObject>& h) { return h == nullptr; });
  for (auto& h : list) {
    GameObject* copy = h.Get();
    // A copy can be inactive and already queued for destruction; its handle still resolves, so it
    // has to be skipped here.
    if (copy->activeSelf() || copy->IsMarkedForDestroy()) continue;
    copy->transform()->SetPosition(pos);
    copy->transform()->SetRotation(direction);
    // Placement and reset happen while the copy is still inactive, so it becomes active at the new
    // pose with its starting state restored. A newly instantiated copy does not get this call.
    if (auto* reset = copy->GetComponent<IReset>()) reset->ResetStatus();
    copy->SetActive(true);
    copy->transform()->SetAsLastSibling();
    return copy;
  }
  GameObject* copy = engine::Object::Instantiate(obj, pos, direction);
  if (!copy) return nullptr;
  if (!copy->activeSelf()) copy->SetActive(true);
  list.emplace_back(copy);
  return copy;
}

GameObject* GameObjectPool::CreateObject(GameObject* obj, engine::Transform* parent) {
  // Without a parent the copy goes to the world origin, unrotated.
  if (!parent) return CreateObject(obj, engine::Vector3::zero(), engine::Quaternion::identity());
  GameObject* copy = CreateObject(obj, parent->position(), parent->rotation());
  if (copy) copy->transform()->SetParent(parent, true);
  return copy;
}

void GameObjectPool::CloseGameObjectImmediately(GameObject* obj) {
  if (obj) obj->SetActive(false);
}

void GameObjectPool::CloseGameObjectDelay(GameObject* obj, float delayTime) {
  Handle<GameObject> target(obj);
  // The handle and delay are passed as parameters, not captured: parameters are kept in the
  // coroutine's frame, while captures would die with the temporary lambda at the first suspension.
  StartCoroutine([](Handle<GameObject> t, float delay) -> engine::Routine {
    co_await engine::WaitForSeconds(delay);
    if (GameObject* g = t.Get()) g->SetActive(false);
  }(target, delayTime));
}

void GameObjectPool::CloseGameObjectWithKey(const std::string& key) {
  auto it = gameObjectPool.find(key);
  if (it == gameObjectPool.end()) return;
  for (auto& h : it->second) {
    if (GameObject* g = h.Get()) g->SetActive(false);
  }
}

void GameObjectPool::RemoveKey(GameObject* obj) {
  if (!obj) return;
  auto it = gameObjectPool.find(obj->name());
  if (it == gameObjectPool.end()) return;
  for (auto& h : it->second) {
    if (GameObject* g = h.Get()) engine::Object::Destroy(g);
  }
  gameObjectPool.erase(it);
}

void GameObjectPool::RemoveAll() {
  for (auto& [key, list] : gameObjectPool) {
    for (auto& h : list) {
      if (GameObject* g = h.Get()) engine::Object::Destroy(g);
    }
  }
  gameObjectPool.clear();
}
