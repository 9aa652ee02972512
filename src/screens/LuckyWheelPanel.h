#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/UIBase.h"

// A prize wheel of seven money segments: spin again for free as often as liked, collect the
// landed prize for a video.
class LuckyWheelPanel final : public UIBase {
 public:
  static constexpr int kSegments = 7;
  static constexpr float kSegmentDegrees = 51.42f;
  // Frames a spin's per-frame turn takes to run down.
  static constexpr int kSpinSteps = 199;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Reflect(engine::Reflector& r) override;
  void OnEnter() override;
  void OnExit() override;
  void AutoPopEvent() override;

  // Redraws the segments and spins.
  void Fill();
  void Spin();
  void Again();
  void Watch();
  void OnReward();

  // The lowest and highest prize segment k can hold.
  [[nodiscard]] static std::pair<int, int> PrizeRange(int k);
  // The range of end angles a spin landing on `segment` draws from.
  [[nodiscard]] static std::pair<float, float> EndAngleRange(int segment);

  engine::Handle<engine::Button> btn_Again, btn_AD;
  engine::Handle<engine::Transform> tr_Wheel;
  std::vector<engine::Handle<engine::Text>> list_WheelText;
  int whichReward = 0;
  float TotalZEuler = 0;
  bool isRotate = false;
  int rotateTimes = 0;
  int WeaponIndex = 0;

 private:
  engine::Routine Turning();
  void Unpause();

  bool filledOnce_ = false;
  bool open_ = false;
};
