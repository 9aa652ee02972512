#pragma once
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "ui/UIBase.h"

// The special offer after a collect: a medium rectangle ad and 1000 money for a video.
class RMecPanel final : public UIBase {
 public:
  static constexpr int kReward = 1000;

  void Awake() override;
  void Reflect(engine::Reflector& r) override;
  void OnEnter() override;

  void get();
  void closepanel();
  void adend();

  engine::Handle<engine::Button> yes, no, close, bg;

 private:
  bool open_ = false;
};
