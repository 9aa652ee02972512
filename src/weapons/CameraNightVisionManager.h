#pragma once
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "ui/BattlePanel.h"

namespace engine {
class GameObject;
}

// Switches the battle view between normal and night vision: the light level, the analog-TV and
// white-balance effects on the weapon's gun camera, and each listed animal's materials.
class CameraNightVisionManager final : public engine::MonoBehaviour, public INightVisionSwitch {
 public:
  enum class State { night = 0, normal = 1 };
  static constexpr float kNightLight = 0.5f;
  static constexpr float kNormalLight = 1.5f;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void Reflect(engine::Reflector& r) override;

  void TurnToNightMode() override;
  void TurnToNarmal() override;

  // The last one created; null once it is gone.
  [[nodiscard]] static CameraNightVisionManager* Instance() { return instance_.Get(); }

  State state = State::normal;

 private:
  void NightObj(engine::GameObject* obj);
  void UnnightObj(engine::GameObject* obj);
  [[nodiscard]] engine::GameObject* GunCameraObject() const;
  [[nodiscard]] engine::GameObject* ScopeCameraObject() const;

  static inline engine::Handle<CameraNightVisionManager> instance_;
};
