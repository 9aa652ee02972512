/*
 * Small helpers for the menu screens that look up the service they need on each call and skip the
 * step, or fall back, when it does not exist yet.
 */
#include "screens/ScreenSupport.h"

#include "battle/EventCenter.h"
#include "data/DataManager.h"
#include "profile/SaveData.h"
#include "services/AudioManager.h"
#include "battle/IMenuShell.h"
#include "ui/UIController.h"
#include "ui/UIEventListener.h"
#include "engine/core/FindObjects.h"

namespace screens {

void PlaySound(AudioType type) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(type, 1);
}

std::string LocalText(std::string_view id) {
  if (DataManager* data = DataManager::Instance()) {
    if (auto text = data->GetLocalText(id)) return *text;
  }
  return std::string(id);
}

void AddMoney(int money, int coins) {
  if (IMenuShell* shell = IMenuShell::Current()) {
    shell->AddMoney(money, coins);
    return;
  }
  // Without a shell the balance is changed directly and `coins` is ignored: 500 held plus 300
  // gives 800.
  SaveData& profile = SaveData::Instance();
  profile.SetMoney(profile.Money() + money);
}

void ShowTips(const std::string& text) { (void)EventCenter::Broadcast(EventTypeEnum::ShowTips, text); }

void OnClick(engine::GameObject* go, std::function<void()> onClick) {
  if (!go) return;
  if (auto* button = go->GetComponent<engine::Button>()) {
    button->onClick.AddListener(std::move(onClick));
  } else {
    // The listener passes the clicked object, which `onClick` does not take, so a wrapper drops
    // it.
    UIEventListener::GET(go)->OnClick.AddListener([f = std::move(onClick)](engine::GameObject*) { f(); });
  }
}

UIController* Hub() {
  // With several controllers alive, the first one found is returned.
  auto found = engine::FindObjectsOfType<UIController>();
  return found.empty() ? nullptr : found.front();
}

void SetActive(const engine::Handle<engine::GameObject>& go, bool active) {
  if (engine::GameObject* g = go.Get()) g->SetActive(active);
}

}  // namespace screens
