#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/LoopListView.h"
#include "engine/ui/RectTransform.h"
#include "screens/RankItem.h"
#include "ui/UIBase.h"

// The simulated world ranking: made-up rows whose place and stars follow from their position,
// and the player's card, whose place follows from the player's total stars. An improvement is
// counted up with a ticking sound and stored in the profile.
class RankPanel final : public UIBase {
 public:
  static constexpr const char* kRowTemplate = "item_Rank";
  static constexpr float kCountSeconds = 1.5f;

  void Start() override;
  void Update() override;
  void Reflect(engine::Reflector& r) override;

  void OnEnter() override;
  void OnExit() override;
  void OnPause() override {}
  void OnResume() override {}

  // The player's place for `stars` among `totalRank` places; never below 1.
  [[nodiscard]] static int PlaceForStars(int stars, int totalRank);
  // The card's anchored y for a place from 1 to 4 (the card rests at 400 from place 5 on).
  [[nodiscard]] static float CardHeight(int place);
  // The row the list starts at for a target row, kept inside the list.
  [[nodiscard]] static int ClampRow(int row, int totalRank);
  // The tick speed curve at `time` (keys are (time, value), joined by straight lines).
  [[nodiscard]] float Curve(float time) const;
  // One update of the gain count: the tick sound when it is due.
  void Tick();
  // Fills the player's card and starts the count when the place has improved.
  void ShowMyRank();

  engine::Handle<engine::RectTransform> RankContent;
  engine::Handle<engine::LoopListView> rankListView;
  // (time, value) keys of the tick speed curve.
  std::vector<engine::Vector2> curve{{0, 1}, {1.5f, 3}};
  engine::Handle<RankItem> MyRank;
  float tempTime = 0;
  float tempTime2 = 0;
  // The close button of the layout.
  engine::Handle<engine::GameObject> close;

 private:
  engine::LoopListViewItem* OnGetItemByIndex(engine::LoopListView& list, int index);
  engine::Routine EnterRoutine();
  void PlaceCard(int place, bool tween);

  int shownPlace_ = 0;
  int gain_ = 0;
  engine::Tweener placeTween_, gainTween_, cardTween_, fadeTween_;
};
