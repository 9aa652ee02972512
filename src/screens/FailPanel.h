#pragma once
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "ui/UIBase.h"

// Out of bullets: go on with a full magazine for a video, or give up and go back to the menu.
class FailPanel final : public UIBase {
 public:
  static constexpr const char* kBattlePanelName = "BattlePanel(Clone)";

  void Start() override;
  void OnDestroy() override;
  void Reflect(engine::Reflector& r) override;

  void OnEnter() override;
  void OnPause() override {}
  void OnResume() override {}
  void OnExit() override;
  void IsShow() {}

  engine::Handle<engine::Button> btn_Yes;
  engine::Handle<engine::Button> btn_No;
  engine::Handle<engine::Button> btn_Free;

 private:
  void Respawn();
  void OnRespawnReward();
  void GiveUp();

  bool open_ = false;
};
