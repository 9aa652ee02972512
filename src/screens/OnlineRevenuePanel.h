#pragma once
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/UIBase.h"

// Idle income: the money gathered with play time, collected once or doubled for a video.
class OnlineRevenuePanel final : public UIBase {
 public:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Reflect(engine::Reflector& r) override;
  void OnEnter() override;

  void Collect();
  void OnReward();

  engine::Handle<engine::Button> btn_AD, btn_No;
  engine::Handle<engine::Text> text_Money;

 private:
  bool open_ = false;
};
