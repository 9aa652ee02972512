/*
 * Shared fixture for the UI tests: it fixes the screen at 1920 × 1080, builds canvases, rectangles
 * and images, and turns pointer calls into frames. A test usually makes a canvas, hangs rectangles
 * under it, steps if the result depends on a frame, and compares WorldRect() with expected pixels.
 * Screen size and errorLines outlive single calls, so TearDown checks the one and resets the
 * other.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/UiOverlay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/SceneTest.h"

namespace engine::uitest {

// A screen-space canvas scaled like the game's (1920 × 1080 reference, match 0.5), an event
// system, and helpers to build rectangles and feed pointer input.
class UiTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    SetScreen(1920, 1080);
  }
  // GoogleTest evaluates the streamed text only when the check fails, so front() is not reached on
  // an empty list.
  void TearDown() override {
    // Tests that expect errors clear them after checking.
    EXPECT_TRUE(errorLines.empty()) << errorLines.front();
    SceneTest::TearDown();
    // The screen size is static state and would otherwise carry over into the next test.
    Screen::ResetForTesting();
  }

  static void SetScreen(int w, int h) { Screen::SetSize(w, h); }

  Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0, bool raycaster = true) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    auto* scaler = go->AddComponent<CanvasScaler>();
    // At 1920 × 1080 these settings give a scale of 1, so tests can treat units as pixels until
    // they call SetScreen.
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = Vector2(1920, 1080);
    scaler->matchWidthOrHeight = 0.5f;
    Canvas* c = go->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    // Pass false for a canvas that should not receive pointer hits.
    if (raycaster) go->AddComponent<GraphicRaycaster>();
    return c;
  }

  EventSystem* MakeEventSystem() {
    GameObject* go = GameObject::Create("EventSystem");
    return go->AddComponent<EventSystem>();
  }

  // With spread anchors sizeDelta is added to the anchor span, so anchors (0, 0) to (1, 1) with
  // size (0, 0) fill the parent.
  static RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 anchorMin = {0.5f, 0.5f},
                                 Vector2 anchorMax = {0.5f, 0.5f}, Vector2 pivot = {0.5f, 0.5f},
                                 Vector2 anchoredPosition = {0, 0}, Vector2 sizeDelta = {100, 100}) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(sizeDelta);
    rt->SetAnchoredPosition(anchoredPosition);
    return rt;
  }

  // A centred image of this size at this anchored position.
  static Image* MakeImage(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
    RectTransform* rt = MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return rt->gameObject()->AddComponent<Image>();
  }

  // Takes corners 0 and 2 as minimum and maximum, which holds only without rotation; a rotated
  // rectangle must be read from its corners.
  static Rect WorldRect(const RectTransform* rt) {
    Vector3 c[4];
    rt->GetWorldCorners(c);
    return Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
  }

  static InputSystem& In() { return *Input::System(); }

  // A press and a release at a screen point (two frames, plus one to let handlers run).
  void Tap(Vector2 p) {
    // The step before PointerUp gives press and release a frame each.
    In().PointerDown(p);
    Step();
    In().PointerUp(p);
    Step();
  }
  void Press(Vector2 p) {
    In().PointerDown(p);
    Step();
  }
  // One call is one frame, so the distance between successive points sets the drag speed.
  void MoveTo(Vector2 p) {
    In().PointerMove(p);
    Step();
  }
  void Release(Vector2 p) {
    In().PointerUp(p);
    Step();
  }
  static Vector2 Center(const GameObject* go) {
    Vector2 p;
    EventSystem::ScreenCenterOf(go, p);
    return p;
  }

  // Builds for the current screen size, so call SetScreen first if the size matters.
  const UiDrawList& BuildDrawList() { return UiOverlay::Current()->Build(Screen::width(), Screen::height()); }
};

}  // namespace engine::uitest
