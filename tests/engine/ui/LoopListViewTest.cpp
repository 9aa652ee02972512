/*
 * Exercises LoopListView, which shows a window onto a very long list through a few reused item
 * objects. InitListView takes a count and a provider; for an index in view the list calls the
 * provider, which asks it for an object by template name and fills it in. The fixture counts
 * provider calls and one-time set-ups, so tests can tell reuse from creation. Programmatic moves
 * and FinishSnapImmediately() take effect at once, while gliding, dragging and the snap after a
 * release are run over frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "UiTestSupport.h"
#include "engine/ui/LoopListView.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using uitest::UiTest;

// Seven below the largest 32-bit int. At 200 units per item the content is about 4.3e11 long,
// where neighbouring floats lie 32768 apart, so an absolute position held in float could not meet
// the tolerances below.
constexpr int kLevels = 2147483640;

class LoopListViewTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
    MakeEventSystem();
  }

  // A 1000 × 300 viewport at the canvas centre with a 200 × 250 template "level".
  LoopListView* MakeList(ListItemArrangeType type, Vector2 viewport = {1000, 300},
                         Vector2 item = {200, 250}) {
    Image* view = MakeImage("list", canvas->transform(), {0, 0}, viewport);
    view->gameObject()->AddComponent<RectMask2D>();
    auto* list = view->gameObject()->AddComponent<LoopListView>();
    list->arrangeType = type;
    // The object's name, "level", is the key that the provider later passes to NewListViewItem.
    RectTransform* tmpl =
        MakeRect("level", list->content.Get(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, item);
    tmpl->gameObject()->AddComponent<Image>();
    RectTransform* label = MakeRect("Label", tmpl, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The stretched label covers the whole item, so it gives up pointer hits and leaves them to
    // the images behind it.
    label->gameObject()->AddComponent<Text>()->raycastTarget = false;
    list->AddItemTemplate(tmpl->gameObject());
    return list;
  }

  // The returned function captures this in order to update the counters, so it must not be called
  // after the fixture is gone.
  LoopListView::ItemProvider Provider() {
    return [this](LoopListView& list, int index) -> LoopListViewItem* {
      if (index < 0) return nullptr;
      ++calls;
      LoopListViewItem* item = list.NewListViewItem("level");
      // The flag lives on the item and survives reuse, so inits rises once per object while calls
      // rises once per request.
      if (!item->isInitHandlerCalled) {
        item->isInitHandlerCalled = true;
        ++inits;
      }
      item->gameObject()->GetComponentInChildren<Text>()->SetText(std::to_string(index));
      return item;
    };
  }

  // Screen x of an item's centre.
  static float CenterX(LoopListViewItem* item) { return item->cachedRectTransform()->worldCenter().x; }

  Canvas* canvas = nullptr;
  int calls = 0;
  int inits = 0;
};

TEST_F(LoopListViewTest, HugeListMovesToAnIndexAndSnapsItToTheCentre) {
  LoopListView* list = MakeList(ListItemArrangeType::LeftToRight);
  list->itemSnapEnable = true;
  std::vector<int> finished;
  list->InitListView(kLevels, Provider());
  list->onSnapItemFinished.AddListener(
      [&](LoopListView*, LoopListViewItem* item) { finished.push_back(item ? item->itemIndex() : -1); });

  // The viewport centre is 500 from its left edge. Item 1234567890 then has its centre at 188 +
  // 100 = 288, 212 away, and its right neighbour at 488, only 12 away, which makes the neighbour
  // the snap target.
  list->MovePanelToItemIndex(1234567890, 188);
  // Item 1234567890 starts 188 units from the left edge of the viewport (at screen x 460).
  LoopListViewItem* moved = list->GetShownItemByItemIndex(1234567890);
  ASSERT_NE(moved, nullptr);
  EXPECT_NEAR(CenterX(moved), 460 + 188 + 100, 0.01f);
  // Its right neighbour's centre is nearest the viewport's (212 units past item 1234567890's start).
  EXPECT_EQ(list->CurSnapNearestItemIndex(), 1234567891);

  list->FinishSnapImmediately();
  // The event has already fired here although no frame has been stepped.
  ASSERT_EQ(finished, std::vector<int>{1234567891});
  LoopListViewItem* centred = list->GetShownItemByItemIndex(1234567891);
  ASSERT_NE(centred, nullptr);
  EXPECT_NEAR(CenterX(centred), 960, 0.01f);
  EXPECT_NEAR(centred->distanceWithViewPortSnapCenter(), 0, 0.01f);
  EXPECT_EQ(centred->gameObject()->GetComponentInChildren<Text>()->text(), "1234567891");
  LoopListViewItem* right = list->GetShownItemByItemIndex(1234567892);
  ASSERT_NE(right, nullptr);
  EXPECT_NEAR(right->distanceWithViewPortSnapCenter(), 200, 0.01f);
  // Five 200-unit items fill the 1000-unit viewport and a sixth can show when both ends are cut,
  // so 7 leaves room for one more.
  EXPECT_LE(list->createdItemCount(), 7) << "only the items in view exist";

  // The very end of the list is reachable and placed exactly.
  list->MovePanelToItemIndex(kLevels - 1, 800);
  // Starting at 800, the last item ends exactly at the viewport's right edge, so the end of the
  // list does not clamp the move.
  LoopListViewItem* last = list->GetShownItemByItemIndex(kLevels - 1);
  ASSERT_NE(last, nullptr);
  EXPECT_NEAR(CenterX(last), 460 + 800 + 100, 0.01f);
  EXPECT_EQ(list->GetShownItemByItemIndex(kLevels), nullptr);
}

TEST_F(LoopListViewTest, GlidingFiftyItemsRecyclesAHandfulOfObjects) {
  LoopListView* list = MakeList(ListItemArrangeType::LeftToRight);
  list->itemSnapEnable = true;
  std::vector<int> finished;
  list->onSnapItemFinished.AddListener(
      [&](LoopListView*, LoopListViewItem* item) { finished.push_back(item ? item->itemIndex() : -1); });
  list->InitListView(kLevels, Provider());
  list->MovePanelToItemIndex(2000000000, 400);
  // An offset of 400 already centres the item (400 + 100 = 500). Any finish event raised up to
  // this point is cleared, so that only the glide is recorded.
  list->FinishSnapImmediately();
  finished.clear();
  const int created = list->createdItemCount();

  list->SetSnapTargetItemIndex(2000000050);
  std::set<int> nearest;
  // The frame limit makes a snap that never finishes fail the assertion below instead of hanging
  // the test.
  for (int i = 0; i < 240 && finished.empty(); ++i) {
    Step();
    nearest.insert(list->CurSnapNearestItemIndex());
  }
  ASSERT_EQ(finished, std::vector<int>{2000000050});
  EXPECT_GT(nearest.size(), 10u) << "it glided through the items between";
  EXPECT_NEAR(CenterX(list->GetShownItemByItemIndex(2000000050)), 960, 0.01f);
  EXPECT_GT(calls, 50);
  // At rest, five items fill the viewport exactly; between resting places a sixth is partly
  // visible, hence the one extra.
  EXPECT_LE(list->createdItemCount(), created + 1) << "items are reused, not made per index";
  EXPECT_EQ(inits, list->createdItemCount()) << "one-time set-up only for fresh objects";

  // Nothing more happens once snapped.
  Step(10);
  EXPECT_EQ(finished.size(), 1u);
}

TEST_F(LoopListViewTest, DraggingMovesTheListAndReleaseSnapsToTheNearestItem) {
  LoopListView* list = MakeList(ListItemArrangeType::LeftToRight);
  list->itemSnapEnable = true;
  int begins = 0;
  list->onBeginDrag.AddListener([&] { ++begins; });
  std::vector<int> finished;
  list->onSnapItemFinished.AddListener(
      [&](LoopListView*, LoopListViewItem* item) { finished.push_back(item ? item->itemIndex() : -1); });
  list->InitListView(kLevels, Provider());
  list->MovePanelToItemIndex(100, 400);
  list->FinishSnapImmediately();
  ASSERT_EQ(list->CurSnapNearestItemIndex(), 100);
  finished.clear();

  // Drag 450 pixels to the left, slowly so that it does not coast far.
  Press({960, 540});
  // One move per frame makes the drag speed 10 pixels a frame, and the canvas scale of 1 makes
  // pixels equal list units.
  for (int i = 1; i <= 45; ++i) MoveTo({960.0f - 10.0f * i, 540});
  // The pointer rests here for ten frames, so that it is no longer moving when released.
  for (int i = 0; i < 10; ++i) MoveTo({510, 540});
  EXPECT_EQ(begins, 1);
  // The drag counts from where it began, past the 10-pixel threshold.
  EXPECT_NEAR(list->scrollPosition(), 100 * 200 + 100 - 500 + 440, 0.5);
  Release({510, 540});
  for (int i = 0; i < 240 && finished.empty(); ++i) Step();
  // The drag left the viewport centre at 20040 + 500 = 20540. Item 102 has its centre at 20500, 40
  // away, and item 103 at 20700, 160 away.
  ASSERT_EQ(finished, std::vector<int>{102});
  EXPECT_NEAR(CenterX(list->GetShownItemByItemIndex(102)), 960, 0.01f);

  // With scrolling off, the player cannot move it (code still can).
  list->scrollEnabled = false;
  const double before = list->scrollPosition();
  Press({960, 540});
  for (int i = 1; i <= 30; ++i) MoveTo({960.0f - 10.0f * i, 540});
  Release({660, 540});
  // These frames give any leftover motion or snap a chance to show; the position must still be
  // exactly the same.
  Step(30);
  EXPECT_DOUBLE_EQ(list->scrollPosition(), before);
  list->MovePanelToItemIndex(7, 0);
  // GetShownItemByIndex counts among the shown items, not the list's: 0 is the first one in view.
  // Item 6 ends right at the edge and is not shown.
  EXPECT_EQ(list->GetShownItemByIndex(0)->itemIndex(), 7);
}

TEST_F(LoopListViewTest, VerticalListStartsAtTheTopAndClampsAtTheEnds) {
  LoopListView* list = MakeList(ListItemArrangeType::TopToBottom, {600, 500}, {600, 100});
  // Items now start every 100 + 10 units, so item 4 starts at 440 and is cut off by the 500-unit
  // viewport.
  list->itemPadding = 10;
  list->InitListView(30, Provider());
  // Items 0..4 are in view: 500 / 110.
  ASSERT_EQ(list->ShownItemCount(), 5);
  const Rect first = WorldRect(list->GetShownItemByIndex(0)->cachedRectTransform());
  EXPECT_NEAR(first.yMax(), 540 + 250, 0.01f);
  const Rect second = WorldRect(list->GetShownItemByIndex(1)->cachedRectTransform());
  EXPECT_NEAR(second.yMax(), 540 + 250 - 110, 0.01f);

  list->MovePanelToItemIndex(5, 0);
  EXPECT_NEAR(WorldRect(list->GetShownItemByItemIndex(5)->cachedRectTransform()).yMax(), 790, 0.01f);
  // Past the end it stops where the last item ends at the bottom: 30 × 110 − 10 − 500.
  list->MovePanelToItemIndex(29, 0);
  // The padding after the last item does not count towards the content length, hence the − 10.
  EXPECT_NEAR(list->scrollPosition(), 2790, 1e-6);
  EXPECT_NEAR(WorldRect(list->GetShownItemByItemIndex(29)->cachedRectTransform()).yMin(), 290, 0.01f);

  // Fewer items: the list shrinks and keeps its position in range.
  list->SetListItemCount(3, false);
  // Three items take 3 × 110 − 10 = 320, less than the viewport's 500, so all of them show and the
  // position falls back to 0.
  EXPECT_EQ(list->ShownItemCount(), 3);
  EXPECT_DOUBLE_EQ(list->scrollPosition(), 0);
  list->SetListItemCount(0);
  EXPECT_EQ(list->ShownItemCount(), 0);
  EXPECT_EQ(list->CurSnapNearestItemIndex(), -1);
}

TEST_F(LoopListViewTest, RefreshAsksAgainAndNullItemsLeaveGaps) {
  LoopListView* list = MakeList(ListItemArrangeType::LeftToRight);
  // The provider captures this by reference, so a refreshed item carries the new value and a stale
  // one keeps 0.
  int generation = 0;
  list->InitListView(100, [&](LoopListView& l, int index) -> LoopListViewItem* {
    if (index == 2) return nullptr;
    LoopListViewItem* item = l.NewListViewItem("level");
    item->userIntData1 = generation;
    return item;
  });
  // A null item does not end the filling: the list goes on to index 3.
  EXPECT_EQ(list->GetShownItemByItemIndex(2), nullptr);
  ASSERT_NE(list->GetShownItemByItemIndex(3), nullptr);
  generation = 1;
  list->RefreshAllShownItem();
  EXPECT_EQ(list->GetShownItemByItemIndex(3)->userIntData1, 1);
  EXPECT_EQ(list->NewListViewItem("missing"), nullptr);
  ASSERT_FALSE(errorLines.empty());
  EXPECT_NE(errorLines.back().find("no item template named 'missing'"), std::string::npos);
  // The error was expected; left in place, it would fail the check in TearDown.
  errorLines.clear();
}

}  // namespace
}  // namespace engine
