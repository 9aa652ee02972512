/*
 * Checks how raw events fed to the InputSystem turn into the per-frame state that Input reports
 * for mouse, touches, keys, axes and text. Events are queued by feed() and take effect at the next
 * Step, so a test feeds, steps, then reads. Down and up flags hold for one frame, while held state
 * lasts until a release. A press and its release in the same frame are spread over two frames, and
 * the events behind them wait in the queue to keep their order.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "support/SceneTest.h"

using namespace engine;

namespace {

class InputTest : public SceneTest {
 protected:
  // Dereferences the running engine's input system, so it may be called only while the fixture has
  // an engine up.
  InputSystem& feed() { return *Input::System(); }
};

TEST_F(InputTest, PressAndReleaseInOneFrameSplitOverTwoFrames) {
  feed().PointerDown({100, 200});
  feed().PointerUp({100, 200});
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  // Pointer 0 shows up both as the mouse's button 0 and as a touch, and the two go through their
  // phases together.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Step();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  // The ended touch stays listed for its last frame and is dropped in the next.
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, KeyFlagsLastExactlyOneFrame) {
  feed().KeyDown(KeyCode::A);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  EXPECT_TRUE(Input::GetKey(KeyCode::A));
  EXPECT_TRUE(Input::anyKeyDown());
  Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
  EXPECT_TRUE(Input::GetKey(KeyCode::A));
  EXPECT_FALSE(Input::anyKeyDown());
  EXPECT_TRUE(Input::anyKey());
  feed().KeyUp(KeyCode::A);
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
  Step();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::A));
}

TEST_F(InputTest, EventsAfterADeferredReleaseKeepTheirOrder) {
  feed().KeyDown(KeyCode::A);
  feed().KeyUp(KeyCode::A);
  feed().KeyDown(KeyCode::B);
  feed().Text("b");
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  // B and its text came after the release of A, which had to wait a frame, so they wait with it
  // although nothing conflicts with B itself.
  EXPECT_FALSE(Input::GetKey(KeyCode::B));
  EXPECT_EQ(Input::inputString(), "");
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::B));
  EXPECT_EQ(Input::inputString(), "b");
  Step();
  EXPECT_EQ(feed().queuedEvents(), 0u);
}

TEST_F(InputTest, TouchPhasesFollowTheFinger) {
  feed().PointerDown({10, 10}, 0);
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));
  feed().PointerMove({15, 22}, 0);
  Step();
  // A copy taken in this frame; it does not follow later frames and is read anew after the
  // release.
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(t.deltaPosition.x, 5.0f);
  EXPECT_FLOAT_EQ(t.deltaPosition.y, 12.0f);
  EXPECT_FLOAT_EQ(t.position.x, 15.0f);
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));
  feed().PointerUp({16, 22}, 0);
  Step();
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Ended);
  // The release carries its own position, which replaces the last moved one of 15.
  EXPECT_FLOAT_EQ(t.position.x, 16.0f);
}

TEST_F(InputTest, CanceledTouchAndReleaseAllOnFocusLoss) {
  feed().PointerDown({10, 10}, 0);
  feed().PointerDown({50, 50}, 1);
  feed().KeyDown(KeyCode::W);
  Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  // Touches end as Canceled, not Ended, so that a lost focus can be told from a lifted finger;
  // keys and the mouse button get a normal up edge.
  feed().ReleaseAll();
  Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, OnlyPointerZeroIsTheMouse) {
  feed().PointerDown({300, 40}, 1);
  Step();
  EXPECT_FALSE(Input::GetMouseButton(0));
  // Finger 1 is a touch like others but presses no mouse button, even when it is the only one
  // down.
  EXPECT_EQ(Input::touchCount(), 1);
  feed().PointerDown({20, 30}, 0);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 20.0f);
  EXPECT_FLOAT_EQ(Input::mousePosition().y, 30.0f);
}

TEST_F(InputTest, DuplicatePressesAndStrayReleasesAreIgnored) {
  feed().PointerUp({1, 1}, 0);  // never pressed
  feed().KeyUp(KeyCode::Space);
  Step();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
  feed().KeyDown(KeyCode::Space);
  // Uses up the first down edge, so that an edge seen after the second KeyDown could only come
  // from the repeat.
  Step();
  feed().KeyDown(KeyCode::Space);  // held key pressed again: no new edge
  Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
}

TEST_F(InputTest, MouseAxesArePixelDeltaTimesATenth) {
  // Sets a known starting point; the axis values of this frame are not checked.
  feed().MouseMove({100, 100});
  Step();
  feed().MouseMove({130, 80});
  Step();
  // From (100,100) to (130,80) is 30 and -20 pixels, times 0.1.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2.0f);
  Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  // A finger landing far away is a jump, not a drag.
  feed().PointerDown({900, 500}, 0);
  Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  feed().PointerMove({910, 500}, 0);
  Step();
  // The landing at 900 became the new starting point, so only the 10 pixels dragged since then
  // count.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);
}

TEST_F(InputTest, KeyAxesRampAndFallBack) {
  feed().KeyDown(KeyCode::D);
  Step();
  // Sensitivity 3 per second, 1/60 s frames.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.05f, 1e-4f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  // At 0.05 a frame the axis is full after about 20 frames; the rest shows that it stops at 1.
  Step(60);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  // Reversing snaps through zero.
  feed().KeyUp(KeyCode::D);
  feed().KeyDown(KeyCode::LeftArrow);
  Step();
  Step();
  // Ramping down from 1 at 0.05 a frame would still be near 0.9 after two frames, so a negative
  // value needs the snap to zero.
  EXPECT_LT(Input::GetAxis("Horizontal"), 0.0f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
  feed().KeyUp(KeyCode::LeftArrow);
  Step(60);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  feed().KeyDown(KeyCode::W);
  Step();
  EXPECT_GT(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, TypedTextWithBackspaceAndReturn) {
  // The accented letter takes more than one byte in UTF-8 and must come through whole.
  feed().Text("hé");
  feed().KeyDown(KeyCode::Backspace);
  feed().KeyRepeat(KeyCode::Backspace);
  feed().Text("!");
  feed().KeyDown(KeyCode::Return);
  Step();
  // Text and keys join one string in the order fed: the press and the repeat of Backspace each add
  // \b, and Return adds \n.
  EXPECT_EQ(Input::inputString(), "hé\b\b!\n");
  Step();
  EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, NamedButtons) {
  feed().KeyDown(KeyCode::Escape);
  feed().PointerDown({1, 1});
  Step();
  EXPECT_TRUE(Input::GetButtonDown("Cancel"));
  // Fire1 answers to the pointer press and Cancel to Escape, so buttons are looked up by name
  // across both devices.
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_FALSE(Input::GetButton("Jump"));
}

TEST_F(InputTest, UnknownAxisAndBadTouchIndexAreReported) {
  EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
  EXPECT_TRUE(Logged("Throttle"));
  const size_t errors = errorLines.size();
  EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
  EXPECT_EQ(errorLines.size(), errors);  // once per name
  // A bad index logs an error and yields a touch with finger id -1 instead of failing.
  EXPECT_EQ(Input::GetTouch(3).fingerId, -1);
  EXPECT_GT(errorLines.size(), errors);
}

TEST_F(InputTest, MouseButtonsOneAndTwo) {
  feed().MouseButtonDown(1, {5, 5});
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
  // Unlike button 0, which pointer 0 drives, button 1 makes no touch; it can be read as the key
  // Mouse1 as well.
  EXPECT_EQ(Input::touchCount(), 0);
  feed().MouseButtonUp(1, {5, 5});
  feed().Scroll({0, 2});
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 2.0f);
}

// A plain TEST without the fixture, so no engine is started; the assertion makes sure that none is
// left over from another test.
TEST(InputWithoutEngine, AnswersNothingPressed) {
  ASSERT_EQ(Engine::CurrentOrNull(), nullptr);
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

}  // namespace
