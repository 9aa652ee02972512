#pragma once
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "services/AudioType.h"

class UIController;

// Small steps every meta screen takes: sounds, localised texts, money through the hub.
namespace screens {

void PlaySound(AudioType type);
inline void PlayClick() { PlaySound(AudioType::按钮点击); }
// The text of `id` in the player's language; the id itself when the table lacks it, so a missing
// row shows up on screen instead of an empty widget.
[[nodiscard]] std::string LocalText(std::string_view id);
// Adds money with the hub's coin flight; straight into the profile when there is no hub yet.
void AddMoney(int money, int coins);
// Shows a toast through the event centre.
void ShowTips(const std::string& text);
// Calls `onClick` when the button (or the object's listener) is clicked.
void OnClick(engine::GameObject* go, std::function<void()> onClick);
// The menu hub if one exists; never makes one (a hub without its layout is no use).
[[nodiscard]] UIController* Hub();
void SetActive(const engine::Handle<engine::GameObject>& go, bool active);

}  // namespace screens
