/*
 * Checks the layout components by building small hierarchies under a 1920 × 1080 canvas, running a
 * frame and comparing the resulting rectangles with hand-computed ones. The fixture supplies a 400
 * × 600 container and children whose preferred sizes come from a LayoutElement. The groups and
 * fitters do their work during Step(), so the tests configure the components, step, and then read
 * positions and sizes. Expected positions are in screen pixels, which equal canvas units here
 * because the canvas scale is 1.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {

using uitest::UiTest;

class LayoutTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
  }
  // A 400 × 600 container whose top-left corner is at screen (760, 840).
  RectTransform* Container() {
    return MakeRect("box", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 600});
  }
  // Children start at 30 × 30, so a different size after Step() was set by the group. A flexH of
  // -1 claims no share of spare height, as a and c show in the vertical test.
  RectTransform* Child(RectTransform* parent, const std::string& name, float prefW, float prefH,
                       float flexH = -1) {
    RectTransform* rt = MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {30, 30});
    auto* le = rt->gameObject()->AddComponent<LayoutElement>();
    le->preferredWidthValue = prefW;
    le->preferredHeightValue = prefH;
    le->flexibleHeightValue = flexH;
    return rt;
  }
  Canvas* canvas = nullptr;
};

TEST_F(LayoutTest, VerticalGroupStacksFromTheTopAndSharesTheRest) {
  RectTransform* box = Container();
  auto* group = box->gameObject()->AddComponent<VerticalLayoutGroup>();
  // The order is left, right, top, bottom: the expected edges below are 760 + 10, 840 − 30 and 240
  // + 40.
  group->padding = RectOffset{10, 20, 30, 40};
  group->spacing = 5;
  // With forced expansion off, only b's flexible height of 1 claims the spare height; a and c stay
  // at their preferred 50.
  group->childForceExpandHeight = false;
  RectTransform* a = Child(box, "a", 100, 50);
  RectTransform* b = Child(box, "b", 100, 100, 1);
  RectTransform* c = Child(box, "c", 100, 50);
  RectTransform* ignored = Child(box, "ignored", 10, 10);
  ignored->gameObject()->GetComponent<LayoutElement>()->ignoreLayout = true;
  Step();
  // Width: the inner width (400 − 30); heights: 50, then b takes what is left, then 50.
  const Rect ra = WorldRect(a), rb = WorldRect(b), rc = WorldRect(c);
  EXPECT_NEAR(ra.xMin(), 770, 0.01f);
  EXPECT_NEAR(ra.width, 370, 0.01f);
  EXPECT_NEAR(ra.yMax(), 840 - 30, 0.01f);
  EXPECT_NEAR(ra.height, 50, 0.01f);
  EXPECT_NEAR(rb.yMax(), 840 - 30 - 55, 0.01f);
  // This is 420: the 600 less 70 of padding, the two 50s and two gaps of 5. As b prefers 100, 320
  // of it is surplus.
  EXPECT_NEAR(rb.height, 600 - 70 - 100 - 10, 0.01f);
  EXPECT_NEAR(rc.yMin(), 240 + 40, 0.01f);
  EXPECT_EQ(ignored->sizeDelta(), Vector2(30, 30)) << "ignoreLayout leaves it alone";
  // Three preferred heights and two gaps are counted; the ignored child's 10 adds neither height
  // nor a gap.
  EXPECT_NEAR(group->preferredHeight(), 70 + 200 + 10, 0.01f);
}

TEST_F(LayoutTest, HorizontalGroupWithoutSizeControlCentresItsRow) {
  RectTransform* box = Container();
  auto* group = box->gameObject()->AddComponent<HorizontalLayoutGroup>();
  // With size control off the group only places its children, using their own sizes rather than
  // the LayoutElement's -1 values.
  group->childControlWidth = group->childControlHeight = false;
  group->childForceExpandWidth = group->childForceExpandHeight = false;
  group->childAlignment = TextAnchor::MiddleCenter;
  group->spacing = 10;
  RectTransform* a = Child(box, "a", -1, -1);
  RectTransform* b = Child(box, "b", -1, -1);
  a->SetSizeDelta(Vector2(60, 40));
  b->SetSizeDelta(Vector2(100, 80));
  Step();
  // The row is 170 wide, centred in 400: it starts at 760 + 115.
  EXPECT_NEAR(WorldRect(a).xMin(), 875, 0.01f);
  EXPECT_NEAR(WorldRect(b).xMin(), 875 + 70, 0.01f);
  EXPECT_NEAR(WorldRect(a).center().y, 540, 0.01f);
  EXPECT_EQ(b->sizeDelta(), Vector2(100, 80));
}

TEST_F(LayoutTest, GridFillsRowsOfFixedColumns) {
  RectTransform* box = Container();
  auto* grid = box->gameObject()->AddComponent<GridLayoutGroup>();
  grid->cellSize = Vector2(100, 50);
  grid->spacing = Vector2(10, 20);
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 3;
  std::vector<RectTransform*> cells;
  // Seven cells in three columns make rows of 3, 3 and 1, so the last cell sits two row pitches of
  // 50 + 20 below the top.
  for (int i = 0; i < 7; ++i) cells.push_back(Child(box, "c" + std::to_string(i), -1, -1));
  Step();
  EXPECT_NEAR(WorldRect(cells[0]).xMin(), 760, 0.01f);
  EXPECT_NEAR(WorldRect(cells[0]).yMax(), 840, 0.01f);
  EXPECT_NEAR(WorldRect(cells[2]).xMin(), 760 + 220, 0.01f);
  EXPECT_NEAR(WorldRect(cells[3]).yMax(), 840 - 70, 0.01f);
  EXPECT_NEAR(WorldRect(cells[6]).yMax(), 840 - 140, 0.01f);
  EXPECT_NEAR(WorldRect(cells[6]).width, 100, 0.01f);
  EXPECT_NEAR(grid->preferredHeight(), 3 * 50 + 2 * 20, 0.01f);
}

TEST_F(LayoutTest, ContentSizeFitterFollowsItsContent) {
  RectTransform* box = Container();
  auto* group = box->gameObject()->AddComponent<VerticalLayoutGroup>();
  group->childForceExpandHeight = false;
  auto* fitter = box->gameObject()->AddComponent<ContentSizeFitter>();
  // The group supplies the preferred height and the fitter applies it, so the box drops from 600
  // to 40 + 60 = 100.
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  Child(box, "a", 10, 40);
  Child(box, "b", 10, 60);
  Step();
  EXPECT_NEAR(box->rect().height, 100, 0.01f);
  // The next frame's layout picks up the added child without an explicit rebuild call: 100 + 25.
  Child(box, "c", 10, 25);
  Step();
  EXPECT_NEAR(box->rect().height, 125, 0.01f);

  // A text that sizes itself to one line of its string.
  RectTransform* label =
      MakeRect("label", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  auto* text = label->gameObject()->AddComponent<Text>();
  text->fontSize = 30;
  // The label starts only 10 wide; overflow keeps that width from breaking the string into several
  // lines.
  text->horizontalOverflow = HorizontalWrapMode::Overflow;
  text->SetText("Money 1047");
  auto* textFitter = label->gameObject()->AddComponent<ContentSizeFitter>();
  textFitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  textFitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  Step();
  EXPECT_NEAR(label->rect().width, text->preferredWidth(), 0.01f);
  EXPECT_GT(label->rect().width, 100);
  EXPECT_GT(label->rect().height, 25);
}

}  // namespace
}  // namespace engine
