#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

// A component that can be enabled and that receives the lifecycle calls: Awake when its object
// first becomes active, OnEnable/OnDisable whenever it starts or stops being active and enabled,
// Start once before its first Update, then Update/FixedUpdate/LateUpdate each frame while it is
// active and enabled, and OnDestroy when it goes (only if Awake ran).
class Behaviour : public Component {
 public:
  // The per-frame hooks. A base hook does nothing but note that this class leaves it alone, so
  // the frame loop stops calling it; an override therefore never calls the base hook.
  enum class Hook : uint8_t { Update = 1, FixedUpdate = 2, LateUpdate = 4, RenderObject = 8 };

  [[nodiscard]] bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Enabled, on an object active in the hierarchy, and past Awake.
  [[nodiscard]] bool isActiveAndEnabled() const { return enabledState_; }

  void Reflect(Reflector& r) override;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { MarkHookUnused(Hook::Update); }
  virtual void FixedUpdate() { MarkHookUnused(Hook::FixedUpdate); }
  virtual void LateUpdate() { MarkHookUnused(Hook::LateUpdate); }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Engine side: lifecycle state.
  [[nodiscard]] bool awakeCalled() const { return awakeCalled_; }
  [[nodiscard]] bool startCalled() const { return startCalled_; }
  // OnDisable/OnDestroy of its destruction have begun.
  [[nodiscard]] bool destroyCallbacksRan() const { return destroyedCallbacks_; }
  // Brings the enable state in line with enabled/activeInHierarchy, calling Awake, OnEnable or
  // OnDisable as needed. Deferred while the engine builds a scene or a clone.
  void RefreshLifecycle();
  void RunStart();
  void RunDestroyCallbacks();
  virtual void OnStoppedBeingActive() {}
  // The hook was found not overridden (its base version ran).
  [[nodiscard]] bool HookUnused(Hook hook) const { return (unusedHooks_ & static_cast<uint8_t>(hook)) != 0; }
  void MarkHookUnused(Hook hook) { unusedHooks_ |= static_cast<uint8_t>(hook); }
  [[nodiscard]] uint8_t unusedHooks() const { return unusedHooks_; }
  // Where the engine keeps this behaviour in its list (a hint; the engine checks it).
  size_t engineSlot_ = 0;

 private:
  bool enabled_ = true;
  bool awakeCalled_ = false;
  bool startCalled_ = false;
  bool enabledState_ = false;
  bool destroyedCallbacks_ = false;
  uint8_t unusedHooks_ = 0;

  void SetEnabledState(bool value);
};

}  // namespace engine
