#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "ui/UIBase.h"

// The player's name and flag; typed into the name field, the hidden developer commands.
class PlayerInfoPanel final : public UIBase {
 public:
  void Awake() override;
  void Start() override;
  void Reflect(engine::Reflector& r) override;

  void OnEnter() override;
  void OnExit() override;

  // The flag button the player pressed (the interface's selected object, else `pressed`).
  void ClickCountry(engine::GameObject* pressed = nullptr);
  void ClickOK();
  void deb(const std::string& tex);
  void SetPlayName(const std::string& name);
  // Runs a developer command "~Name=value" and says what it did in the heading.
  void RunCommand(const std::string& text);

  engine::Handle<engine::GameObject> btn_OK;
  engine::Handle<engine::Transform> countryContent;
  engine::Handle<engine::InputField> nameInputField;
  engine::Handle<engine::Transform> tr_Selected;
  engine::Handle<engine::Text> headtex;
  int temp = 0;

 private:
  void SelectFlag(engine::Transform* button);
  engine::Tweener fade_;
};
