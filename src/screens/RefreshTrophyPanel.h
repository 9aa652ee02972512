#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "ui/UIBase.h"

// The refresh offer: a rewarded video clears every trophy's timer.
class RefreshTrophyPanel final : public UIBase {
 public:
  void Start() override;
  void OnDestroy() override;
  void Reflect(engine::Reflector& r) override;

  void AdRefreshTrophy();

  engine::Handle<engine::GameObject> btn_AD;
  engine::Handle<engine::GameObject> btn_No;
  std::vector<int> trophygetids;

 private:
  bool listening_ = false;
};
