/*
 * Runs tweens and a ScrollRect against a live canvas and checks where they end up. The fixture
 * builds a fresh canvas for each test, and the tests then move time or the pointer through the
 * base class helpers. The tween tests start several tweens at once and look at them midway and
 * after the longest has ended. The scroll test carries one content position through successive
 * drags, so its steps depend on their order.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTweens.h"

namespace engine {
namespace {

using uitest::UiTest;

class UiTweenTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
  }
  Canvas* canvas = nullptr;
};

TEST_F(UiTweenTest, FadesFillsAndMovesReachTheirEnds) {
  Image* img = MakeImage("img", canvas->transform(), {0, -750}, {100, 100});
  auto* rt = dynamic_cast<RectTransform*>(img->transform());
  auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
  img->type = Image::Type::Filled;
  img->SetFillAmount(0.2f);

  FadeTo(img, 0.0f, 0.5f);
  FadeTo(group, 0.25f, 0.5f);
  // The end is clamped before interpolating: a linear run from 0.2 to an unclamped 3.0 would
  // already pass 1.6 at half time, and the midway check below 1 would fail.
  FillAmountTo(img, 3.0f, 0.5f);
  AnchorPosYTo(rt, -500, 1.0f).SetEase(Ease::OutExpo);
  SizeDeltaTo(rt, Vector2(300, 40), 0.5f);
  ColorTo(MakeImage("c", canvas->transform(), {0, 0}, {1, 1}), Color::red(), 0.5f);
  Advance(0.25);
  EXPECT_GT(img->color.a, 0.0f);
  EXPECT_LT(img->color.a, 1.0f);
  EXPECT_GT(rt->anchoredPosition().y, -750);
  EXPECT_LT(img->fillAmount(), 1.0f);
  // Brings the total to 1.25 s, past the longest tween of 1 s.
  Advance(1.0);
  EXPECT_FLOAT_EQ(img->color.a, 0.0f);
  EXPECT_FLOAT_EQ(group->alpha, 0.25f);
  EXPECT_FLOAT_EQ(img->fillAmount(), 1.0f) << "the end is clamped to [0, 1]";
  EXPECT_FLOAT_EQ(rt->anchoredPosition().y, -500);
  EXPECT_EQ(rt->sizeDelta(), Vector2(300, 40));
  EXPECT_NEAR(WorldRect(rt).center().y, 540 - 500, 0.01f);
}

TEST_F(UiTweenTest, TweensDieWithTheirTarget) {
  Image* img = MakeImage("img", canvas->transform(), {0, 0}, {100, 100});
  FadeTo(img, 0.0f, 1.0f);
  AnchorPosXTo(dynamic_cast<RectTransform*>(img->transform()), 700, 1.0f);
  EXPECT_TRUE(Tweens::IsTweening(img));
  Object::Destroy(img->gameObject());
  Advance(0.5);
  // One tween targets the Image and the other its RectTransform, so destroying the shared
  // GameObject has to end both.
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
  // The cast picks one FadeTo overload, as a bare nullptr would fit both Graphic and CanvasGroup.
  EXPECT_FALSE(FadeTo(static_cast<Graphic*>(nullptr), 0, 1).IsActive());
}

TEST_F(UiTweenTest, ScrollRectDragsClampsAndReportsItsPosition) {
  MakeEventSystem();
  Image* view = MakeImage("view", canvas->transform(), {0, 0}, {400, 300});
  RectTransform* content =
      MakeRect("content", view->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1300});
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  // The content is 1300 tall in a 300 view, which leaves 1000 to scroll: y = 0 is the top
  // (normalized 1) and y = 1000 the bottom (normalized 0).
  scroll->content = content;
  scroll->horizontal = false;
  scroll->movementType = ScrollRect::MovementType::Clamped;
  // Without inertia the content stays where the release leaves it, so exact positions can be
  // checked.
  scroll->inertia = false;
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f) << "at the top";
  // Drag up by 200 (after the 10-pixel threshold): the content moves up 190.
  Press({960, 540});
  for (int i = 1; i <= 20; ++i) MoveTo({960, 540.0f + 10.0f * i});
  Release({960, 740});
  EXPECT_NEAR(content->anchoredPosition().y, 190, 0.01f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 190.0f / 1000.0f, 1e-3f);
  // Far past the end it stops there.
  Press({960, 400});
  for (int i = 1; i <= 30; ++i) MoveTo({960, 400.0f + 60.0f * i});
  Release({960, 2200});
  EXPECT_NEAR(content->anchoredPosition().y, 1000, 0.01f);
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->anchoredPosition().y, 500, 0.01f);

  // Elastic: pulled past the start, it springs back.
  scroll->movementType = ScrollRect::MovementType::Elastic;
  scroll->SetVerticalNormalizedPosition(1.0f);
  Press({960, 680});
  for (int i = 1; i <= 10; ++i) MoveTo({960, 680.0f - 20.0f * i});
  EXPECT_LT(content->anchoredPosition().y, 0) << "stretched beyond the top";
  // The pointer goes down by 200, so staying above -180 shows that the content lags behind it.
  EXPECT_GT(content->anchoredPosition().y, -180) << "with resistance";
  Release({960, 480});
  Step(90);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
}

}  // namespace
}  // namespace engine
