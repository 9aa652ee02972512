/*
 * Shows the player's place among simulated rows and animates a gain. OnEnter starts a fade and a
 * routine that runs ShowMyRank at the end of the frame; it sums the level stars, turns them into a
 * place and compares that with the stored one. A better place starts two tweens of equal length,
 * one counting the place down and moving the card, the other counting the gain up and driving
 * Tick. The new place is stored when the gain count completes.
 */
#include "screens/RankPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/input/Input.h"
#include "engine/routine/Waits.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "profile/SaveData.h"
#include "profile/SaveData2.h"
#include "screens/ScreenSupport.h"
#include "ui/UIController.h"
#include "ui/UIManager.h"

void RankPanel::Reflect(engine::Reflector& r) {
  UIBase::Reflect(r);
  r.Field("RankContent", RankContent);
  r.Field("rankListView", rankListView);
  r.Field("curve", curve);
  r.Field("MyRank", MyRank);
  r.Field("tempTime", tempTime);
  r.Field("tempTime2", tempTime2);
  r.Field("close", close);
}

// Inverse of RankItem::StarsOfRow: with 1000 places each one costs 15 stars, so 300 stars give
// 1000 - 20 = 980. 20000 stars would give -333, which becomes 1.
int RankPanel::PlaceForStars(int stars, int totalRank) {
  const int total = std::max(totalRank, 1);
  const double perPlace = RankItem::kTotalStars / total;
  const long long place = total - static_cast<long long>(std::nearbyint(stars / perPlace));
  return place <= 0 ? 1 : static_cast<int>(place);
}

// Places 1 to 4 give 700, 630, 560 and 480, so the card sinks step by step towards its resting
// height of 400.
float RankPanel::CardHeight(int place) {
  const float base = (5.0f - static_cast<float>(place)) * 80.0f;
  if (place <= 1) return base + 380;
  if (place == 2) return base + 390;
  if (place <= 4) return base + 400;
  return 400;
}

// The inner max keeps the upper bound from falling below 0, since std::clamp needs its bounds in
// order.
int RankPanel::ClampRow(int row, int totalRank) { return std::clamp(row, 0, std::max(totalRank - 1, 0)); }

// Takes the first key at or after the time, so the keys must rise in time. Outside them the
// nearest end value holds. The default keys give 1 + 2 * 0.75 / 1.5 = 2 at 0.75.
float RankPanel::Curve(float time) const {
  if (curve.empty()) return 1;
  if (time <= curve.front().x) return curve.front().y;
  for (size_t i = 1; i < curve.size(); ++i) {
    if (time <= curve[i].x) {
      const engine::Vector2 a = curve[i - 1], b = curve[i];
      const float span = b.x - a.x;
      return span <= 0 ? b.y : a.y + (b.y - a.y) * (time - a.x) / span;
    }
  }
  return curve.back().y;
}

void RankPanel::Start() {
  screens::OnClick(close.Get(), [self = engine::Handle<RankPanel>(this)] {
    if (RankPanel* p = self.Get()) {
      screens::PlayClick();
      UIManager::Instance()->PopPanel(p->gameObject()->name());
    }
  });
  const int total = std::max(SaveData::Instance().totalRank, 1);
  if (engine::LoopListView* list = rankListView.Get()) {
    list->InitListView(total, [self = engine::Handle<RankPanel>(this)](engine::LoopListView& l, int index) {
      RankPanel* p = self.Get();
      return p ? p->OnGetItemByIndex(l, index) : nullptr;
    });
    list->scrollEnabled = false;
  }
}

engine::LoopListViewItem* RankPanel::OnGetItemByIndex(engine::LoopListView& list, int index) {
  if (index < 0 || index >= std::max(SaveData::Instance().totalRank, 1)) return nullptr;
  engine::LoopListViewItem* item = list.NewListViewItem(kRowTemplate);
  if (!item) return nullptr;
  item->isInitHandlerCalled = true;
  if (auto* row = item->gameObject()->GetComponent<RankItem>()) row->SetItemData(index);
  return item;
}

void RankPanel::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::X)) {
    if (engine::LoopListView* list = rankListView.Get()) list->scrollEnabled = false;
  }
}

void RankPanel::OnEnter() {
  gameObject()->SetActive(true);
  transform()->SetLocalScale(engine::Vector3::one());
  auto* group = gameObject()->GetComponent<engine::CanvasGroup>();
  if (group) {
    group->alpha = 0;
    fadeTween_.Kill();
    fadeTween_ = engine::FadeTo(group, 1, 0.3f);
  }
  StartCoroutine(EnterRoutine());
}

void RankPanel::OnExit() {
  auto* group = gameObject()->GetComponent<engine::CanvasGroup>();
  if (!group) {
    gameObject()->SetActive(false);
    return;
  }
  fadeTween_.Kill();
  fadeTween_ = engine::FadeTo(group, 0, 0.01f);
  fadeTween_.OnComplete([self = engine::Handle<RankPanel>(this)] {
    if (RankPanel* p = self.Get()) p->gameObject()->SetActive(false);
  });
}

engine::Routine RankPanel::EnterRoutine() {
  // ShowMyRank moves the list that Start sets up, so it waits for the end of the frame instead of
  // running inside OnEnter.
  co_await engine::WaitForEndOfFrame();
  ShowMyRank();
}

void RankPanel::PlaceCard(int place, bool tween) {
  RankItem* card = MyRank.Get();
  if (!card) return;
  auto* rect = dynamic_cast<engine::RectTransform*>(card->transform());
  if (!rect) return;
  if (place >= 5) {
    cardTween_.Kill();
    rect->SetAnchoredPosition(engine::Vector2(20, 400));
  } else if (tween) {
    // The place count calls this on each update, so the running move is dropped and a new one
    // starts from the card's present height.
    cardTween_.Kill();
    rect->SetAnchoredPosition(engine::Vector2(20, rect->anchoredPosition().y));
    cardTween_ = engine::AnchorPosYTo(rect, CardHeight(place), 0.2f);
  } else {
    rect->SetAnchoredPosition(engine::Vector2(20, CardHeight(place)));
  }
}

void RankPanel::ShowMyRank() {
  SaveData& profile = SaveData::Instance();
  const int total = std::max(profile.totalRank, 1);
  int stars = 0;
  for (const auto& [level, count] : SaveData2::Instance().List_LevelStarCount()) stars += count;
  RankItem* card = MyRank.Get();
  if (card) {
    if (engine::Text* t = card->text_Name.Get()) t->SetText(profile.PlayerName());
    if (UIController* hub = screens::Hub(); hub && !hub->list_County.empty()) {
      const int country = profile.Country();
      const size_t flag = country >= 0 && country < static_cast<int>(hub->list_County.size()) ? static_cast<size_t>(country) : 0;
      if (engine::Image* img = card->image_Country.Get()) img->SetSprite(hub->list_County[flag].Get());
    }
    if (engine::Text* t = card->text_Star.Get()) t->SetText(std::to_string(stars));
    if (engine::Text* t = card->text_Rank.Get()) t->SetText("NO." + std::to_string(profile.NowRank()));
  }
  const int place = PlaceForStars(stars, total);
  const int stored = profile.NowRank();
  engine::LoopListView* list = rankListView.Get();
  // A smaller number is the better place. An equal or worse one is not written back, so the stored
  // place only ever improves here.
  const bool improved = place < stored;
  if (card) {
    if (engine::Text* t = card->text_Up.Get()) t->gameObject()->SetActive(improved);
    if (engine::Image* img = card->image_Rank.Get()) img->gameObject()->SetActive(improved);
  }
  if (!improved) {
    // The player's own row is total - place, and the list starts five rows before it: place 600 of
    // 1000 is row 400, so it moves to row 395.
    if (list) list->MovePanelToItemIndex(ClampRow(total - place - 5, total), 0);
    PlaceCard(place, false);
    return;
  }
  tempTime = 0;
  tempTime2 = 0;
  // The tweens read their current values through getters on these fields, so the fields are set
  // first. Going from 650 to 600, the place runs down to 600 while the gain runs up to 50.
  shownPlace_ = stored;
  gain_ = 0;
  placeTween_.Kill();
  gainTween_.Kill();
  placeTween_ = engine::Tweens::To<int>([this] { return shownPlace_; }, [this](int v) { shownPlace_ = v; }, place, kCountSeconds);
  placeTween_.SetTarget(this);
  placeTween_.OnUpdate([self = engine::Handle<RankPanel>(this)] {
    RankPanel* p = self.Get();
    if (!p) return;
    if (RankItem* c = p->MyRank.Get()) {
      if (engine::Text* t = c->text_Rank.Get()) t->SetText("NO." + std::to_string(p->shownPlace_));
    }
    p->PlaceCard(p->shownPlace_, true);
  });
  gainTween_ = engine::Tweens::To<int>([this] { return gain_; }, [this](int v) { gain_ = v; }, stored - place, kCountSeconds);
  gainTween_.SetTarget(this);
  gainTween_.OnUpdate([self = engine::Handle<RankPanel>(this)] {
    RankPanel* p = self.Get();
    if (!p) return;
    if (RankItem* c = p->MyRank.Get()) {
      if (engine::Text* t = c->text_Up.Get()) t->SetText("+" + std::to_string(p->gain_));
    }
    p->Tick();
  });
  // Saved only at the end, so a count restarted before that begins again from the old place.
  gainTween_.OnComplete([place, stars] {
    SaveData& save = SaveData::Instance();
    save.SetNowRank(place);
    save.lastTotalStar = stars;
  });
  if (list) {
    // For place 600 of 1000 the list jumps to row 345 and is then sent to 395, a run of 50 rows
    // however large the gain, unless ClampRow shortens it.
    list->MovePanelToItemIndex(ClampRow(total - place - 55, total), 0);
    list->SetSnapTargetItemIndex(ClampRow(total - place - 5, total));
  }
}

void RankPanel::Tick() {
  const float dt = engine::Time::deltaTime();
  tempTime += dt;
  tempTime2 += dt;
  const float speed = Curve(tempTime);
  // Speed 1 allows a tick about every 0.1 s, speed 3 about every 0.033 s. A speed of zero or less
  // stays silent and is kept out of the division.
  if (speed > 0 && tempTime2 > 0.1f / speed) {
    screens::PlaySound(AudioType::名次);
    tempTime2 = 0;
  }
}
