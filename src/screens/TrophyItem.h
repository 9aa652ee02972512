#pragma once
#include "data/MySceneData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

// One card of the trophy gallery: a won trophy's picture, its money per collection and its timer;
// a trophy not won yet shows the other look.
class TrophyItem final : public engine::MonoBehaviour {
 public:
  static constexpr int kOneTime = 60;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Reflect(engine::Reflector& r) override;

  void Init();
  void SetItemData(const MySceneData& itemData, engine::Object* tex, int itemIndex);
  // Shows the won or the not-won look.
  void Refresh();
  // The collect button: money and 60 s on the timer, or the refresh offer when that would pass
  // the ceiling.
  void AddMoneyClick();

  // Seconds left on this trophy's timer (the profile's).
  [[nodiscard]] int Timer() const;
  [[nodiscard]] bool Won() const;

  int ID = -1;
  engine::Handle<engine::GameObject> Found;
  engine::Handle<engine::GameObject> NotFound;
  engine::Handle<engine::Text> text_AddMoney;
  engine::Handle<engine::Text> text_Progress;
  engine::Handle<engine::Image> image_Progress;
  engine::Handle<engine::Text> text_TrophyLevel;
  engine::Handle<engine::Button> button_AddMoney;
  engine::Handle<engine::RawImage> rawImage_Trophy;
  int onetime = kOneTime;
  engine::Handle<engine::GameObject> DisplayContent;
  int totalSeconds = 0;

 private:
  engine::Routine ShownRoutine();
  void ShowModel(bool shown);

  int money_ = 0;
  int clickListener_ = -1;
};
