/*
 * Checks the trophy page: its rows of cards, the money a won trophy pays, the timers that payment
 * builds up, and the models shown for won trophies. Trophies are won through a static call,
 * normally before the page opens, and the tests then find a card by trophy id and press or read
 * it. The timers live in the profile, not in the cards. They can therefore be set and read without
 * the page, and they outlast a restart.
 */
#include <gtest/gtest.h>

#include "engine/ui/LoopListView.h"
#include "content/panels/MetaPanels.h"
#include "screens/RefreshTrophyPanel.h"
#include "ScreenFixture.h"
#include "screens/TrophyListItem.h"
#include "screens/TrophyPanel.h"

namespace {

class TrophyPanelTest : public ScreenTest {
 protected:
  TrophyPanel* Open() {
    auto* panel = Push<TrophyPanel>(UIPanelType::TrophyPanel);
    // Two frames give the list time to create its rows; the card lookup searches nothing but shown
    // rows.
    Step(2);
    return panel;
  }
  // The card showing trophy `id`.
  static TrophyItem* Card(TrophyPanel* panel, int id) {
    engine::LoopListView* list = panel->listView2.Get();
    // Goes through the rows in view, so a trophy scrolled out of sight gives null just as an
    // unknown id does.
    for (int i = 0; i < list->ShownItemCount(); ++i) {
      auto* row = list->GetShownItemByIndex(i)->gameObject()->GetComponent<TrophyListItem>();
      for (const auto& card : row->mItemList) {
        // The null test comes first because a row may have an empty card slot. Inactive cards are
        // passed over, since an id left on a hidden card does not mean the trophy is shown.
        if (card.Get() && card.Get()->ID == id && card.Get()->gameObject()->activeSelf()) return card.Get();
      }
    }
    return nullptr;
  }
  // A trophy without an entry reads as 0, so a result of 0 does not tell a finished timer from one
  // that never started.
  static int Timer(int id) {
    const auto& t = SaveData2::Instance().Trophytime();
    auto it = t.find(id);
    return it == t.end() ? 0 : it->second;
  }
};

TEST_F(TrophyPanelTest, RowsOfThreeAndEveryTrophyOnItsLevelsCard) {
  TrophyPanel* panel = Open();
  const int trophies = static_cast<int>(DataManager::Instance()->list_TrophyData().size());
  EXPECT_EQ(panel->mListItemTotalCount, trophies);
  // Adding 2 before dividing rounds up, so a partly filled last row counts: 7 trophies give 9 / 3
  // = 3 rows, and 6 give 8 / 3 = 2.
  EXPECT_EQ(panel->listView2.Get()->ItemTotalCount(), (trophies + 2) / 3);
  TrophyItem* first = Card(panel, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->totalSeconds, 300);
  EXPECT_EQ(first->text_AddMoney.Get()->text(), "+100");
  int level = 0;
  // Finds the first level that carries trophy 1; the loop ends as soon as level is set. If none
  // matches, level stays 0 and the text comparison below shows it.
  for (int id = 1; id <= 100 && !level; ++id) {
    if ((*MyData::GetSceneDataByID(id))->TrophyLevel == 1) level = id;
  }
  EXPECT_EQ(first->text_TrophyLevel.Get()->text(), std::to_string(level));
  EXPECT_FALSE(first->Found.Get()->activeSelf()) << "not won yet";
  EXPECT_TRUE(first->NotFound.Get()->activeSelf());
}

TEST_F(TrophyPanelTest, FourCollectionsPayAndTheFifthOpensTheRefreshOffer) {
  TrophyPanel::GetTrophy(1);
  TrophyPanel* panel = Open();
  TrophyItem* card = Card(panel, 1);
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->Found.Get()->activeSelf());
  const int money = SaveData::Instance().Money();
  // Each collection pays 100 and adds 60 seconds. Four bring the timer to 240; a fifth would reach
  // the card's full 300 seconds, and there the offer appears in place of a payment.
  for (int i = 1; i <= 4; ++i) {
    Press(card->button_AddMoney.Get()->gameObject());
    EXPECT_EQ(SaveData::Instance().Money(), money + 100 * i);
    EXPECT_EQ(Timer(1), 60 * i);
  }
  EXPECT_EQ(UIManager::Instance()->top(), panel);
  Press(card->button_AddMoney.Get()->gameObject());
  EXPECT_EQ(SaveData::Instance().Money(), money + 400);
  EXPECT_EQ(Timer(1), 240);
  // The cast gives null both for an empty stack and for a different panel on top, so one check
  // covers the two.
  auto* refresh = dynamic_cast<RefreshTrophyPanel*>(UIManager::Instance()->top());
  ASSERT_NE(refresh, nullptr);
  Step();
  ASSERT_TRUE(EventCenter::Broadcast(EventTypeEnum::AdRefreshTrophy).ok);
  EXPECT_EQ(Timer(1), 0);
  EXPECT_EQ(UIManager::Instance()->top(), panel);
  // The card redraws itself in a later frame, while the timer in the profile was already cleared
  // by the event.
  Step();
  EXPECT_FLOAT_EQ(card->image_Progress.Get()->fillAmount(), 1);
  EXPECT_EQ(card->text_Progress.Get()->text(), "");
}

TEST_F(TrophyPanelTest, TimersRunDownOneSecondPerSecondAndSurviveARestart) {
  TrophyPanel::GetTrophy(2);
  SaveData2::Instance().SetTrophyTime(2, 42);
  TrophyPanel* panel = Open();
  TrophyItem* card = Card(panel, 2);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->text_Progress.Get()->text(), "42s");
  // Slightly more than ten seconds, so the tenth tick does not hang on rounding. The tolerance of
  // one second covers where the ticks fall within the interval.
  Advance(10.05);
  EXPECT_NEAR(Timer(2), 32, 1);
  Restart();
  const int saved = Timer(2);
  EXPECT_NEAR(saved, 32, 1) << "the timer is part of the profile";
  EXPECT_TRUE(SaveData2::Instance().List_TrophyGet().at(2));
  // Far longer than the 32 or so seconds left, so a timer that went on below zero would be
  // noticed.
  Advance(100);
  EXPECT_EQ(Timer(2), 0) << "runs down to zero and stops there";
  Step();
  EXPECT_EQ(card->text_Progress.Get()->text(), "");
}

TEST_F(TrophyPanelTest, AWonTrophysModelIsShownWhileItsCardIs) {
  // The models must exist before the page opens, one child per trophy in the order of the data.
  engine::GameObject* display = content::panels::BuildTrophyDisplay();
  ASSERT_EQ(display->transform()->childCount(), static_cast<int>(DataManager::Instance()->list_TrophyData().size()));
  TrophyPanel::GetTrophy(2);
  TrophyPanel* panel = Open();
  ASSERT_EQ(panel->list_RenderTrophy.size(), DataManager::Instance()->list_TrophyData().size());
  EXPECT_EQ(ITrophyDisplays::Current(), panel);
  // Positions count from zero while ids count from one: trophy 2 has texture 1 and child 1. A
  // position past the end gives null.
  EXPECT_EQ(panel->DisplayTexture(1), panel->list_RenderTrophy[1].Get());
  EXPECT_EQ(panel->DisplayTexture(99), nullptr);
  TrophyItem* won = Card(panel, 2);
  ASSERT_NE(won, nullptr);
  EXPECT_EQ(won->rawImage_Trophy.Get()->texture(), panel->list_RenderTrophy[1].Get());
  EXPECT_TRUE(display->transform()->GetChild(1)->gameObject()->activeSelf()) << "trophy 2's model";
  EXPECT_FALSE(display->transform()->GetChild(0)->gameObject()->activeSelf()) << "trophy 1 is not won";
  // No frame is stepped after this, so the model has to go dark as part of hiding the card.
  won->gameObject()->SetActive(false);
  EXPECT_FALSE(display->transform()->GetChild(1)->gameObject()->activeSelf());
}

TEST_F(TrophyPanelTest, CountDownLowersOnlyRunningTimers) {
  SaveData2::Instance().SetTrophyTime(1, 0);
  SaveData2::Instance().SetTrophyTime(3, 5);
  // Called without an open page, since it works on the profile alone. A timer at 0 must not become
  // -1.
  TrophyPanel::CountDown();
  EXPECT_EQ(Timer(1), 0);
  EXPECT_EQ(Timer(3), 4);
}

}  // namespace
