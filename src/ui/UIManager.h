#pragma once
#include <map>
#include <string>
#include <vector>

#include "battle/MonoSingleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "ui/UIBase.h"
#include "ui/UIPanelType.h"

// The stack of panels. Each kind's template is loaded once from "Prefabs/UI/" + its name, and
// one instance of it ("<kind>(Clone)") is made the first time it is needed, under the object
// "UICanvas/bg/PopPanel", and reused for the whole run. The top of the stack is the panel the
// player works with; pushing pauses the old top, popping resumes the new one.
class UIManager final : public MonoSingleton<UIManager> {
 public:
  static constexpr const char* kCanvasPath = "UICanvas/bg/PopPanel";
  static constexpr const char* kTemplateFolder = "Prefabs/UI/";

  // Opens a panel of that kind on top: pause the top, make or reuse the instance, activate it,
  // draw it above the others, OnEnter, push. A kind already on the stack is pushed again.
  void PushPanel(UIPanelType panelType);
  // Closes the top panel if, and only if, its object is named `name`: pop, OnExit, then OnResume
  // on the new top. Anything else is ignored without a message.
  void PopPanel(const std::string& name);
  // Shows a panel without the stack (the toast): activate, and OnEnter unless `once`.
  void PushTips(UIPanelType panelType, bool once);
  // The instance of that kind if one has been made; never loads or creates.
  [[nodiscard]] UIBase* GetUI(UIPanelType panelType) const;
  // Puts a caller-made object over the panels: under the canvas parent (keeping its world
  // placement), local position zero, last child, active.
  void ShowTimesTip(engine::GameObject* go);

  // The stack, bottom first (for the automation protocol and tests).
  [[nodiscard]] std::vector<UIBase*> stack() const;
  [[nodiscard]] UIBase* top() const;

 private:
  void SetDic(UIPanelType type);
  UIBase* GetPanel(UIPanelType type);
  engine::Transform* CanvasTransform();
  // Drops stack entries whose panel has been destroyed.
  void PurgeStack();

  std::map<UIPanelType, engine::Handle<engine::GameObject>> panelObjDict;
  std::map<UIPanelType, engine::Handle<UIBase>> panelDict;
  std::vector<engine::Handle<UIBase>> panelStack;
  engine::Handle<engine::Transform> canvasTransform;
};
