/*
 * Fills and runs one trophy card. Init connects the button and SetItemData gives the card its
 * trophy; until then an ID below 0 keeps the per-frame and click code idle. The timer lives in the
 * profile: collecting adds seconds to it, and Update just draws what it finds there.
 */
#include "screens/TrophyItem.h"

#include <string>

#include "analytics/LogServerManager.h"
#include "data/DataManager.h"
#include "data/MyData.h"
#include "engine/core/Reflect.h"
#include "engine/routine/Waits.h"
#include "profile/SaveData2.h"
#include "screens/ScreenSupport.h"
#include "ui/UIManager.h"

void TrophyItem::Reflect(engine::Reflector& r) {
  r.Field("ID", ID);
  r.Field("Found", Found);
  r.Field("NotFound", NotFound);
  r.Field("text_AddMoney", text_AddMoney);
  r.Field("text_Progress", text_Progress);
  r.Field("image_Progress", image_Progress);
  r.Field("text_TrophyLevel", text_TrophyLevel);
  r.Field("button_AddMoney", button_AddMoney);
  r.Field("rawImage_Trophy", rawImage_Trophy);
  r.Field("onetime", onetime);
  r.Field("DisplayContent", DisplayContent);
  r.Field("totalSeconds", totalSeconds);
}

void TrophyItem::Init() {
  // The listener id doubles as a flag, so calling Init again does not connect the button twice and
  // pay double.
  if (engine::Button* b = button_AddMoney.Get(); b && clickListener_ < 0) {
    clickListener_ = b->onClick.AddListener([self = engine::Handle<TrophyItem>(this)] {
      if (TrophyItem* item = self.Get()) item->AddMoneyClick();
    });
  }
}

void TrophyItem::SetItemData(const MySceneData& itemData, engine::Object* tex, int /*itemIndex*/) {
  ID = itemData.TrophyLevel;
  if (engine::RawImage* img = rawImage_Trophy.Get()) {
    img->SetTexture(tex);
    img->SetEnabled(tex != nullptr);
  }
  const TrophyData* row = DataManager::Instance() ? DataManager::Instance()->GetTrophyDataById(ID) : nullptr;
  // Without a table row the card gets 0 seconds and 0 money, and Update then leaves the bar alone.
  totalSeconds = row ? row->Time : 0;
  money_ = row ? row->Money : 0;
  if (engine::Text* t = text_AddMoney.Get()) t->SetText("+" + std::to_string(money_));
  int level = 0;
  for (int id = 1; id <= 100; ++id) {
    auto scene = MyData::GetSceneDataByID(id);
    if (scene && (*scene)->TrophyLevel == ID) {
      level = id;
      break;
    }
  }
  if (engine::Text* t = text_TrophyLevel.Get()) t->SetText(std::to_string(level));
  Refresh();
}

bool TrophyItem::Won() const {
  const auto& won = SaveData2::Instance().List_TrophyGet();
  auto it = won.find(ID);
  return it != won.end() && it->second;
}

int TrophyItem::Timer() const {
  const auto& timers = SaveData2::Instance().Trophytime();
  auto it = timers.find(ID);
  return it == timers.end() ? 0 : it->second;
}

void TrophyItem::Refresh() {
  onetime = kOneTime;
  const bool won = Won();
  screens::SetActive(Found, won);
  screens::SetActive(NotFound, !won);
}

void TrophyItem::OnEnable() { StartCoroutine(ShownRoutine()); }

engine::Routine TrophyItem::ShownRoutine() {
  // The gallery switches a card on just before it calls SetItemData, so waiting for the end of the
  // frame lets ID arrive first.
  co_await engine::WaitForEndOfFrame();
  if (ID < 0) co_return;
  Refresh();
  if (Won()) ShowModel(true);
}

void TrophyItem::OnDisable() {
  if (ID >= 0) ShowModel(false);
}

void TrophyItem::ShowModel(bool shown) {
  engine::GameObject* content = DisplayContent.Get();
  // Trophy numbers start at 1 and children at 0; an ID outside the children is ignored.
  if (!content || ID < 1 || ID > content->transform()->childCount()) return;
  content->transform()->GetChild(ID - 1)->gameObject()->SetActive(shown);
}

void TrophyItem::Update() {
  if (ID < 0 || !Won() || totalSeconds <= 0) return;
  const int timer = Timer();
  if (engine::Image* img = image_Progress.Get()) {
    // The bar empties as the timer grows: with 300 seconds in all and 60 on the timer it stands at
    // 0.8.
    img->SetFillAmount(static_cast<float>(totalSeconds - timer) / static_cast<float>(totalSeconds));
  }
  if (engine::Text* t = text_Progress.Get()) t->SetText(timer == 0 ? std::string() : std::to_string(timer) + "s");
}

void TrophyItem::AddMoneyClick() {
  if (ID < 0 || !Won()) return;
  const int timer = Timer();
  // Reaching the ceiling exactly is refused too. With a ceiling of 300, a timer of 180 has 120
  // left and rises to 240; the next click finds 60 left and opens the refresh panel.
  if (onetime >= totalSeconds - timer) {
    UIManager::Instance()->PushPanel(UIPanelType::RefreshTrophyPanel);
    return;
  }
  screens::AddMoney(money_, 2);
  if (LogServerManager* log = LogServerManager::Instance()) {
    log->LogMoneyChange(money_, "奖杯" + std::to_string(ID) + "加钱");
  }
  SaveData2::Instance().SetTrophyTime(ID, timer + onetime);
}
