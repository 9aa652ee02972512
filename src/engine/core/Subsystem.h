#pragma once

namespace engine {

class Scene;

// A per-engine service called at fixed points of the frame (see Engine::Tick). Subsystems are
// called in the order they were added.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void OnInput() {}
  virtual void OnAutomation() {}
  // Inside every fixed step, after the behaviours' FixedUpdate.
  virtual void OnFixedStep() {}
  // After Update and routines.
  virtual void OnTweens() {}
  virtual void OnAnimators() {}
  // After LateUpdate, before the destroy flush.
  virtual void OnLateUpdateDone() {}
  virtual void OnRender() {}
  // After WaitForEndOfFrame routines.
  virtual void OnEndOfFrame() {}
  virtual void OnSceneUnloading(Scene& /*scene*/) {}
  virtual void OnSceneLoaded(Scene& /*scene*/) {}
};

}  // namespace engine
