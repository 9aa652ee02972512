/*
 * Logs messages, shows tips and runs the entries of the developer menu, all on static state shared
 * by the whole program. Tips appear on screen only after Init has made the tips object; before
 * that they are just logged. Menu entries are collected from any caller and work without Init.
 */
#include "sdk/ZDebug.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/routine/RoutineScheduler.h"
#include "sdk/SdkViews.h"
#include "sdk/ZDebugTips.h"

namespace Zelk {

bool IsRoutineRunning(const engine::Coroutine& c) {
  auto* scheduler = engine::RoutineScheduler::Current();
  return c && scheduler && scheduler->IsRunning(c);
}

void ZDebug::ShowTip(const std::string& text) {
  Log("ShowTip:", text);
  if (ZDebugTips* tips = _Tips.Get()) tips->ShowTips(text, kTipSeconds);
}

void ZDebug::ShowTip(const ZError& error) {
  const std::string text = error.GetText();
  LogError("ShowTip:", text);
  if (ZDebugTips* tips = _Tips.Get()) tips->ShowTips(text, kTipSeconds);
}

void ZDebug::RegistDebugMenu(std::vector<DebugMenu> entries) {
  // Entries are appended in order and IDs are not compared, so registering the same entry twice
  // lists it twice.
  for (auto& e : entries) MenuList.push_back(std::move(e));
}

void ZDebug::Init(engine::MonoBehaviour* behaviour) {
  if (_Tips.Get()) return;
  RegisterSdkViews();
  engine::GameObject* prefab = engine::Resources::LoadPrefab(kTipsCanvasResource);
  if (!prefab) {
    LogError("ZDebug: the tips resource", kTipsCanvasResource, "is missing");
    return;
  }
  auto* go = engine::Object::Instantiate(prefab);
  // Keeps the tips object across scene loads, so the handle stays usable.
  engine::Object::DontDestroyOnLoad(go);
  go->SetName("TipsManager");
  ZDebugTips* tips = go->AddComponent<ZDebugTips>();
  tips->Setup(behaviour);
  _Tips = engine::Handle<ZDebugTips>(tips);
}

std::string ZDebug::Label(const DebugMenu& entry) {
  if (entry.Type == DebugMenuType::Switch) {
    const bool* on = std::any_cast<bool>(&entry.Value);
    return entry.Text + ":" + ToText(on && *on);
  }
  return entry.Text;
}

std::string ZDebug::Press(DebugMenu& entry) {
  if (entry.Type == DebugMenuType::Switch) {
    const bool* on = std::any_cast<bool>(&entry.Value);
    // A missing or non-bool value counts as off, so the first press turns it on.
    entry.Value = !(on && *on);
  }
  // Runs between the flip and the label, so changes the handler makes to the entry show in the
  // returned text.
  if (entry.OnClick) entry.OnClick(entry);
  return Label(entry);
}

void ZDebug::Reset() {
  MenuList.clear();
  _Tips = {};
  _View = {};
}

}  // namespace Zelk
