/*
 * Checks how anchors, pivot, size and canvas scale combine into screen rectangles, and that the
 * different ways of moving a RectTransform agree with each other. Parameterised cases cover the
 * scaler at several screen sizes and typical anchor set-ups; single tests cover resizing,
 * rotation, reparenting, instantiation and the edge helpers. World space of these canvases is
 * screen pixels with the origin at the lower left, so a canvas length is multiplied by the scale
 * factor before it is compared. Most results are read straight after the setters, without stepping
 * a frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"
#include "engine/core/Object.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

using uitest::UiTest;

// In screen pixels; it absorbs float rounding at coordinates up to a couple of thousand.
constexpr float kEps = 0.02f;

void ExpectRect(const Rect& r, float x0, float y0, float x1, float y1) {
  EXPECT_NEAR(r.xMin(), x0, kEps);
  EXPECT_NEAR(r.yMin(), y0, kEps);
  EXPECT_NEAR(r.xMax(), x1, kEps);
  EXPECT_NEAR(r.yMax(), y1, kEps);
}

// At match 0.5 the scale is the geometric mean of width / 1920 and height / 1080. For 2560 × 1080
// that is the square root of 1.333 × 1, about 1.155, giving a canvas of roughly 2217 × 935 units.
struct ScalerCase {
  int width;
  int height;
  float scale;
};

class CanvasScalerTest : public UiTest, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(CanvasScalerTest, ScaleAndCanvasSizeFollowTheScreen) {
  const ScalerCase c = GetParam();
  SetScreen(c.width, c.height);
  Canvas* canvas = MakeCanvas();
  EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
  const Rect r = canvas->rectTransform()->rect();
  EXPECT_NEAR(r.width, c.width / c.scale, 0.01f);
  EXPECT_NEAR(r.height, c.height / c.scale, 0.01f);
  // World space of a screen-space canvas is screen pixels.
  ExpectRect(WorldRect(canvas->rectTransform()), 0, 0, static_cast<float>(c.width),
             static_cast<float>(c.height));
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScalerTest,
                         ::testing::Values(ScalerCase{1920, 1080, 1.0f}, ScalerCase{1280, 720, 2.0f / 3.0f},
                                           // Portrait: the width shrinks as much as the height grows.
                                           ScalerCase{1080, 1920, 1.0f},
                                           ScalerCase{2560, 1080, std::sqrt(2560.0f / 1920.0f)}));

TEST_F(UiTest, MatchZeroAndOneKeepWidthOrHeight) {
  SetScreen(1280, 1080);
  Canvas* canvas = MakeCanvas();
  auto* scaler = canvas->gameObject()->GetComponent<CanvasScaler>();
  // Match 0 uses the width ratio alone, 1280 / 1920, and match 1 the height ratio alone, 1080 /
  // 1080. The canvas reports each change at once, with no frame between.
  scaler->matchWidthOrHeight = 0.0f;
  EXPECT_NEAR(canvas->scaleFactor(), 1280.0f / 1920.0f, 1e-5f);
  scaler->matchWidthOrHeight = 1.0f;
  EXPECT_NEAR(canvas->scaleFactor(), 1.0f, 1e-5f);
  // In this mode the scaler's own factor is used and the screen size plays no part.
  scaler->uiScaleMode = ScaleMode::ConstantPixelSize;
  scaler->scaleFactor = 2.0f;
  EXPECT_NEAR(canvas->scaleFactor(), 2.0f, 1e-5f);
}

// The edges follow from the anchors on a 1920 × 1080 canvas. For the top-right case the anchor is
// (960, 540), the position moves the pivot to (950, 520), and as the pivot is the rectangle's own
// top-right corner, 300 × 50 extends left and down to (650, 470).
struct AnchorCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  // Expected rectangle in canvas units relative to the canvas centre, at any screen size.
  float x0, y0, x1, y1;
};

class AnchorTest : public UiTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorTest, RectanglesAtTwoScreenSizes) {
  const AnchorCase c = GetParam();
  // Both sizes are 16:9, so the canvas stays 1920 × 1080 units and one set of expected edges
  // serves both. Another aspect ratio would change the canvas size and move the edges anchored to
  // its sides.
  for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1280, 720}}) {
    SCOPED_TRACE(::testing::Message() << c.name << " at " << w << "x" << h);
    SetScreen(w, h);
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect("r", canvas->transform(), c.anchorMin, c.anchorMax, c.pivot,
                                 c.anchoredPosition, c.sizeDelta);
    const float s = canvas->scaleFactor();
    const float cx = w * 0.5f, cy = h * 0.5f;
    ExpectRect(WorldRect(rt), cx + c.x0 * s, cy + c.y0 * s, cx + c.x1 * s, cy + c.y1 * s);
    // Removes this size's canvas at once, so that the next pass starts without it.
    Object::DestroyImmediate(canvas->gameObject());
  }
}

// Between spread anchors, sizeDelta is added to the anchor span: the inset case is 1920 − 40 =
// 1880 wide, or ±940. In the left half, the anchors span −960 to 0 and the position shifts that by
// 5.
INSTANTIATE_TEST_SUITE_P(
    Layouts, AnchorTest,
    ::testing::Values(
        // The toast's resting place: 500 units below the centre.
        AnchorCase{
            "centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -500}, {200, 100}, -100, -550, 100, -450},
        AnchorCase{
            "stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, -940, -530, 940, 530},
        AnchorCase{"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {300, 50}, 650, 470, 950, 520},
        AnchorCase{"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 80}, -960, -510, 960, -430},
        AnchorCase{"left half", {0, 0}, {0.5f, 1}, {0, 0.5f}, {5, 0}, {0, 0}, -955, -540, 5, 540}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "top-right
      // corner" becomes "top_right_corner". Two case names must not become equal this way.
      std::string n = info.param.name;
      for (char& ch : n) {
        // The cast matters because isalnum is undefined for negative char values.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return n;
    });

TEST_F(UiTest, CornerAnchoredChildFollowsAScreenResize) {
  Canvas* canvas = MakeCanvas();
  RectTransform* badge =
      MakeRect("badge", canvas->transform(), {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 40});
  ExpectRect(WorldRect(badge), 1810, 1030, 1910, 1070);
  SetScreen(1280, 720);
  Step();
  const float s = 2.0f / 3.0f;
  // The offsets of 110, 50 and 10 are canvas units measured from the corner, so they shrink by the
  // scale while the corner itself moves to (1280, 720).
  ExpectRect(WorldRect(badge), 1280 - 110 * s, 720 - 50 * s, 1280 - 10 * s, 720 - 10 * s);
  EXPECT_EQ(badge->anchoredPosition(), Vector2(-10, -10));
}

TEST_F(UiTest, LocalScaleAndRotationApply) {
  Canvas* canvas = MakeCanvas();
  RectTransform* panel =
      MakeRect("panel", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {200, 100});
  // Scaling works about the pivot, here the centre at (960 + 100, 540), so 200 × 100 becomes 100 ×
  // 50 around the same point.
  panel->SetLocalScale(Vector3(0.5f, 0.5f, 1));
  ExpectRect(WorldRect(panel), 1060 - 50, 540 - 25, 1060 + 50, 540 + 25);
  panel->SetLocalScale(Vector3::one());
  panel->SetLocalEulerAngles(Vector3(0, 0, 90));
  Vector3 c[4];
  panel->GetWorldCorners(c);
  // A quarter turn: the 200-wide rectangle stands 200 high.
  EXPECT_NEAR(std::fabs(c[2].y - c[0].y), 200.0f, kEps);
  // Corners keep their local order when rotated: corner 0 ends at the lower right and corner 2 at
  // the upper left, so the x difference is −100 and needs fabs.
  EXPECT_NEAR(std::fabs(c[2].x - c[0].x), 100.0f, kEps);
  EXPECT_NEAR(panel->worldCenter().x, 1060.0f, kEps);
}

TEST_F(UiTest, LocalPositionAndAnchoredPositionStayInStep) {
  Canvas* canvas = MakeCanvas();
  RectTransform* parent =
      MakeRect("parent", canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 300});
  RectTransform* child = MakeRect("child", parent, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-50, -50}, {20, 20});
  // The parent's pivot is its lower-left corner: the top-right anchor sits at (400, 300).
  EXPECT_EQ(child->localPosition(), Vector3(350, 250, 0));
  child->SetLocalPosition(Vector3(10, 20, 0));
  // The anchored position is the local position less the anchor: 10 − 400 and 20 − 300.
  EXPECT_EQ(child->anchoredPosition(), Vector2(-390, -280));
  // Growing the parent keeps the child at the same distance from its corner.
  parent->SetSizeDelta(Vector2(500, 300));
  EXPECT_EQ(child->anchoredPosition(), Vector2(-390, -280));
  // The parent grows to the right from its left-hand pivot, moving the anchor from x 400 to 500;
  // 500 − 390 gives 110.
  EXPECT_EQ(child->localPosition(), Vector3(110, 20, 0));
}

TEST_F(UiTest, ReparentingKeepsWorldPlaceOrAnchoredPosition) {
  Canvas* canvas = MakeCanvas();
  RectTransform* a = MakeRect("a", canvas->transform(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {300, 300}, {200, 200});
  RectTransform* b =
      MakeRect("b", canvas->transform(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {-300, -300}, {200, 200});
  RectTransform* item = MakeRect("item", a, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 0}, {50, 50});
  const Vector3 before = item->worldCenter();
  // With true the world place is kept, so the anchored position has to absorb the distance between
  // a, centred at (300, 300), and b, centred at (1620, 780).
  item->SetParent(b, true);
  EXPECT_NEAR(item->worldCenter().x, before.x, kEps);
  EXPECT_NEAR(item->worldCenter().y, before.y, kEps);
  item->SetParent(a, false);
  // Sets up the second half again, since the first reparenting changed the anchored position.
  item->SetAnchoredPosition(Vector2(10, 0));
  item->SetParent(b, false);
  EXPECT_EQ(item->anchoredPosition(), Vector2(10, 0));
  EXPECT_NEAR(item->worldCenter().x, WorldRect(b).center().x + 10, kEps);
}

TEST_F(UiTest, InstantiateUnderAParentKeepsAnchoredPositionAndSize) {
  Canvas* canvas = MakeCanvas();
  auto tmpl = GameObject::CreateTemplate("Row");
  auto* trt = tmpl->AddComponent<RectTransform>();
  // Anchors and pivot are both the top-left corner, so (12, −8) means 12 right of and 8 below the
  // list's own corner.
  trt->SetAnchors(Vector2(0, 1), Vector2(0, 1));
  trt->SetPivot(Vector2(0, 1));
  trt->SetSizeDelta(Vector2(300, 40));
  trt->SetAnchoredPosition(Vector2(12, -8));
  RectTransform* list =
      MakeRect("list", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400});
  GameObject* row = Object::Instantiate(tmpl.get(), list, false);
  // transform() returns the base type; the cast also proves that the copy kept the template's
  // RectTransform.
  auto* rrt = dynamic_cast<RectTransform*>(row->transform());
  ASSERT_NE(rrt, nullptr);
  EXPECT_EQ(rrt->anchoredPosition(), Vector2(12, -8));
  // Top-left of the list (centred, 600 × 400) is at (660, 740) on screen.
  ExpectRect(WorldRect(rrt), 672, 692, 972, 732);
}

TEST_F(UiTest, OffsetsAndEdgeHelpers) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("r", canvas->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  rt->SetOffsetMin(Vector2(10, 20));
  rt->SetOffsetMax(Vector2(-30, -40));
  ExpectRect(WorldRect(rt), 10, 20, 1890, 1040);
  // Setting the upper offset must leave the lower one as it was, although both are changes to the
  // same rectangle.
  EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
  EXPECT_EQ(rt->offsetMax(), Vector2(-30, -40));

  // The anchors still span 1920 units, so a width of 500 has to come from sizeDelta alone, at 500
  // − 1920 = −1420. The zero tolerances below demand untouched anchors.
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
  EXPECT_NEAR(rt->rect().width, 500, kEps);
  EXPECT_NEAR(rt->anchorMin().x, 0, 0);
  EXPECT_NEAR(rt->anchorMax().x, 1, 0);

  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 60);
  const Rect r = WorldRect(rt);
  EXPECT_NEAR(r.yMax(), 1080 - 15, kEps);
  EXPECT_NEAR(r.height, 60, kEps);
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 5, 70);
  EXPECT_NEAR(WorldRect(rt).xMin(), 5, kEps);
  EXPECT_NEAR(WorldRect(rt).width, 70, kEps);
}

}  // namespace
}  // namespace engine
