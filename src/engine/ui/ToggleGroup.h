#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {

class Toggle;

// At most one of its toggles is on (exactly one unless allowSwitchOff).
class ToggleGroup final : public MonoBehaviour {
 public:
  void Reflect(Reflector& r) override;

  bool allowSwitchOff = false;

  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  // Turns the other toggles off (with their notifications) when `toggle` comes on.
  void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
  [[nodiscard]] bool AnyTogglesOn() const;
  [[nodiscard]] std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool sendCallback = true);

 private:
  std::vector<Handle<Toggle>> toggles_;
};

}  // namespace engine
