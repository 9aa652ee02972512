#pragma once
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {
class GameObject;
}

// The marker over a mission-target animal: data only, moved into place by AnmBase::setTask.
class TaskController final : public engine::MonoBehaviour {
 public:
  void Reflect(engine::Reflector& r) override;

  engine::Handle<engine::GameObject> panel;
  bool show = false;
};
