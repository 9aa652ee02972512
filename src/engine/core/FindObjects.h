#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

// Every component of type T (or implementing interface T) on objects of the loaded scenes, in
// hierarchy order (active scene first). Inactive objects only when asked for; objects marked by
// Destroy until the end-of-frame flush.
template <class T>
[[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (Scene* scene : Engine::Current().loadedScenes()) {
    for (const auto& root : scene->roots()) {
      auto found = root->GetComponentsInChildren<T>(includeInactive);
      out.insert(out.end(), found.begin(), found.end());
    }
  }
  return out;
}

template <class T>
[[nodiscard]] T* FindObjectOfType(bool includeInactive = false) {
  for (Scene* scene : Engine::Current().loadedScenes()) {
    for (const auto& root : scene->roots()) {
      if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    }
  }
  return nullptr;
}

}  // namespace engine
