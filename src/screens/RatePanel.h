#pragma once
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "ui/UIBase.h"

// The rating prompt: sends the player to the game's store page, then gives 2000 money.
class RatePanel final : public UIBase {
 public:
  static constexpr int kReward = 2000;

  void Start() override;
  void Reflect(engine::Reflector& r) override;
  void OnEnter() override;

  void btn_YesClick();
  void btn_NoClick();
  void btn_GetClick();

  // The store page: the store's app-details address followed by the URL-encoded package id.
  [[nodiscard]] static std::string StorePage(std::string_view storeAddress, std::string_view packageId);

  engine::Handle<engine::GameObject> btn_Yes;
  engine::Handle<engine::GameObject> btn_No;
  engine::Handle<engine::GameObject> btn_Get;
  engine::Handle<engine::GameObject> RateObj;
  engine::Handle<engine::GameObject> RewardObj;

 private:
  // The reward is paid once; the page stays shown while the panel shrinks away.
  bool rewarded_ = false;
};
