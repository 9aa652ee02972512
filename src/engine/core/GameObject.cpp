/*
 * Keeps a tree of named objects that own their components and children through unique_ptr, with a
 * scene owning each root that is placed in it. Activation, removal and attaching can run script
 * callbacks that change the tree, so those paths hold handles and look again after each call.
 * Activity, scene and template state are not cached on descendants but found by walking up the
 * parent chain. Searches go down from the roots of the loaded scenes. Cloning first builds a
 * parallel tree, then copies field values, then points references at the copies, all under a
 * lifecycle hold.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"

namespace engine {

// A parent's AttachChild takes ownership, otherwise the active scene's root list does; the
// returned pointer does not own the object.
GameObject* GameObject::Create(std::string name, Transform* parent) {
  auto owned = std::make_unique<GameObject>(std::move(name));
  GameObject* raw = owned.get();
  if (parent) {
    parent->gameObject()->AttachChild(std::move(owned));
  } else {
    Scene& scene = Engine::Current().activeScene();
    raw->scene_ = &scene;
    scene.roots().push_back(std::move(owned));
  }
  return raw;
}

// The caller owns the result, since it enters no scene. The flag on the root makes the whole tree
// below it count as inactive, whatever the members' own flags say.
std::unique_ptr<GameObject> GameObject::CreateTemplate(std::string name) {
  auto owned = std::make_unique<GameObject>(std::move(name));
  owned->templateRoot_ = true;
  return owned;
}

// The transform is attached first, so transform_ is set before other components arrive, and it
// also sits in components_, which owns it.
GameObject::GameObject(std::string name) : Object(std::move(name)) {
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  Attach(std::move(t));
}

GameObject::~GameObject() {
  // Children first, then components, so no component outlives the object it points at.
  children_.clear();
  // The engine's behaviour list holds raw pointers, so each script leaves it before being freed.
  // The engine may already be gone, hence the null check.
  Engine* engine = Engine::CurrentOrNull();
  for (auto& c : components_) {
    if (engine) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) engine->UnregisterBehaviour(b);
    }
  }
  components_.clear();
}

// Components carry a copy of the object's name, so a rename has to reach each of them.
void GameObject::SetName(std::string name) {
  Object::SetName(name);
  for (auto& c : components_) c->SetName(name);
}

// The component gets its owner, its name and its place in the list before RefreshLifecycle,
// because that call can run script code that looks at the object.
Component* GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->AttachTo(this);
  raw->SetName(this->name());
  components_.push_back(std::move(component));
  if (auto* b = dynamic_cast<Behaviour*>(raw)) {
    // Template scripts never run, so the frame loop does not need to know them.
    if (!isTemplate()) {
      if (Engine* e = Engine::CurrentOrNull()) e->RegisterBehaviour(b);
    }
    b->RefreshLifecycle();
  }
  return raw;
}

// A transform replaces the current one instead of joining it, so the object keeps exactly one. The
// cast is only a test; release() then hands the same pointer on under its derived type.
Component* GameObject::AddComponentInstance(std::unique_ptr<Component> component) {
  if (auto* t = dynamic_cast<Transform*>(component.get())) {
    (void)t;
    ReplaceTransform(std::unique_ptr<Transform>(static_cast<Transform*>(component.release())));
    return transform_;
  }
  return Attach(std::move(component));
}

// The local pose is copied first because the old transform is freed when its slot is overwritten.
// Reusing that slot keeps the component order.
void GameObject::ReplaceTransform(std::unique_ptr<Transform> t) {
  t->SetLocalPosition(transform_->localPosition());
  t->SetLocalRotation(transform_->localRotation());
  t->SetLocalScale(transform_->localScale());
  t->AttachTo(this);
  t->SetName(name());
  Transform* raw = t.get();
  for (auto& c : components_) {
    if (c.get() == transform_) {
      c = std::move(t);
      break;
    }
  }
  transform_ = raw;
  raw->MarkRectSyncDirty();
  Transform::NoteParentChanged();  // roots cached elsewhere may be this transform
}

// A component that is null or not in this object's list is ignored.
void GameObject::RemoveComponent(Component* component) {
  auto find = [&] {
    return std::find_if(components_.begin(), components_.end(),
                        [&](const std::unique_ptr<Component>& c) { return c.get() == component; });
  };
  if (find() == components_.end()) return;
  if (auto* b = dynamic_cast<Behaviour*>(component)) {
    // OnDisable/OnDestroy may add or remove components or destroy this object: look again after.
    const HandleBase self(this), target(component);
    b->RunDestroyCallbacks();
    // Either the object or the component may have been freed by the callbacks; in both cases
    // nothing is left here to unregister or erase.
    if (!self.GetObject() || !target.GetObject()) return;
    if (Engine* e = Engine::CurrentOrNull()) e->UnregisterBehaviour(b);
  }
  // The earlier position may be stale after the callbacks, and the component may no longer be in
  // the list, so it is searched for again.
  if (auto it = find(); it != components_.end()) components_.erase(it);
}

// Only the root's flag counts, so a member's answer changes when its tree is attached elsewhere.
bool GameObject::isTemplate() const {
  const GameObject* g = this;
  while (g->parent_) g = g->parent_;
  return g->templateRoot_;
}

// One inactive ancestor is enough: with A active, B inactive below it and C active below B, C
// gives false.
bool GameObject::activeInHierarchy() const {
  if (!activeSelf_) return false;
  if (parent_) return parent_->activeInHierarchy();
  return !templateRoot_;
}

// Only a root stores its scene; children have a null scene_, so the answer comes from the top of
// the chain.
Scene* GameObject::scene() const {
  const GameObject* g = this;
  while (g->parent_) g = g->parent_;
  return g->scene_;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // The effective state is compared, not just the flag: switching on a child of an inactive parent
  // gives false before and after, so no callbacks run until the parent is switched on.
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  const bool now = activeInHierarchy();
  if (was == now) return;
  ApplyActivation(now);
}

// The caller must read activeInHierarchy() before moving the object and pass it here, as the old
// state cannot be worked out afterwards.
void GameObject::RefreshAfterHierarchyChange(bool wasActiveInHierarchy) {
  const bool now = activeInHierarchy();
  if (wasActiveInHierarchy == now) return;
  ApplyActivation(now);
}

// On deactivation the whole tree is first told that it stopped being active, and only then are the
// lifecycle states refreshed.
void GameObject::ApplyActivation(bool nowActive) {
  const HandleBase self(this);
  // Stopping routines destroys their frames, whose destructors may run any code.
  if (!nowActive) NotifyDeactivated(true);
  if (self.GetObject()) RefreshLifecycleTree();
}

namespace {

// Callbacks may reorder, move, destroy or add children and components while a walk runs: the walk
// visits the members there were when it began, through handles, and each only while it is still
// ours. Newcomers bring themselves up to date when they are attached.
std::vector<Handle<Component>> SnapshotComponents(const std::vector<std::unique_ptr<Component>>& list) {
  std::vector<Handle<Component>> out;
  out.reserve(list.size());
  for (const auto& c : list) out.emplace_back(c.get());
  return out;
}

std::vector<Handle<GameObject>> SnapshotChildren(const std::vector<std::unique_ptr<GameObject>>& list) {
  std::vector<Handle<GameObject>> out;
  out.reserve(list.size());
  for (const auto& c : list) out.emplace_back(c.get());
  return out;
}

}  // namespace

void GameObject::NotifyDeactivated(bool wasActive) {
  if (!wasActive) return;
  const HandleBase self(this);
  for (const auto& h : SnapshotComponents(components_)) {
    if (!self.GetObject()) return;
    Component* c = h.Get();
    // A component that was freed or moved to another object by an earlier callback is passed over.
    if (!c || c->gameObject() != this) continue;
    if (auto* b = dynamic_cast<Behaviour*>(c)) b->OnStoppedBeingActive();
  }
  if (!self.GetObject()) return;
  for (const auto& h : SnapshotChildren(children_)) {
    if (!self.GetObject()) return;
    GameObject* child = h.Get();
    if (!child || child->parent_ != this) continue;
    // A child whose own flag is off was already inactive before this change, so it and its subtree
    // have nothing to stop.
    if (child->activeSelf_) child->NotifyDeactivated(true);
  }
}

void GameObject::RefreshLifecycleTree() {
  // RefreshLifecycle does only what a member still needs, so one that a callback already brought
  // up to date (or that moved and came back) is left as it is.
  const HandleBase self(this);
  for (const auto& h : SnapshotComponents(components_)) {
    if (!self.GetObject()) return;
    Component* c = h.Get();
    if (!c || c->gameObject() != this) continue;
    if (auto* b = dynamic_cast<Behaviour*>(c)) b->RefreshLifecycle();
  }
  if (!self.GetObject()) return;  // the last call may have freed this object
  for (const auto& h : SnapshotChildren(children_)) {
    if (!self.GetObject()) return;
    GameObject* child = h.Get();
    if (!child || child->parent_ != this) continue;
    // Inactive children are visited too, unlike in NotifyDeactivated; RefreshLifecycle decides
    // what each script needs.
    child->RefreshLifecycleTree();
  }
}

namespace {
// Gives the members below an explicit Destroy their mark from it; clears inherited marks elsewhere.
bool SetInheritedDestroyMark(GameObject& go, bool marked) {
  // An object with its own Destroy request keeps its mark, and so does everything below it, so the
  // walk stops here. The result tells whether any inherited mark was cleared.
  if (go.destroyRequested()) return false;
  bool cleared = false;
  auto apply = [&](Object& o) {
    if (marked) {
      o.MarkForDestroy();
    } else if (o.IsMarkedForDestroy() && !o.destroyRequested()) {
      o.ClearInheritedDestroyMark();
      cleared = true;
    }
  };
  apply(go);
  for (const auto& c : go.components()) apply(*c);
  // The recursive call stands left of the || so that it runs for each child; the other way round,
  // the first cleared mark would skip the remaining siblings.
  for (const auto& child : go.children()) cleared = SetInheritedDestroyMark(*child, marked) || cleared;
  return cleared;
}
}  // namespace

// Meant for after a change of parent: a marked parent passes its mark down, while an unmarked
// parent or none at all clears inherited marks.
bool GameObject::FollowAncestorDestroyMark() {
  return SetInheritedDestroyMark(*this, parent_ && parent_->IsMarkedForDestroy());
}

void GameObject::ForEachInTree(const std::function<void(GameObject&)>& f) {
  f(*this);
  // The size is read again on each turn, so children that f appends are visited as well.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->ForEachInTree(f);
}

// Hands ownership to the caller, and dropping the result frees the object. It gives null when
// there is neither parent nor scene. No lifecycle work happens here.
std::unique_ptr<GameObject> GameObject::DetachFromParent() {
  std::vector<std::unique_ptr<GameObject>>* list = nullptr;
  if (parent_) {
    list = &parent_->children_;
  } else if (scene_) {
    list = &scene_->roots();
  }
  if (!list) return nullptr;
  for (auto it = list->begin(); it != list->end(); ++it) {
    if (it->get() == this) {
      // The pointer is moved out before the erase, which would otherwise free this object.
      std::unique_ptr<GameObject> owned = std::move(*it);
      list->erase(it);
      parent_ = nullptr;
      scene_ = nullptr;
      return owned;
    }
  }
  return nullptr;
}

// Takes ownership and clears the scene and template flag, which only mean something on a root.
// Lifecycle states are not refreshed here.
void GameObject::AttachChild(std::unique_ptr<GameObject> child, int index) {
  GameObject* raw = child.get();
  child->parent_ = this;
  child->scene_ = nullptr;
  child->templateRoot_ = false;
  // With three children, index 1 puts the new one between the first and second, while -1 or 3
  // appends it.
  if (index < 0 || index >= static_cast<int>(children_.size())) {
    children_.push_back(std::move(child));
  } else {
    children_.insert(children_.begin() + index, std::move(child));
  }
  // Under a new parent: the canvas pass must visit it, and the new chain above must carry the
  // ticks of what is below (a copy's nodes may be stamped already).
  if (Transform* t = raw->transform()) {
    t->MarkRectSyncDirty();
    t->MarkMoved();
  }
}

namespace {

// Depth first, parent before children; an inactive object hides its whole subtree.
GameObject* FindByName(GameObject& go, std::string_view name) {
  if (!go.activeSelf()) return nullptr;
  if (go.name() == name) return &go;
  for (const auto& child : go.children()) {
    if (GameObject* hit = FindByName(*child, name)) return hit;
  }
  return nullptr;
}

template <class F>
void ForEachActive(GameObject& go, F&& f) {
  if (!go.activeSelf()) return;
  f(go);
  for (const auto& child : go.children()) ForEachActive(*child, f);
}

}  // namespace

GameObject* GameObject::Find(std::string_view path) {
  Engine& e = Engine::Current();
  if (path.find('/') != std::string_view::npos) {
    // "/A/B" starts at a root; "A/B" matches an active object A anywhere with a child path B.
    const bool fromRoot = path.front() == '/';
    if (fromRoot) path.remove_prefix(1);
    // For "/A/B/C" the leading slash is gone by now, so first is "A" and rest is "B/C". For "/A"
    // no slash is left, rest is empty and the root A itself is the match.
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    GameObject* hit = nullptr;
    auto tryStart = [&](GameObject& g) {
      // ForEachActive cannot stop early, so once there is a hit the remaining visits fall through
      // here.
      if (hit || g.name() != first || !g.activeInHierarchy()) return;
      if (rest.empty()) {
        hit = &g;
        return;
      }
      Transform* t = g.transform()->Find(rest);
      // The object at the end of the path must be active as well; if not, the search goes on with
      // the next object named first.
      if (t && t->gameObject()->activeInHierarchy()) hit = t->gameObject();
    };
    for (Scene* s : e.loadedScenes()) {
      for (const auto& root : s->roots()) {
        if (fromRoot) {
          tryStart(*root);
        } else {
          ForEachActive(*root, tryStart);
        }
        if (hit) return hit;
      }
    }
    return nullptr;
  }
  for (Scene* s : e.loadedScenes()) {
    for (const auto& root : s->roots()) {
      if (GameObject* hit = FindByName(*root, path)) return hit;
    }
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (Scene* s : Engine::Current().loadedScenes()) {
    for (const auto& root : s->roots()) {
      ForEachActive(*root, [&](GameObject& g) {
        if (g.tag() == tag) out.push_back(&g);
      });
    }
  }
  return out;
}

// Collects all matches and takes the first in scene and hierarchy order, so it costs a full walk
// even when the first object matches.
GameObject* GameObject::FindWithTag(std::string_view tag) {
  auto all = FindGameObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

bool GameObject::SendMessage(const std::string& method, const std::string& argument,
                             SendMessageOptions options) {
  bool handled = false;
  for (size_t i = 0; i < components_.size(); ++i) {
    if (auto* mb = dynamic_cast<MonoBehaviour*>(components_[i].get())) {
      // HandleMessage comes first in the expression so that later scripts still get the message
      // after one has handled it.
      handled = mb->HandleMessage(method, argument) || handled;
    }
  }
  if (!handled && options == SendMessageOptions::RequireReceiver) {
    Log::Error("SendMessage {} has no receiver!", method);
  }
  return handled;
}

// ---- cloning ----

namespace {

// The map leads from each copied object or component to its copy and serves to redirect
// references; the list keeps the pairs whose fields are still to be copied.
struct CloneContext {
  std::unordered_map<const Object*, Object*> map;
  std::vector<std::pair<Component*, Component*>> components;  // (original, copy)
};

// Builds only the structure. Field values wait until the whole tree exists, because a reference
// may point at a node that this walk has not reached yet.
std::unique_ptr<GameObject> CloneNode(const GameObject& src, CloneContext& ctx) {
  auto dst = std::make_unique<GameObject>(src.name());
  dst->SetTag(src.tag());
  dst->SetLayer(src.layer());
  if (!src.activeSelf()) dst->SetActive(false);
  ctx.map[&src] = dst.get();
  for (const auto& c : src.components()) {
    // Parts already marked for destruction are left out, and having no map entry, references to
    // them are not redirected.
    if (c->IsMarkedForDestroy()) continue;
    const Component& component = *c;
    const std::type_info& type = typeid(component);
    if (c.get() == src.transform()) {
      // The new object already has a plain Transform; a derived type is created and swapped in
      // before the map records dst->transform(), since the swap frees the old one.
      if (type != typeid(Transform)) {
        auto t = ComponentRegistry::Create(type);
        if (t) dst->AddComponentInstance(std::move(t));
      }
      ctx.map[c.get()] = dst->transform();
      ctx.components.emplace_back(c.get(), dst->transform());
      continue;
    }
    auto copy = ComponentRegistry::Create(type);
    if (!copy) {
      Log::Error("Instantiate: component {} of '{}' cannot be copied (no default constructor)", c->TypeName(),
                 src.name());
      continue;
    }
    Component* raw = dst->AddComponentInstance(std::move(copy));
    ctx.map[c.get()] = raw;
    ctx.components.emplace_back(c.get(), raw);
  }
  for (const auto& child : src.children()) {
    if (child->IsMarkedForDestroy()) continue;
    dst->AttachChild(CloneNode(*child, ctx));
  }
  return dst;
}

// A reference to something inside the original moves to its copy: a script's handle to the
// original's child "Muzzle" becomes one to the copied "Muzzle". Empty handles and those to outside
// objects stay as copied. Lists are handled element by element, including nested ones.
void RemapHandles(const FieldRef& f, const CloneContext& ctx) {
  if (f.kind == FieldKind::Handle) {
    Object* target = f.handle().GetObject();
    auto it = target ? ctx.map.find(target) : ctx.map.end();
    if (it != ctx.map.end()) f.handle() = HandleBase(it->second);
  } else if (f.kind == FieldKind::List) {
    const size_t n = f.listSize(f.ptr);
    for (size_t i = 0; i < n; ++i) RemapHandles(f.listElement(f.ptr, i), ctx);
  }
}

GameObject* CloneInto(const GameObject* original, Transform* parent, bool placeInWorld,
                      const Vector3* position, const Quaternion* rotation) {
  if (!original) {
    Log::Error("Instantiate: the object to instantiate is null");
    return nullptr;
  }
  Engine& engine = Engine::Current();
  // The unfinished copy has no parent and no template flag, so it already counts as active.
  // Without the hold, Awake could run before fields, references and position are set.
  LifecycleHold hold;
  CloneContext ctx;
  std::unique_ptr<GameObject> copy = CloneNode(*original, ctx);
  // Field values, then references that point inside the original remapped to the copy.
  for (auto& [src, dst] : ctx.components) {
    FieldCollector from, to;
    src->Reflect(from);
    dst->Reflect(to);
    // The two field lists are paired by position; the smaller count keeps the index inside both.
    const size_t n = std::min(from.fields.size(), to.fields.size());
    for (size_t i = 0; i < n; ++i) CopyField(to.fields[i].ref, from.fields[i].ref);
    for (size_t i = 0; i < n; ++i) RemapHandles(to.fields[i].ref, ctx);
  }
  // Only the root gets the suffix: "Gun" becomes "Gun(Clone)", while its children keep their
  // names.
  copy->SetName(original->name() + "(Clone)");
  GameObject* raw = copy.get();
  const Vector3 worldPos = original->transform()->position();
  const Quaternion worldRot = original->transform()->rotation();
  if (parent) {
    parent->gameObject()->AttachChild(std::move(copy));
  } else {
    Scene& scene = engine.activeScene();
    raw->SetSceneOfRoot(&scene);
    scene.roots().push_back(std::move(copy));
  }
  // position and rotation come as a pair: rotation is read without a check of its own. With
  // neither a pose nor placeInWorld, the copied local pose stays, so local (1,0,0) under an
  // unrotated, unscaled parent at (10,0,0) ends up at (11,0,0).
  if (position) {
    raw->transform()->SetPosition(*position);
    raw->transform()->SetRotation(*rotation);
  } else if (placeInWorld && parent) {
    raw->transform()->SetPosition(worldPos);
    raw->transform()->SetRotation(worldRot);
  }
  // The hold is still in place, so the callbacks this calls for wait until the outermost hold
  // ends, which may be the caller's.
  raw->RefreshLifecycleTree();
  return raw;
}

}  // namespace

GameObject* Object::Instantiate(const GameObject* original) {
  return CloneInto(original, nullptr, false, nullptr, nullptr);
}

// With worldPositionStays the copy takes the original's world position and rotation; its local
// scale is not adjusted to the new parent.
GameObject* Object::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
  return CloneInto(original, parent, worldPositionStays, nullptr, nullptr);
}

// The pose is in world space even with a parent, as it is applied after attaching.
GameObject* Object::Instantiate(const GameObject* original, const Vector3& position,
                                const Quaternion& rotation, Transform* parent) {
  return CloneInto(original, parent, false, &position, &rotation);
}

}  // namespace engine
