/*
 * Drives sliders, input fields, toggles and dropdowns through simulated pointer, key and text
 * input, and checks their values, visuals and notifications. The fixture makes a canvas, an event
 * system and a full-size background, and its builders assemble a widget from rectangles before
 * attaching the component. Listeners append to shared vectors, which the tests read to tell a
 * silent change from a notified one. Input takes effect as frames are stepped, so Type and Key
 * step after queuing it. Many tests carry one widget through a sequence in which each check relies
 * on the state left by the one before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {
namespace {

using uitest::UiTest;

class WidgetTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
    events = MakeEventSystem();
    // Made first, so it lies behind the widgets added later and receives the presses that miss
    // them.
    MakeImage("background", canvas->transform(), {0, 0}, {1920, 1080});
  }
  // Turns an offset from the canvas centre into a screen position: At(100, 0) is (1060, 540).
  static Vector2 At(float x, float y) { return {960 + x, 540 + y}; }

  // Background, fill area with fill, handle area with handle: 400 wide at the centre.
  Slider* MakeSlider(Slider::Direction direction = Slider::Direction::LeftToRight) {
    Image* bg = MakeImage("slider", canvas->transform(), {0, 0}, {400, 40});
    RectTransform* fillArea =
        MakeRect("Fill Area", bg->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The fill has no size of its own, so its width comes entirely from the anchors that the
    // slider moves.
    RectTransform* fill = MakeRect("Fill", fillArea, {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Keeps the fill from taking presses meant for the track behind it.
    fill->gameObject()->AddComponent<Image>()->raycastTarget = false;
    RectTransform* handleArea =
        MakeRect("Handle Area", bg->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform* handle = MakeRect("Handle", handleArea, {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {20, 0});
    handle->gameObject()->AddComponent<Image>();
    auto* s = bg->gameObject()->AddComponent<Slider>();
    s->SetDirection(direction);
    s->SetFillRect(fill);
    s->SetHandleRect(handle);
    // Added after the setup calls, so values holds only what is reported once the slider is
    // complete.
    s->onValueChanged.AddListener([this](float v) { values.push_back(v); });
    return s;
  }

  InputField* MakeInputField() {
    Image* bg = MakeImage("field", canvas->transform(), {0, -200}, {400, 60});
    // With stretched anchors the size is relative to the parent: {-20, -10} gives a 380 × 50 text
    // area in the 400 × 60 field.
    RectTransform* textRect =
        MakeRect("Text", bg->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10});
    auto* text = textRect->gameObject()->AddComponent<Text>();
    text->fontSize = 28;
    text->raycastTarget = false;
    auto* field = bg->gameObject()->AddComponent<InputField>();
    field->textComponent = text;
    field->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.AddListener([this](const std::string& s) { ends.push_back(s); });
    return field;
  }

  // Control characters travel in the text as well: the tests send \b to delete and \n to submit.
  void Type(const std::string& s) {
    In().Text(s);
    Step();
  }
  // Press and release get separate frames, so that each is seen on its own and the key is up again
  // before the next call.
  void Key(KeyCode k) {
    In().KeyDown(k);
    Step();
    In().KeyUp(k);
    Step();
  }

  Canvas* canvas = nullptr;
  EventSystem* events = nullptr;
  std::vector<float> values;
  std::vector<std::string> changes;
  std::vector<std::string> ends;
};

TEST_F(WidgetTest, SliderValueClampsRoundsAndMovesItsVisuals) {
  Slider* s = MakeSlider();
  s->SetMinValue(0);
  s->SetMaxValue(10);
  s->SetValue(2.5f);
  EXPECT_FLOAT_EQ(s->value(), 2.5f);
  // 2.5 in the range 0 to 10 is a fraction of 0.25, which becomes the fill's right anchor and the
  // handle's position.
  EXPECT_FLOAT_EQ(s->fillRect()->anchorMax().x, 0.25f);
  EXPECT_FLOAT_EQ(s->handleRect()->anchorMin().x, 0.25f);
  s->SetValue(42);
  EXPECT_FLOAT_EQ(s->value(), 10);
  s->SetWholeNumbers(true);
  s->SetValue(3.6f);
  EXPECT_FLOAT_EQ(s->value(), 4);
  // Drops the notifications of the calls above, so that the emptiness checks cover just the next
  // two.
  values.clear();
  s->SetValueWithoutNotify(7);
  EXPECT_TRUE(values.empty());
  // This also proves that the quiet setter stored 7, because otherwise the call would be a change
  // and would notify.
  s->SetValue(7);
  EXPECT_TRUE(values.empty()) << "no change, no notification";
}

TEST_F(WidgetTest, SliderFollowsTrackClicksAndDrags) {
  // The track spans -200 to 200 around the centre, so a press at x gives (x + 200) / 400: 100
  // gives 0.75 and -100 gives 0.25.
  Slider* s = MakeSlider();
  // Clicking the track at three quarters jumps there.
  Tap(At(100, 0));
  EXPECT_NEAR(s->value(), 0.75f, 0.01f);
  // Dragging the handle carries it without a jump at the press.
  Press(At(100, 0));
  EXPECT_NEAR(s->value(), 0.75f, 0.01f);
  MoveTo(At(-100, 0));
  EXPECT_NEAR(s->value(), 0.25f, 0.01f);
  // 200 units beyond the left end, where the fraction is clamped to 0.
  MoveTo(At(-400, 0));
  EXPECT_FLOAT_EQ(s->value(), 0.0f);
  Release(At(-400, 0));
  EXPECT_FALSE(values.empty());

  Slider* reversed = MakeSlider(Slider::Direction::RightToLeft);
  // Both sliders occupy the same place. The reversed one must be on top to receive the taps.
  reversed->transform()->SetAsLastSibling();
  Tap(At(100, 0));
  EXPECT_NEAR(reversed->value(), 0.25f, 0.01f);
  // Right to left, the fill grows from the right edge, so at 0.25 its left anchor is at 0.75.
  EXPECT_FLOAT_EQ(reversed->fillRect()->anchorMin().x, 1.0f - reversed->value());

  reversed->SetInteractable(false);
  // If it still reacted, this tap would move the reversed slider to 0.75.
  Tap(At(-100, 0));
  EXPECT_NEAR(reversed->value(), 0.25f, 0.01f) << "a non-interactable slider keeps its value";
}

TEST_F(WidgetTest, InputFieldTakesFocusOnPressAndEditsTypedText) {
  InputField* f = MakeInputField();
  Type("ignored");
  EXPECT_EQ(f->text(), "") << "typing goes nowhere before the field is focused";

  Tap(Center(f->gameObject()));
  ASSERT_TRUE(f->isFocused());
  EXPECT_EQ(events->currentSelectedGameObject(), f->gameObject());
  Type("Hunter");
  EXPECT_EQ(f->text(), "Hunter");
  EXPECT_EQ(f->textComponent->text(), "Hunter");
  Type("\b\b");
  EXPECT_EQ(f->text(), "Hunt");
  // Moves the caret from 4 to 3, between "n" and "t". The inserted "e" then puts it back at 4.
  Key(KeyCode::LeftArrow);
  Type("e");
  EXPECT_EQ(f->text(), "Hunet");
  EXPECT_EQ(f->caretPosition(), 4);
  // The caret must return to the end first, or the "r" would land before the "t".
  Key(KeyCode::End);
  Type("r\n");
  EXPECT_EQ(f->text(), "Hunetr");
  EXPECT_FALSE(f->isFocused()) << "Return ends the edit of a one-line field";
  // Comparing the whole vector also shows that the edit ended exactly once.
  EXPECT_EQ(ends, std::vector<std::string>{"Hunetr"});
  EXPECT_EQ(changes.back(), "Hunetr");

  // A press elsewhere deselects and ends the edit too.
  Tap(Center(f->gameObject()));
  // The result "Hunetr!" requires the caret to be at the end of the text after the press.
  Type("!");
  Tap(At(0, 300));
  EXPECT_FALSE(f->isFocused());
  EXPECT_EQ(ends.back(), "Hunetr!");

  // Escape restores the text it had when focused.
  Tap(Center(f->gameObject()));
  // These characters are typed after the field took focus with "Hunetr!", which is the text that
  // Escape brings back.
  Type("xyz");
  Key(KeyCode::Escape);
  EXPECT_EQ(f->text(), "Hunetr!");
  EXPECT_FALSE(f->isFocused());
}

TEST_F(WidgetTest, InputFieldLimitContentTypeAndQuietSetter) {
  InputField* f = MakeInputField();
  f->characterLimit = 5;
  Tap(Center(f->gameObject()));
  // Seven characters of three UTF-8 bytes each, of which the first five are kept.
  Type("日本語テキスト");
  EXPECT_EQ(f->text(), "日本語テキ") << "the limit counts characters, not bytes";
  // Deletes one whole character, that is three bytes. Removing a single byte would leave invalid
  // UTF-8.
  Type("\b");
  EXPECT_EQ(f->text(), "日本語テ");

  // Zero means no limit: the "-12345" below has six characters, more than the earlier limit of 5.
  f->characterLimit = 0;
  f->contentType = InputField::ContentType::IntegerNumber;
  f->SetText("");
  // The letter, the dot and the second minus are dropped, since a minus counts only at the start.
  Type("-12a3-4.5");
  EXPECT_EQ(f->text(), "-12345");
  // Text set from code passes through the same filter as typed text.
  f->SetText("x9y8");
  EXPECT_EQ(f->text(), "98");

  changes.clear();
  f->SetTextWithoutNotify("77");
  EXPECT_EQ(f->text(), "77");
  EXPECT_TRUE(changes.empty());
  f->SetText("78");
  EXPECT_EQ(changes, std::vector<std::string>{"78"});
}

TEST_F(WidgetTest, InputFieldCaretFollowsTheText) {
  InputField* f = MakeInputField();
  f->caretBlinkRate = 0;  // steady, so the test does not depend on the blink phase
  Tap(Center(f->gameObject()));
  Transform* caret = f->textComponent->transform()->Find("Caret");
  // The caret object must exist by the time the field has focus, and the lines below dereference
  // it.
  ASSERT_NE(caret, nullptr);
  auto* caretImage = caret->gameObject()->GetComponent<Image>();
  EXPECT_TRUE(caretImage->enabled());
  // With no text yet, this is the caret's position at the start of the line, to which Home must
  // return it.
  const float x0 = Center(caret->gameObject()).x;
  Type("Hunter");
  const float x1 = Center(caret->gameObject()).x;
  EXPECT_GT(x1, x0 + 40) << "six characters of 28-unit text";
  Key(KeyCode::Home);
  EXPECT_NEAR(Center(caret->gameObject()).x, x0, 0.5f);
  Tap(Vector2(960, 900));
  EXPECT_FALSE(caretImage->enabled()) << "hidden once the field loses focus";
}

TEST_F(WidgetTest, ToggleGroupKeepsOneOn) {
  auto* groupGo = MakeRect("group", canvas->transform())->gameObject();
  auto* group = groupGo->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  for (int i = 0; i < 3; ++i) {
    Image* img =
        MakeImage("t" + std::to_string(i), canvas->transform(), {-200.0f + 200.0f * i, 0}, {100, 100});
    auto* t = img->gameObject()->AddComponent<Toggle>();
    // Set before joining the group, so that the group starts with the first toggle on and the
    // others off.
    t->SetIsOnWithoutNotify(i == 0);
    t->SetGroup(group);
    toggles.push_back(t);
  }
  Tap(At(200, 0));
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_TRUE(toggles[2]->isOn());
  // Tapping a toggle that is on would normally switch it off, but the group refuses while
  // allowSwitchOff is false.
  Tap(At(200, 0));
  EXPECT_TRUE(toggles[2]->isOn()) << "the last one on stays on";
  group->allowSwitchOff = true;
  Tap(At(200, 0));
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(WidgetTest, DropdownOpensChoosesAndClosesOnAnOutsideClick) {
  Image* bg = MakeImage("language", canvas->transform(), {0, 200}, {300, 60});
  RectTransform* label = MakeRect("Label", bg->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* caption = label->gameObject()->AddComponent<Text>();
  caption->raycastTarget = false;
  // Template: a panel below the dropdown with one item (a toggle with a label).
  RectTransform* tmpl = MakeRect("Template", bg->transform(), {0, 0}, {1, 0}, {0.5f, 1}, {0, 0}, {0, 60});
  tmpl->gameObject()->AddComponent<Image>();
  // Each row is 60 tall and anchored to the top edge of the template, which itself hangs from the
  // bottom edge of the dropdown.
  RectTransform* item = MakeRect("Item", tmpl, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60});
  item->gameObject()->AddComponent<Image>();
  item->gameObject()->AddComponent<Toggle>();
  RectTransform* itemLabel = MakeRect("Item Label", item, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* itemText = itemLabel->gameObject()->AddComponent<Text>();
  itemText->raycastTarget = false;
  // The template stays hidden. What opens is a separate object named "Dropdown List" under the
  // dropdown.
  tmpl->gameObject()->SetActive(false);

  auto* d = bg->gameObject()->AddComponent<Dropdown>();
  d->templateRect = tmpl;
  d->captionText = caption;
  d->itemText = itemText;
  std::vector<int> chosen;
  d->onValueChanged.AddListener([&](int v) { chosen.push_back(v); });
  // Adding options shows the first one as the caption without reporting a choice, as the later
  // check that chosen holds just 2 confirms.
  d->AddOptions({"English", "Deutsch", "中文"});
  EXPECT_EQ(caption->text(), "English");

  Tap(At(0, 200));
  ASSERT_TRUE(d->IsExpanded());
  GameObject* list = d->list();
  // Rows are named by zero-based index and option text. The pointer is of use only while the list
  // exists, so it must not be used after the Step that follows the choice.
  Transform* third = list->transform()->Find("Item 2: 中文");
  ASSERT_NE(third, nullptr);
  // The row's centre lies two full rows and a half below the box, 60 + 60 + 30 = 150, which puts
  // it at y = 560.
  EXPECT_EQ(third->gameObject()->GetComponentInChildren<Text>()->text(), "中文");
  // Items stack downwards from the dropdown: 200 - 30 (half the box) - 60 per row.
  EXPECT_NEAR(Center(third->gameObject()).y, 540 + 200 - 30 - 150, 0.5f);

  Tap(Center(third->gameObject()));
  EXPECT_EQ(d->value(), 2);
  EXPECT_EQ(caption->text(), "中文");
  EXPECT_EQ(chosen, std::vector<int>{2});
  EXPECT_FALSE(d->IsExpanded());
  // Choosing marks the dropdown as closed at once, but its list object is only required to be gone
  // after another frame.
  Step();
  EXPECT_EQ(bg->transform()->Find("Dropdown List"), nullptr) << "the list is gone after the frame";

  // Open, then click outside: closed, nothing chosen.
  Tap(At(0, 200));
  ASSERT_TRUE(d->IsExpanded());
  // The dropdown and its list reach only 150 to either side of the centre, so x = 600 is well
  // outside both.
  Tap(At(600, -300));
  EXPECT_FALSE(d->IsExpanded());
  EXPECT_EQ(d->value(), 2);
  EXPECT_EQ(chosen.size(), 1u);

  d->SetValueWithoutNotify(0);
  EXPECT_EQ(caption->text(), "English");
  EXPECT_EQ(chosen.size(), 1u);
  // With three options the last valid index is 2.
  d->SetValue(9);
  EXPECT_EQ(d->value(), 2) << "clamped to the options";
}

}  // namespace
}  // namespace engine
