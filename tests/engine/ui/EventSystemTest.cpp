/*
 * Feeds pointer input to an event system and checks which object is hit, which handlers run and in
 * what order, and what ends up selected. Input goes through the base fixture's helpers, such as
 * Press, MoveTo, Release and Tap, while hit order is read directly with RaycastAll. Button clicks
 * are collected by name in one list and raw notifications from Recorder components in another, so
 * a test can compare whole sequences. Positions are offsets from the canvas centre, turned into
 * screen points by At.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectMask2D.h"

namespace engine {
namespace {

using uitest::UiTest;

// Writes every notification it gets into a shared log.
class Recorder final : public MonoBehaviour,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IPointerEnterHandler,
                       public IPointerExitHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
 public:
  void OnPointerDown(PointerEventData&) override { Add("down"); }
  void OnPointerUp(PointerEventData&) override { Add("up"); }
  void OnPointerClick(PointerEventData&) override { Add("click"); }
  void OnPointerEnter(PointerEventData&) override { Add("enter"); }
  void OnPointerExit(PointerEventData&) override { Add("exit"); }
  void OnBeginDrag(PointerEventData&) override { Add("begin"); }
  void OnDrag(PointerEventData&) override { Add("drag"); }
  void OnEndDrag(PointerEventData&) override { Add("end"); }

  // Not owned. It is null until a test sets it, and notifications that arrive before then are
  // dropped.
  std::vector<std::string>* log = nullptr;

 private:
  // Entries look like "inner:down". Recorders that share a log therefore show the order of
  // notifications across objects as well as within one.
  void Add(const std::string& what) {
    if (log) log->push_back(gameObject()->name() + ":" + what);
  }
};

class EventTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
    events = MakeEventSystem();
  }

  // The position is relative to the centre of the parent, or of the canvas when no parent is
  // given. The click listener holds its own copy of the name and appends it to clicks, so a button
  // that fires twice shows up twice.
  Button* MakeButton(const std::string& name, Vector2 pos, Vector2 size = {200, 80},
                     Transform* parent = nullptr) {
    Image* img = MakeImage(name, parent ? parent : canvas->transform(), pos, size);
    auto* b = img->gameObject()->AddComponent<Button>();
    b->onClick.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }

  // Screen point of a canvas position (the canvas is 1920 × 1080 at scale 1).
  static Vector2 At(float x, float y) { return {960 + x, 540 + y}; }

  // RaycastAll lists its hits from the top down, so the first one is what a press would meet.
  std::string TopAt(Vector2 p) {
    const auto hits = events->RaycastAll(p);
    return hits.empty() ? std::string("<none>") : hits.front().gameObject->name();
  }

  Canvas* canvas = nullptr;
  EventSystem* events = nullptr;
  // Names of clicked buttons in the order the clicks fired; tests clear it between steps.
  std::vector<std::string> clicks;
  std::vector<std::string> log;  // outlives the engine, which still notifies at teardown
};

TEST_F(EventTest, TopmostIsTheLastSiblingThenTheHigherCanvas) {
  MakeImage("back", canvas->transform(), {0, 0}, {400, 400});
  // Spans -150 to 250 horizontally against -200 to 200 for the back image, so the two overlap at
  // the centre and x = -190 touches the back one alone.
  Image* front = MakeImage("front", canvas->transform(), {50, 0}, {400, 400});
  EXPECT_EQ(TopAt(At(0, 0)), "front");
  EXPECT_EQ(TopAt(At(-190, 0)), "back");  // only the back image reaches there
  front->transform()->SetAsFirstSibling();
  EXPECT_EQ(TopAt(At(0, 0)), "back");

  // A canvas with a higher sorting order is on top of everything in a lower one, whatever the
  // order of creation.
  Canvas* low = MakeCanvas("Low", -5);
  MakeImage("lowImage", low->transform(), {0, 0}, {100, 100});
  Canvas* high = MakeCanvas("High", 10);
  MakeImage("highImage", high->transform(), {0, 0}, {100, 100});
  EXPECT_EQ(TopAt(At(0, 0)), "highImage");
  // Puts this canvas below the one at -5. The new order must count at the next raycast, without a
  // frame in between.
  high->sortingOrder = -10;
  EXPECT_EQ(TopAt(At(0, 0)), "back");

  const auto all = events->RaycastAll(At(0, 0));
  // All four images contain the centre. The list runs by canvas first, then by sibling order,
  // where "front" is now behind "back".
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].gameObject->name(), "back");
  EXPECT_EQ(all[1].gameObject->name(), "front");
  EXPECT_EQ(all[2].gameObject->name(), "lowImage");
  EXPECT_EQ(all[3].gameObject->name(), "highImage");
}

TEST_F(EventTest, WhatLetsPointerEventsThrough) {
  MakeImage("back", canvas->transform(), {0, 0}, {600, 600});
  RectTransform* group =
      MakeRect("group", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 600});
  Image* over = MakeImage("over", group, {0, 0}, {300, 300});
  ASSERT_EQ(TopAt(At(0, 0)), "over");

  // The image stays visible but is skipped by the raycast, which goes on to what lies behind it.
  over->raycastTarget = false;
  EXPECT_EQ(TopAt(At(0, 0)), "back");
  over->raycastTarget = true;

  auto* cg = group->gameObject()->AddComponent<CanvasGroup>();
  // The flag on the group also covers the image below it, whose own raycastTarget is on again.
  cg->blocksRaycasts = false;
  EXPECT_EQ(TopAt(At(0, 0)), "back");
  // A group that ignores its parents blocks again below it.
  auto* inner = over->gameObject()->AddComponent<CanvasGroup>();
  inner->ignoreParentGroups = true;
  EXPECT_EQ(TopAt(At(0, 0)), "over");
  // Removed so that the image follows the outer group again in the checks after this.
  Object::DestroyImmediate(inner);
  cg->blocksRaycasts = true;
  // Alpha alone does not stop events.
  cg->alpha = 0;
  EXPECT_EQ(TopAt(At(0, 0)), "over");

  // Scaled to nothing (a closed panel) it has nothing to hit.
  group->SetLocalScale(Vector3::zero());
  EXPECT_EQ(TopAt(At(0, 0)), "back");
  group->SetLocalScale(Vector3::one());

  // Clipped by a RectMask2D above it.
  RectTransform* mask =
      MakeRect("mask", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  mask->gameObject()->AddComponent<RectMask2D>();
  MakeImage("clipped", mask, {0, 0}, {500, 500});
  EXPECT_EQ(TopAt(At(0, 0)), "clipped");
  // The mask reaches 50 units from the centre. At 120 the clipped image would still be there by
  // its own size of 500, but the hit falls through to "over", which reaches 150.
  EXPECT_EQ(TopAt(At(120, 0)), "over");

  // A canvas without a raycaster draws but never takes events.
  Canvas* deaf = MakeCanvas("Deaf", 50, /*raycaster=*/false);
  // It sorts above the other canvases and covers the point, so it would win if it were considered.
  MakeImage("deafImage", deaf->transform(), {0, 0}, {1000, 1000});
  EXPECT_EQ(TopAt(At(0, 0)), "clipped");
}

TEST_F(EventTest, ClickFiresOnReleaseOverTheSameButton) {
  Button* ok = MakeButton("ok", {0, 0});
  MakeButton("other", {0, 300});

  Press(At(0, 0));
  EXPECT_TRUE(clicks.empty()) << "a press alone is no click";
  // A small move within the 200 × 80 button does not spoil the click.
  Release(At(10, 5));
  EXPECT_EQ(clicks, std::vector<std::string>{"ok"});

  clicks.clear();
  Press(At(0, 0));
  MoveTo(At(0, 300));
  Release(At(0, 300));
  EXPECT_TRUE(clicks.empty()) << "released over another button";

  Press(At(0, 300));
  MoveTo(At(0, 0));
  Release(At(0, 0));
  EXPECT_TRUE(clicks.empty()) << "pressed on another button";

  // The button still has its image under the pointer, but the tap must not reach the listener.
  ok->SetInteractable(false);
  Tap(At(0, 0));
  EXPECT_TRUE(clicks.empty()) << "not interactable";
  ok->SetInteractable(true);

  auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
  group->interactable = false;
  Tap(At(0, 0));
  EXPECT_TRUE(clicks.empty()) << "a canvas group above says no";
  // The button's own flag is on again here, so the answer comes from the group on the canvas above
  // it.
  EXPECT_FALSE(ok->IsInteractable());
  group->interactable = true;

  // A click on a child graphic reaches the button above it.
  MakeImage("label", ok->transform(), {0, 0}, {50, 20});
  // No click has been recorded since the last clear, so one entry shows that the label passed the
  // click up exactly once.
  Tap(At(0, 0));
  EXPECT_EQ(clicks, std::vector<std::string>{"ok"});
}

TEST_F(EventTest, PressSelectsInteractableSelectablesAndClearsOtherwise) {
  // Created first, so it lies behind the buttons and catches the presses that miss them.
  MakeImage("background", canvas->transform(), {0, 0}, {1920, 1080});
  Button* a = MakeButton("a", {-300, 0});
  Button* b = MakeButton("b", {300, 0});
  Button* off = MakeButton("off", {0, 300});
  off->SetInteractable(false);

  Tap(At(-300, 0));
  EXPECT_EQ(events->currentSelectedGameObject(), a->gameObject());
  EXPECT_EQ(a->currentSelectionState(), Selectable::SelectionState::Selected);
  Tap(At(300, 0));
  EXPECT_EQ(events->currentSelectedGameObject(), b->gameObject());
  EXPECT_FALSE(a->hasSelection());
  // A second tap on the selected button must leave it selected, not toggle it off.
  Tap(At(300, 0));
  EXPECT_EQ(events->currentSelectedGameObject(), b->gameObject());
  Tap(At(0, 300));
  EXPECT_EQ(events->currentSelectedGameObject(), nullptr) << "a press on a non-interactable one clears";
  // Selects something again first, as otherwise the clearing that follows would not show.
  Tap(At(-300, 0));
  Tap(At(0, -400));
  EXPECT_EQ(events->currentSelectedGameObject(), nullptr) << "a press on the background clears";
  Tap(At(-300, 0));
  // Comes to (1960, 1140), outside the 1920 × 1080 screen, where not even the background is hit.
  Tap(At(900, 500) + Vector2(100, 100));
  EXPECT_EQ(events->currentSelectedGameObject(), nullptr) << "a press on nothing at all clears";
}

TEST_F(EventTest, ColourTintFollowsTheState) {
  Button* b = MakeButton("b", {0, 0});
  // Without a fade the tint changes at once, so it can be compared without waiting for a
  // transition.
  b->colors.fadeDuration = 0;
  Step();
  EXPECT_EQ(b->targetGraphic()->tintColor(), b->colors.normalColor);
  Press(At(0, 0));
  EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Pressed);
  EXPECT_EQ(b->targetGraphic()->tintColor(), b->colors.pressedColor);
  // The pointer is still held down here: the disabled state must win over the pressed one.
  b->SetInteractable(false);
  Step();
  EXPECT_EQ(b->targetGraphic()->tintColor(), b->colors.disabledColor);
}

TEST_F(EventTest, EnterExitDownUpAndDragReachTheirHandlers) {
  Image* outer = MakeImage("outer", canvas->transform(), {0, 0}, {400, 400});
  outer->gameObject()->AddComponent<Recorder>()->log = &log;
  Image* inner = MakeImage("inner", outer->transform(), {0, 0}, {100, 100});
  inner->gameObject()->AddComponent<Recorder>()->log = &log;

  // Hovering into the inner image enters both (outer first as the pointer crosses it).
  In().MouseMove(At(150, 0));
  Step();
  In().MouseMove(At(0, 0));
  Step();
  // There is no "outer:exit": moving onto a child does not leave its parent.
  EXPECT_EQ(log, (std::vector<std::string>{"outer:enter", "inner:enter"}));
  log.clear();

  // Down goes to the nearest handler; a drag of more than 10 pixels starts a drag there and the
  // press becomes no click.
  Press(At(0, 0));
  MoveTo(At(4, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"inner:down"})) << "below the drag threshold";
  // Thirty pixels pass the threshold while still inside the inner image, which ends at 50. The
  // same move gives both the begin and the first drag.
  MoveTo(At(30, 0));
  // Leaves the inner image but stays within the outer one, which ends at 200. The exit comes
  // before the drag, and the drag still goes to the inner image, where it began.
  MoveTo(At(160, 0));
  Release(At(160, 0));
  // Up comes before the end of the drag, and no click follows. The outer recorder adds nothing,
  // since the pointer never leaves it.
  EXPECT_EQ(log, (std::vector<std::string>{"inner:down", "inner:begin", "inner:drag", "inner:exit",
                                           "inner:drag", "inner:up", "inner:end"}));
}

TEST_F(EventTest, ClickObjectGoesThroughTheInputLikeAUser) {
  Button* ok = MakeButton("ok", {100, -200});
  std::string error;
  ASSERT_TRUE(events->ClickObject(ok->gameObject(), &error)) << error;
  EXPECT_TRUE(clicks.empty()) << "events arrive with the next frames";
  // Gives the queued move, press and release frames in which to be handled.
  Step(3);
  EXPECT_EQ(clicks, std::vector<std::string>{"ok"});
  EXPECT_EQ(events->currentSelectedGameObject(), ok->gameObject());
  EXPECT_TRUE(events->IsPointerOverGameObject());

  // Covered by a panel drawn on top: refused, nothing fed.
  MakeImage("cover", canvas->transform(), {0, 0}, {1920, 1080});
  clicks.clear();
  // The cover is the last sibling and fills the canvas, so a real pointer could not reach the
  // button either.
  EXPECT_FALSE(events->ClickObject(ok->gameObject(), &error));
  EXPECT_NE(error.find("covered by 'cover'"), std::string::npos) << error;
  EXPECT_EQ(In().queuedEvents(), 0u);

  ok->gameObject()->SetActive(false);
  EXPECT_FALSE(events->ClickObject(ok->gameObject(), &error));
  EXPECT_NE(error.find("not active"), std::string::npos) << error;
  // A null target is refused with false like the others.
  EXPECT_FALSE(events->ClickObject(nullptr, &error));
}

TEST_F(EventTest, OnlyOneEventSystemAnswers) {
  // A second one besides the fixture's. If both handled the tap, "ok" would be recorded twice.
  MakeEventSystem();
  MakeButton("ok", {0, 0});
  Tap(At(0, 0));
  EXPECT_EQ(clicks, std::vector<std::string>{"ok"});
}

}  // namespace
}  // namespace engine
