#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "engine/ui/LoopListView.h"
#include "ui/HomeInterfaces.h"
#include "ui/UIBase.h"

// The trophy gallery, a home page of the menu: won trophies as 3D models rendered into their
// cards, three to a row, each a money source on a timer that runs down while the game runs.
class TrophyPanel final : public UIBase, public ITrophyDisplays {
 public:
  static constexpr int kItemCountPerRow = 3;
  static constexpr const char* kRowTemplate = "item_TrophyRow";

  void Awake() override;
  void Start() override;
  void Reflect(engine::Reflector& r) override;

  // Marks trophy `i` as won, with an empty timer.
  static void GetTrophy(int i);
  [[nodiscard]] engine::Object* DisplayTexture(int index) override;
  // One step of the countdown: every timer above 0 loses a second.
  static void CountDown();

  std::vector<engine::Handle<engine::GameObject>> list_DisplayTrophy;
  std::vector<engine::Handle<engine::Object>> list_RenderTrophy;
  engine::Handle<engine::LoopListView> listView2;
  int mItemCountPerRow = kItemCountPerRow;
  int mListItemTotalCount = 0;
  std::vector<int> trophygetids;

 private:
  engine::LoopListViewItem* OnGetItemByIndex(engine::LoopListView& list, int index);
  engine::Routine CountDownRoutine();
};
