/*
 * Keeps one reusable instance per panel kind and a stack of handles to the open ones. A push goes
 * through SetDic for the template and GetPanel for the instance, running OnPause on the old top
 * before OnEnter on the new panel; a pop runs OnExit and then OnResume on what lies beneath.
 * Panels can be destroyed from outside, so handles are checked or purged before use.
 */
#include "ui/UIManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "services/AssetManager.h"

void UIManager::SetDic(UIPanelType type) {
  if (panelObjDict.count(type) != 0) return;
  const std::string path = std::string(kTemplateFolder) + std::string(UIPanelTypeName(type));
  // Whatever the loader returns is kept: a missing template stays missing (the loader logged it).
  panelObjDict[type] = AssetManager::LoadAssetsFormResource<engine::GameObject>(path);
}

engine::Transform* UIManager::CanvasTransform() {
  // The handle turns null when the canvas object is destroyed, and the path search then runs
  // again.
  if (engine::Transform* t = canvasTransform.Get()) return t;
  engine::GameObject* go = engine::GameObject::Find(kCanvasPath);
  if (!go) {
    engine::Log::Error("UIManager: the interface has no {}", kCanvasPath);
    return nullptr;
  }
  canvasTransform = go->transform();
  return go->transform();
}

UIBase* UIManager::GetPanel(UIPanelType type) {
  if (!panelDict.empty()) {
    auto it = panelDict.find(type);
    // A destroyed instance (its handle is null) is made again rather than handed out.
    if (it != panelDict.end() && it->second) return it->second.Get();
  }
  SetDic(type);
  engine::GameObject* tmpl = panelObjDict[type].Get();
  if (!tmpl) return nullptr;
  engine::GameObject* copy = engine::Object::Instantiate(tmpl, CanvasTransform(), false);
  if (!copy) return nullptr;
  UIBase* panel = copy->GetComponent<UIBase>();
  if (!panel) {
    engine::Log::Error("UIManager: the template of {} has no UIBase on its root", UIPanelTypeName(type));
    // Without this the unusable copy would stay under the canvas, and each further request would
    // add one more.
    engine::Object::Destroy(copy);
    return nullptr;
  }
  panelDict[type] = panel;
  return panel;
}

void UIManager::PurgeStack() {
  panelStack.erase(std::remove_if(panelStack.begin(), panelStack.end(), [](const auto& h) { return !h; }),
                   panelStack.end());
}

void UIManager::PushPanel(UIPanelType panelType) {
  PurgeStack();
  SetDic(panelType);
  // A kind that cannot be made must not leave the top paused with nothing above it.
  if (!GetUI(panelType)) {
    engine::GameObject* tmpl = panelObjDict[panelType].Get();
    if (!tmpl) return;
    if (!tmpl->GetComponent<UIBase>()) {
      engine::Log::Error("UIManager: the template of {} has no UIBase on its root",
                         UIPanelTypeName(panelType));
      return;
    }
  }
  if (!panelStack.empty()) panelStack.back()->OnPause();
  UIBase* panel = GetPanel(panelType);
  if (!panel) return;
  // OnEnter may destroy its own panel; the handle notices that, and a dead panel is not pushed.
  const engine::Handle<UIBase> handle(panel);
  panel->gameObject()->SetActive(true);
  panel->transform()->SetAsLastSibling();
  panel->OnEnter();
  if (handle) panelStack.push_back(handle);
}

void UIManager::PopPanel(const std::string& name) {
  PurgeStack();
  // Instances carry the clone suffix, so the caller passes for example BattlePanel(Clone); the
  // plain kind name matches nothing.
  if (panelStack.empty() || panelStack.back()->gameObject()->name() != name) return;
  UIBase* panel = panelStack.back().Get();
  // Removed before OnExit runs, so code called from there already sees the new top. The purge
  // after it drops panels that OnExit destroyed, which OnResume must not reach.
  panelStack.pop_back();
  panel->OnExit();
  PurgeStack();
  if (!panelStack.empty()) panelStack.back()->OnResume();
}

void UIManager::PushTips(UIPanelType panelType, bool once) {
  SetDic(panelType);
  UIBase* panel = GetPanel(panelType);
  if (!panel) return;
  panel->gameObject()->SetActive(true);
  if (!once) panel->OnEnter();
}

UIBase* UIManager::GetUI(UIPanelType panelType) const {
  auto it = panelDict.find(panelType);
  return it == panelDict.end() ? nullptr : it->second.Get();
}

void UIManager::ShowTimesTip(engine::GameObject* go) {
  if (!go) return;
  engine::Transform* t = go->transform();
  // Keeping the world placement preserves the object's apparent rotation and size; the position is
  // then overwritten with the parent's origin.
  t->SetParent(CanvasTransform(), true);
  t->SetLocalPosition(engine::Vector3::zero());
  t->SetAsLastSibling();
  go->SetActive(true);
}

std::vector<UIBase*> UIManager::stack() const {
  std::vector<UIBase*> out;
  for (const auto& h : panelStack) {
    if (UIBase* p = h.Get()) out.push_back(p);
  }
  return out;
}

UIBase* UIManager::top() const {
  for (auto it = panelStack.rbegin(); it != panelStack.rend(); ++it) {
    if (UIBase* p = it->Get()) return p;
  }
  return nullptr;
}
