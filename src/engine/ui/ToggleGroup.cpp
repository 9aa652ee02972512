/*
 * Holds the registered toggles and switches the rest off when one comes on. Each switch goes
 * through the toggle's own Set, which asks ActiveToggles whether another is still on, so the new
 * toggle must be registered and on before NotifyToggleOn.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::Reflect(Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("allowSwitchOff", allowSwitchOff);
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  for (const auto& h : toggles_) {
    if (h.Get() == toggle) return;
  }
  toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
  // Also drops handles whose toggle is gone.
  toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                [toggle](const Handle<Toggle>& h) { return !h || h.Get() == toggle; }),
                 toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  // Iterates over a copy, since listeners may register or unregister toggles meanwhile.
  const auto snapshot = toggles_;
  for (const auto& h : snapshot) {
    Toggle* t = h.Get();
    if (!t || t == toggle) continue;
    if (sendCallback) {
      t->SetIsOn(false);
    } else {
      t->SetIsOnWithoutNotify(false);
    }
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  for (const auto& h : toggles_) {
    if (const Toggle* t = h.Get(); t && t->isOn()) return true;
  }
  return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (const auto& h : toggles_) {
    if (Toggle* t = h.Get(); t && t->isOn()) out.push_back(t);
  }
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  const bool old = allowSwitchOff;
  // Lifted for the loop, as Toggle::Set would otherwise refuse to switch off the last active one.
  allowSwitchOff = true;
  const auto snapshot = toggles_;
  for (const auto& h : snapshot) {
    if (Toggle* t = h.Get()) sendCallback ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
  }
  allowSwitchOff = old;
}

}  // namespace engine
