#include "engine/core/Object.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

// Slot 0 is the null handle. Freed slots are reused with a new generation.
struct Registry {
  std::vector<Slot> slots{Slot{}};
  std::vector<uint32_t> freeList;
  size_t live = 0;
  int nextInstanceId = 1;
};

Registry& Reg() {
  static Registry r;
  return r;
}

}  // namespace

HandleBase::HandleBase(const Object* object) {
  if (object) {
    index_ = object->registrySlot();
    generation_ = object->registryGeneration();
  }
}

Object* HandleBase::GetObject() const {
  if (index_ == 0) return nullptr;
  return Object::FromSlot(index_, generation_);
}

Object::Object() : Object(std::string()) {}

Object::Object(std::string name) : name_(std::move(name)) {
  auto& r = Reg();
  if (!r.freeList.empty()) {
    slot_ = r.freeList.back();
    r.freeList.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(r.slots.size());
    r.slots.push_back(Slot{});
  }
  r.slots[slot_].object = this;
  ++r.live;
  // Instance ids of objects are negative, as in the engine this mirrors; they are never reused.
  instanceId_ = -(r.nextInstanceId++);
}

Object::~Object() {
  auto& r = Reg();
  Slot& s = r.slots[slot_];
  s.object = nullptr;
  ++s.generation;
  r.freeList.push_back(slot_);
  --r.live;
}

void Object::ForEachLiveObject(const std::function<void(Object&)>& visit) {
  for (const Slot& s : Reg().slots) {
    if (s.object) visit(*s.object);
  }
}

uint32_t Object::registryGeneration() const { return Reg().slots[slot_].generation; }

Object* Object::FromSlot(uint32_t slot, uint32_t generation) {
  auto& r = Reg();
  if (slot >= r.slots.size()) return nullptr;
  const Slot& s = r.slots[slot];
  return s.generation == generation ? s.object : nullptr;
}

size_t Object::LiveObjectCount() { return Reg().live; }

void Object::Destroy(Object* object, float delay) {
  if (!object) return;
  Engine::Current().ScheduleDestroy(object, delay);
}

void Object::DestroyImmediate(Object* object) {
  if (!object) return;
  Engine::Current().DestroyNow(object);
}

void Object::DontDestroyOnLoad(Object* object) {
  GameObject* go = dynamic_cast<GameObject*>(object);
  if (!go) {
    if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
  }
  if (!go) return;
  // Only a root can be kept; the engine keeps the whole tree of the object's root.
  while (go->parent()) go = go->parent();
  Engine::Current().MoveToDontDestroy(go);
}

}  // namespace engine
