#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "profile/LocalDateTime.h"
#include "ui/UIBase.h"

// The shop page: a free 300 once a day and a random 100 to 1000 for a rewarded video.
class ShopPanel final : public UIBase {
 public:
  static constexpr int kDailyGift = 300;
  static constexpr int kVideoMin = 100;
  static constexpr int kVideoMax = 1000;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Reflect(engine::Reflector& r) override;

  void CloseClick();
  // Whether a gift taken at `stored` still counts as taken at `now`: (year, day of the year) as
  // a pair, so a clock moved back across New Year gives no second gift.
  [[nodiscard]] static bool GiftTaken(const LocalDateTime& stored, const LocalDateTime& now);
  void CheckGift();
  void TakeGift();
  void AdFreeMoney();

  engine::Handle<engine::GameObject> btn_Free;
  engine::Handle<engine::GameObject> btn_AdFree;
  engine::Handle<engine::GameObject> obj_Received;
  engine::Handle<engine::GameObject> obj_MoneyTween;
  engine::Handle<engine::GameObject> text_Yes;
  engine::Handle<engine::GameObject> text_No;
  engine::Handle<engine::GameObject> close;

 private:
  bool listening_ = false;
  // Set when this shop asked for the video: the shop page and a pushed shop may both be alive,
  // and the reward is paid by the one the player pressed.
  bool awaitingVideo_ = false;
};
