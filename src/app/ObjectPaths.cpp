/*
 * Converts between game objects and the text names used for them. PathOf builds a path by climbing
 * parents, and Resolve goes the other way from a scene root, or searches AllObjects for an
 * instance id. Paths need not be unique: among objects with equal names Resolve settles for the
 * first it finds.
 */
#include "app/ObjectPaths.h"

#include <charconv>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace automation {

using engine::GameObject;

std::string PathOf(const GameObject* go) {
  std::string path;
  for (const GameObject* g = go; g; g = g->parent()) {
    path = path.empty() ? g->name() : g->name() + "/" + path;
  }
  return path;
}

std::vector<GameObject*> AllObjects() {
  std::vector<GameObject*> out;
  std::function<void(GameObject&)> walk = [&](GameObject& g) {
    // Returning here leaves out the object's whole subtree as well.
    if (g.IsMarkedForDestroy()) return;
    out.push_back(&g);
    for (const auto& c : g.children()) walk(*c);
  };
  for (engine::Scene* s : engine::Engine::Current().loadedScenes()) {
    for (const auto& r : s->roots()) walk(*r);
  }
  return out;
}

GameObject* Resolve(std::string_view pathOrId) {
  if (pathOrId.empty()) return nullptr;
  if (pathOrId.front() == '#') {
    int id = 0;
    const auto* begin = pathOrId.data() + 1;
    const auto* end = pathOrId.data() + pathOrId.size();
    auto [p, ec] = std::from_chars(begin, end, id);
    // The number must fill the rest of the text, so "#12" is an id while "#" and "#12a" find
    // nothing.
    if (ec != std::errc() || p != end) return nullptr;
    for (GameObject* g : AllObjects()) {
      if (g->GetInstanceID() == id) return g;
    }
    return nullptr;
  }
  if (pathOrId.front() == '/') pathOrId.remove_prefix(1);
  const size_t slash = pathOrId.find('/');
  const std::string_view rootName = pathOrId.substr(0, slash);
  for (engine::Scene* s : engine::Engine::Current().loadedScenes()) {
    for (const auto& r : s->roots()) {
      if (r->IsMarkedForDestroy() || r->name() != rootName) continue;
      if (slash == std::string_view::npos) return r.get();
      // A root that lacks the rest of the path does not end the search, since another root of the
      // same name may have it.
      if (engine::Transform* t = r->transform()->Find(pathOrId.substr(slash + 1))) return t->gameObject();
    }
  }
  return nullptr;
}

engine::Component* FindComponent(GameObject* go, std::string_view typeName) {
  if (!go) return nullptr;
  for (const auto& c : go->components()) {
    if (!c->IsMarkedForDestroy() && c->TypeName() == typeName) return c.get();
  }
  return nullptr;
}

}  // namespace automation
