/*
 * Turns changes of enablement, activation and destruction into script callbacks, run through
 * SafeCall. RefreshLifecycle compares the wanted state with enabledState_ and acts only on a
 * difference. Start is queued with the engine and runs later through RunStart, while
 * RunDestroyCallbacks ends the sequence for good.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/SafeCall.h"

namespace engine {

void Behaviour::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  RefreshLifecycle();
}

void Behaviour::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("enabled", enabled_);
}

void Behaviour::RefreshLifecycle() {
  GameObject* go = gameObject();
  if (!go || destroyedCallbacks_ || go->isTemplate()) return;
  Engine& engine = Engine::Current();
  if (engine.lifecycleHeld()) {
    engine.DeferLifecycle(this);
    return;
  }
  if (!awakeCalled_ && go->activeInHierarchy()) {
    awakeCalled_ = true;
    SafeCall("Awake", [&] { Awake(); });
  }
  // Awake may have changed activation or enabled; read them again.
  const bool want =
      enabled_ && awakeCalled_ && !destroyedCallbacks_ && !IsMarkedForDestroy() && go->activeInHierarchy();
  if (want && !enabledState_) {
    // Recorded before the callback, so a nested refresh from OnEnable finds no difference and does
    // not call it twice.
    SetEnabledState(true);
    if (!startCalled_) engine.QueueStart(this);
    SafeCall("OnEnable", [&] { OnEnable(); });
  } else if (!want && enabledState_) {
    SetEnabledState(false);
    SafeCall("OnDisable", [&] { OnDisable(); });
  }
}

void Behaviour::SetEnabledState(bool value) {
  enabledState_ = value;
  if (Engine* e = Engine::CurrentOrNull()) e->NoteEnabledState(this);
}

void Behaviour::RunStart() {
  // One disabled while queued is skipped with startCalled_ still false, so its next enabling
  // queues it again.
  if (startCalled_ || !enabledState_) return;
  startCalled_ = true;
  SafeCall("Start", [&] { Start(); });
}

void Behaviour::RunDestroyCallbacks() {
  if (destroyedCallbacks_) return;
  if (enabledState_) {
    SetEnabledState(false);
    SafeCall("OnDisable", [&] { OnDisable(); });
  }
  // From here RefreshLifecycle returns early, so OnDestroy cannot re-enable it.
  destroyedCallbacks_ = true;
  OnStoppedBeingActive();
  if (awakeCalled_) SafeCall("OnDestroy", [&] { OnDestroy(); });
}

}  // namespace engine
