/*
 * Builds the trophy gallery and keeps its timers running. Start launches the countdown and sizes
 * the list, which then asks OnGetItemByIndex to fill each row it needs. Trophies are numbered from
 * 1 while cards and textures count from 0, so the code shifts by one between them. Timers and won
 * marks live in the profile, which lets the static methods work without a panel.
 */
#include "screens/TrophyPanel.h"

#include <string>

#include "analytics/LogServerManager.h"
#include "data/DataManager.h"
#include "data/MyData.h"
#include "engine/core/Reflect.h"
#include "engine/routine/Waits.h"
#include "profile/SaveData2.h"
#include "screens/TrophyListItem.h"

void TrophyPanel::Reflect(engine::Reflector& r) {
  UIBase::Reflect(r);
  r.Field("list_DisplayTrophy", list_DisplayTrophy);
  r.Field("list_RenderTrophy", list_RenderTrophy);
  r.Field("listView2", listView2);
  r.Field("mItemCountPerRow", mItemCountPerRow);
  r.Field("mListItemTotalCount", mListItemTotalCount);
  r.Field("trophygetids", trophygetids);
}

void TrophyPanel::Awake() {
  UIBase::Awake();
  ITrophyDisplays::Register(this);
}

void TrophyPanel::GetTrophy(int i) {
  SaveData2::Instance().SetTrophyGet(i, true);
  SaveData2::Instance().SetTrophyTime(i, 0);
  if (LogServerManager* log = LogServerManager::Instance()) log->LogItemChange("Trophy" + std::to_string(i), "奖杯获得");
}

engine::Object* TrophyPanel::DisplayTexture(int index) {
  if (index < 0 || index >= static_cast<int>(list_RenderTrophy.size())) return nullptr;
  return list_RenderTrophy[static_cast<size_t>(index)].Get();
}

void TrophyPanel::Start() {
  StartCoroutine(CountDownRoutine());
  DataManager* data = DataManager::Instance();
  mListItemTotalCount = data ? static_cast<int>(data->list_TrophyData().size()) : 0;
  // Rounds up so a part-filled row still counts: 7 trophies give 2 full rows and a third for the
  // last one.
  int rows = mListItemTotalCount / kItemCountPerRow;
  if (mListItemTotalCount % kItemCountPerRow > 0) ++rows;
  if (engine::LoopListView* list = listView2.Get()) {
    list->InitListView(rows, [self = engine::Handle<TrophyPanel>(this)](engine::LoopListView& l, int index) {
      TrophyPanel* p = self.Get();
      return p ? p->OnGetItemByIndex(l, index) : nullptr;
    });
  }
}

engine::LoopListViewItem* TrophyPanel::OnGetItemByIndex(engine::LoopListView& list, int index) {
  if (index < 0) return nullptr;
  engine::LoopListViewItem* item = list.NewListViewItem(kRowTemplate);
  if (!item) return nullptr;
  auto* row = item->gameObject()->GetComponent<TrophyListItem>();
  if (!row) return item;
  // The list may hand back a row used before; the flag keeps Init to one run per row.
  if (!item->isInitHandlerCalled) {
    item->isInitHandlerCalled = true;
    row->Init();
  }
  for (int p = 0; p < kItemCountPerRow && p < static_cast<int>(row->mItemList.size()); ++p) {
    TrophyItem* card = row->mItemList[static_cast<size_t>(p)].Get();
    if (!card) continue;
    // Row 2, card 1 gives k = 7, which is trophy 8.
    const int k = index * kItemCountPerRow + p;
    const MySceneData* level = nullptr;
    if (k < mListItemTotalCount) {
      for (int id = 1; id <= 100 && !level; ++id) {
        auto scene = MyData::GetSceneDataByID(id);
        if (scene && (*scene)->TrophyLevel == k + 1) level = *scene;
      }
    }
    // Past the last trophy, or with no level among the first 100 carrying it, the card is hidden.
    // A reused row may have it switched off, hence the SetActive(true) below.
    if (!level) {
      card->gameObject()->SetActive(false);
      continue;
    }
    card->gameObject()->SetActive(true);
    card->SetItemData(*level, k < static_cast<int>(list_RenderTrophy.size()) ? list_RenderTrophy[static_cast<size_t>(k)].Get() : nullptr, k);
  }
  return item;
}

void TrophyPanel::CountDown() {
  SaveData2& profile = SaveData2::Instance();
  // A copy: SetTrophyTime writes into the map being walked.
  const auto timers = profile.Trophytime();
  for (const auto& [id, time] : timers) {
    if (time > 0) profile.SetTrophyTime(id, time - 1);
  }
}

engine::Routine TrophyPanel::CountDownRoutine() {
  // Waits before the first step, so starting the gallery does not take a second off at once. The
  // loop has no exit of its own.
  co_await engine::WaitForSeconds(1);
  while (true) {
    trophygetids.clear();
    for (const auto& [id, time] : SaveData2::Instance().Trophytime()) trophygetids.push_back(id);
    CountDown();
    co_await engine::WaitForSeconds(1);
  }
}
