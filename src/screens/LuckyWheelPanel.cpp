/*
 * Runs the wheel from the draw to the payout. Fill writes random amounts into the segment texts
 * and starts a spin; Spin chooses the segment first and derives the turning speed from it, Turning
 * plays that out, and OnReward reads the amount back from the chosen segment's text. isRotate
 * holds off another spin and the payout while the wheel turns, and open_ limits the payout to one
 * per opening. Fill locks screen movement, and both OnExit and AutoPopEvent release it.
 */
#include "screens/LuckyWheelPanel.h"

#include <string>

#include "battle/EventCenter.h"
#include "battle/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/math/NumberFormat.h"
#include "engine/random/Random.h"
#include "engine/routine/Waits.h"
#include "engine/time/Time.h"
#include "screens/ScreenSupport.h"
#include "services/AudioManager.h"
#include "ui/UIManager.h"

void LuckyWheelPanel::Awake() {
  UIBase::Awake();
  if (engine::Button* b = btn_Again.Get()) b->onClick.AddListener([this] { Again(); });
  if (engine::Button* b = btn_AD.Get()) b->onClick.AddListener([this] { Watch(); });
}

void LuckyWheelPanel::Start() {
  (void)EventCenter::AddListener(EventTypeEnum::AdLuckyWheel, this, &LuckyWheelPanel::OnReward);
  // Skipped when OnEnter has already filled the wheel, so the prizes are not drawn twice.
  if (!filledOnce_) Fill();
}

void LuckyWheelPanel::OnDestroy() {
  (void)EventCenter::RemoveListener(EventTypeEnum::AdLuckyWheel, this, &LuckyWheelPanel::OnReward);
}

void LuckyWheelPanel::Reflect(engine::Reflector& r) {
  UIBase::Reflect(r);
  r.Field("btn_Again", btn_Again);
  r.Field("btn_AD", btn_AD);
  r.Field("tr_Wheel", tr_Wheel);
  r.Field("list_WheelText", list_WheelText);
  r.Field("whichReward", whichReward);
  r.Field("TotalZEuler", TotalZEuler);
  r.Field("isRotate", isRotate);
  r.Field("rotateTimes", rotateTimes);
  r.Field("WeaponIndex", WeaponIndex);
}

std::pair<int, int> LuckyWheelPanel::PrizeRange(int k) {
  if (k >= 6) return {2500, 3000};
  // Segment 0 gives 1 to 300 and segment 5 gives 1501 to 1800; the last one leaves the pattern
  // above.
  return {300 * k + 1, 300 * (k + 1)};
}

std::pair<float, float> LuckyWheelPanel::EndAngleRange(int segment) {
  const float start = static_cast<float>(segment) * kSegmentDegrees;
  // Keeps the end 3 degrees away from both borders of the segment. Segment 2 starts at 102.84, so
  // its angles run from 105.84 to 151.26, short of the next border at 154.26.
  return {start + 3.0f, start + 48.42f};
}

void LuckyWheelPanel::OnEnter() {
  UIBase::OnEnter();
  open_ = true;
  Fill();
}

void LuckyWheelPanel::Fill() {
  filledOnce_ = true;
  if (GameManager* gm = GameManager::Instance()) gm->SetCantMoveScreen(true);
  rotateTimes = 1;
  for (int k = 0; k < kSegments && static_cast<size_t>(k) < list_WheelText.size(); ++k) {
    const auto [lo, hi] = PrizeRange(k);
    if (engine::Text* t = list_WheelText[k].Get())
      t->SetText(std::to_string(engine::Random::Range(lo, hi + 1)));
  }
  Spin();
}

void LuckyWheelPanel::Spin() {
  if (isRotate) return;
  isRotate = true;
  rotateTimes += 1;
  // The turns are relative, so their sum is the final angle only when the wheel starts from zero.
  if (engine::Transform* wheel = tr_Wheel.Get()) wheel->SetLocalRotation(engine::Quaternion::identity());
  whichReward = engine::Random::Range(0, kSegments);
  const auto [lo, hi] = EndAngleRange(whichReward);
  const float angle = engine::Random::Range(lo, hi);
  engine::Log::Error("{}   {}", whichReward, engine::FormatNumber(angle));
  // The first turn T shrinks by T/199 a frame, so the turns add up to T * 200 / 2 = 100 * T. For
  // an end angle of 120, T is 15.6 and the sum 1560: four full turns plus 120.
  TotalZEuler = (angle + 1440.0f) * 2.0f / 200.0f;
  screens::PlaySound(AudioType::RotatePrize);
  StartCoroutine(Turning());
}

// Paced by frames, not by time: 199 turns take about 3.3 seconds at 60 frames a second and twice
// that at 30.
engine::Routine LuckyWheelPanel::Turning() {
  engine::Log::Info("Wheel: spin starts at {} s", engine::FormatNumber(engine::Time::realtimeSinceStartup()));
  const float step = TotalZEuler / static_cast<float>(kSpinSteps);
  // The turns shrink by one step a frame and add up to the end angle plus four full turns.
  while (TotalZEuler > 0) {
    if (engine::Transform* wheel = tr_Wheel.Get()) wheel->Rotate(engine::Vector3(0, 0, 1), TotalZEuler);
    TotalZEuler -= step;
    // Rounding of the last steps must not leave a turn of a few hundredths of a degree.
    if (TotalZEuler < step * 0.5f) TotalZEuler = 0;
    co_await engine::NextFrame();
  }
  isRotate = false;
  engine::Log::Info("Wheel: spin ends at {} s", engine::FormatNumber(engine::Time::realtimeSinceStartup()));
}

void LuckyWheelPanel::Again() {
  // Between finished spins the count goes 2 after Fill, 3 after the first Again, then back to 0
  // here and 1 after the next spin.
  if (rotateTimes > 2) rotateTimes = 0;
  Spin();
}

void LuckyWheelPanel::Watch() {
  // A video watched during a spin would pay nothing.
  if (isRotate) return;
  GameManager::Instance()->ShowRewardAD(9);
}

void LuckyWheelPanel::OnReward() {
  if (isRotate || !open_) return;
  // The draw covers all seven segments, but the text list may be shorter; a segment without a text
  // pays nothing.
  if (static_cast<size_t>(whichReward) >= list_WheelText.size()) return;
  engine::Text* t = list_WheelText[whichReward].Get();
  if (!t) return;
  int money = 0;
  try {
    // The text is the only place the amount is kept, so it must remain a plain number. If parsing
    // fails, the panel stays open and nothing is paid.
    money = std::stoi(t->text());
  } catch (const std::exception&) {
    engine::Log::Error("Wheel: segment {} holds no number: {}", whichReward, t->text());
    return;
  }
  engine::Log::Error("加钱{}", money);
  // Cleared before paying, so a repeated event cannot pay the same prize again.
  open_ = false;
  screens::AddMoney(money, 15);
  UIManager::Instance()->PopPanel(gameObject()->name());
}

void LuckyWheelPanel::Unpause() {
  if (GameManager* gm = GameManager::Instance()) gm->SetCantMoveScreen(false);
}

void LuckyWheelPanel::OnExit() {
  open_ = false;
  UIBase::OnExit();
  Unpause();
}

void LuckyWheelPanel::AutoPopEvent() {
  open_ = false;
  Unpause();
}
