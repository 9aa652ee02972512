#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"

namespace engine {

class Collision;
class Collider;

// Base of game scripts: lifecycle calls (from Behaviour), routines, delayed calls, messages,
// application events and physics contacts.
class MonoBehaviour : public Behaviour {
 public:
  MonoBehaviour();
  ~MonoBehaviour() override;

  // Runs the routine synchronously up to its first wait. Routines stop when this object is
  // deactivated or destroyed, not when the behaviour is only disabled. Starting one on an
  // inactive object, or from the destroy callbacks, logs an error and returns a null handle; an
  // object marked by Destroy this frame may still start one (it stops at the flush).
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(Coroutine coroutine);
  void StopAllCoroutines();

  // Calls `action` after `delay` seconds of game time (and then every `repeatRate` seconds when
  // repeating). Delayed calls survive deactivation and stop when the behaviour is destroyed.
  void Invoke(std::function<void()> action, float delay);
  void InvokeRepeating(std::function<void()> action, float delay, float repeatRate);
  void CancelInvoke();
  [[nodiscard]] bool IsInvoking() const;

  // Message handlers reached by GameObject::SendMessage(method, text).
  void RegisterMessageHandler(const std::string& method, std::function<void(const std::string&)> handler);
  bool HandleMessage(const std::string& method, const std::string& argument);

  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  // After the cameras have drawn the scene; immediate line drawing goes here. Like the frame
  // hooks, an override never calls this base version.
  virtual void OnRenderObject() { MarkHookUnused(Hook::RenderObject); }

  // Engine side.
  [[nodiscard]] uint64_t routineOwnerKey() const { return routineKey_; }
  void OnStoppedBeingActive() override;

 private:
  uint64_t routineKey_;
  std::unordered_map<std::string, std::function<void(const std::string&)>> messageHandlers_;
};

}  // namespace engine
