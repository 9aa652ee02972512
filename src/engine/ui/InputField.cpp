/*
 * Edits a UTF-8 string from keyboard input and mirrors it to a Text, a placeholder and a caret
 * image. While focused, LateUpdate handles keys and passes typed characters to ProcessTyping,
 * whose edits end in Changed. Text assigned as a whole goes through Filter in Set instead. caret_
 * is a byte offset that has to stay on a character boundary, while the public positions count
 * characters. Gaining focus saves the text so that Escape can restore it, and losing focus raises
 * onEndEdit.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/text/Utf8.h"

namespace engine {
namespace {

// The lead byte tells the length and each further byte carries 6 bits: U+00E9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Counts code points, not bytes, so a two-byte letter counts once.
int CountChars(std::string_view s) { return static_cast<int>(DecodeUtf8(s).size()); }

bool IsAsciiDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

void InputField::OnEnable() {
  Selectable::OnEnable();
  EnsureCaret();
  // Reflect can replace text_ without touching caret_, so the offset is pulled back inside the
  // text.
  caret_ = std::min(caret_, text_.size());
  UpdateDisplay();
}

void InputField::OnDisable() {
  // Ends the edit first, so onEndEdit is raised for a field disabled while being typed in.
  if (focused_) DeactivateInputField();
  Selectable::OnDisable();
  if (Image* c = caretImage_.Get()) c->SetEnabled(false);
}

void InputField::Reflect(Reflector& r) {
  Selectable::Reflect(r);
  r.Field("text", text_);
  r.Field("textComponent", textComponent);
  r.Field("placeholder", placeholder);
  r.Field("characterLimit", characterLimit);
  r.Field("contentType", contentType);
  r.Field("lineType", lineType);
  r.Field("readOnly", readOnly);
  r.Field("caretBlinkRate", caretBlinkRate);
  r.Field("caretWidth", caretWidth);
  r.Field("caretColor", caretColor);
  r.Field("caret", caretImage_);
  onValueChanged.Reflect(r, "onValueChanged");
  onEndEdit.Reflect(r, "onEndEdit");
}

bool InputField::Accepts(const std::string& current, size_t caretByte, char32_t c) const {
  // Of the control characters only a line break can pass, and only in multi-line fields.
  if (c < 0x20 || c == 0x7F) return c == '\n' && lineType == LineType::MultiLineNewline;
  switch (contentType) {
    case ContentType::IntegerNumber:
      // A digit can't go in front of a minus sign: with "-5" and the caret at 0, typing 3 is
      // refused. The minus itself is accepted only at the start and only once.
      if (IsAsciiDigit(c)) return !(caretByte == 0 && !current.empty() && current[0] == '-');
      return c == '-' && caretByte == 0 && (current.empty() || current[0] != '-');
    case ContentType::DecimalNumber:
      if (IsAsciiDigit(c)) return !(caretByte == 0 && !current.empty() && current[0] == '-');
      if (c == '.')
        return current.find('.') == std::string::npos &&
               !(caretByte == 0 && !current.empty() && current[0] == '-');
      return c == '-' && caretByte == 0 && (current.empty() || current[0] != '-');
    case ContentType::Alphanumeric:
      return IsAsciiDigit(c) || IsAsciiLetter(c);
    case ContentType::Standard:
    case ContentType::Password:
    default:
      return true;
  }
}

// Rebuilds the text one character at a time, testing restricted types against what was kept so
// far: "1-2" as an integer becomes "12". Dropped characters don't use up the character limit.
std::string InputField::Filter(const std::string& value) const {
  std::string out;
  int count = 0;
  for (const Utf8Char& ch : DecodeUtf8(value)) {
    if (characterLimit > 0 && count >= characterLimit) break;
    char32_t c = ch.codePoint;
    if (c == '\r') continue;
    if (c == '\n' && lineType == LineType::SingleLine) continue;
    if (contentType != ContentType::Standard && contentType != ContentType::Password &&
        !Accepts(out, out.size(), c))
      continue;
    if (c < 0x20 && c != '\n' && c != '\t') continue;
    AppendUtf8(out, c);
    ++count;
  }
  return out;
}

void InputField::Set(const std::string& value, bool sendCallback) {
  const std::string filtered = Filter(value);
  // Compares after filtering, so a value that filters to the current text changes nothing and
  // raises no callback.
  if (filtered == text_) return;
  text_ = filtered;
  caret_ = std::min(caret_, text_.size());
  // Keep the caret on a character boundary.
  while (caret_ > 0 && caret_ < text_.size() && (static_cast<unsigned char>(text_[caret_]) & 0xC0) == 0x80)
    --caret_;
  UpdateDisplay();
  if (sendCallback) onValueChanged.Invoke(text_);
}

// Common end of each typed edit. The display is updated before listeners run, and restarting the
// blink shows the caret right after a key press.
void InputField::Changed() {
  UpdateDisplay();
  blinkStart_ = Time::unscaledTime();
  onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  // Kept for Escape, which puts this text back.
  originalText_ = text_;
  caret_ = text_.size();
  blinkStart_ = Time::unscaledTime();
  UpdateCaret();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the callback, so a listener that calls this method again returns at once and
  // onEndEdit isn't raised twice.
  focused_ = false;
  UpdateCaret();
  onEndEdit.Invoke(text_);
}

// Converts a character index to a byte offset: in "aéb" index 2 is byte 3. Negative indexes give
// the start, and those past the end give the text's size.
size_t InputField::ByteOffsetOfCharacter(int characters) const {
  if (characters <= 0) return 0;
  int n = 0;
  for (const Utf8Char& ch : DecodeUtf8(text_)) {
    if (n == characters) return ch.offset;
    ++n;
  }
  return text_.size();
}

int InputField::caretPosition() const { return CountChars(std::string_view(text_).substr(0, caret_)); }

void InputField::SetCaretPosition(int characters) {
  caret_ = ByteOffsetOfCharacter(characters);
  blinkStart_ = Time::unscaledTime();
  UpdateCaret();
}

void InputField::Insert(char32_t c) {
  if (characterLimit > 0 && CountChars(text_) >= characterLimit) return;
  if (!Accepts(text_, caret_, c)) return;
  std::string piece;
  AppendUtf8(piece, c);
  text_.insert(caret_, piece);
  // Moves on by the encoded length, which can be up to 4 bytes, to stay on a boundary.
  caret_ += piece.size();
  Changed();
}

void InputField::Backspace() {
  if (caret_ == 0) return;
  // Bytes of the form 10xxxxxx continue a character, so the start is searched backwards until a
  // lead byte. Removing one byte alone would leave broken UTF-8.
  size_t start = caret_ - 1;
  while (start > 0 && (static_cast<unsigned char>(text_[start]) & 0xC0) == 0x80) --start;
  text_.erase(start, caret_ - start);
  caret_ = start;
  Changed();
}

void InputField::DeleteForward() {
  if (caret_ >= text_.size()) return;
  // The same search forwards: the end moves past the continuation bytes, and the caret stays where
  // it is.
  size_t end = caret_ + 1;
  while (end < text_.size() && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) ++end;
  text_.erase(caret_, end - caret_);
  Changed();
}

void InputField::MoveCaret(int characters) {
  SetCaretPosition(std::max(0, std::min(CountChars(text_), caretPosition() + characters)));
}

void InputField::ProcessTyping(const std::string& typed) {
  if (!focused_) return;
  for (const Utf8Char& ch : DecodeUtf8(typed)) {
    // Enter or an onValueChanged listener can end the edit halfway through, and the remaining
    // characters are then dropped.
    if (!focused_) return;
    const char32_t c = ch.codePoint;
    if (c == '\b') {
      if (!readOnly) Backspace();
    } else if (c == '\n' || c == '\r') {
      // Enter adds a line only in multi-line fields. Elsewhere it finishes the edit, even when the
      // field is read-only.
      if (lineType == LineType::MultiLineNewline) {
        if (!readOnly) Insert('\n');
      } else {
        DeactivateInputField();
      }
    } else if (!readOnly) {
      Insert(c);
    }
  }
}

void InputField::LateUpdate() {
  if (focused_) {
    // Escape is tested first, so other keys and text typed in the same frame are ignored.
    if (Input::GetKeyDown(KeyCode::Escape)) {
      // Cancelled: back to the text it had when focused.
      Set(originalText_, true);
      DeactivateInputField();
    } else {
      if (!readOnly && Input::GetKeyDown(KeyCode::Delete)) DeleteForward();
      // Moving the caret is allowed in read-only fields, and happens before this frame's typed
      // text is inserted.
      if (Input::GetKeyDown(KeyCode::LeftArrow)) MoveCaret(-1);
      if (Input::GetKeyDown(KeyCode::RightArrow)) MoveCaret(1);
      if (Input::GetKeyDown(KeyCode::Home)) SetCaretPosition(0);
      if (Input::GetKeyDown(KeyCode::End)) SetCaretPosition(CountChars(text_));
      ProcessTyping(Input::inputString());
    }
  }
  // Runs each frame because blinking depends on the time, not on edits.
  UpdateCaret();
}

std::string InputField::DisplayText() const {
  if (contentType != ContentType::Password) return text_;
  // One star per character rather than per byte, so the length shown matches the characters typed.
  return std::string(static_cast<size_t>(CountChars(text_)), '*');
}

void InputField::UpdateDisplay() {
  if (Text* t = textComponent.Get()) t->SetText(DisplayText());
  if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
  UpdateCaret();
}

void InputField::EnsureCaret() {
  if (caretImage_) return;
  Text* t = textComponent.Get();
  if (!t) return;
  // Placed under the text object so that the caret is positioned in that object's rectangle. It
  // takes no raycasts, which keeps it from catching presses meant for the field.
  GameObject* go = GameObject::Create("Caret", t->transform());
  go->AddComponent<RectTransform>();
  Image* img = go->AddComponent<Image>();
  img->raycastTarget = false;
  img->SetEnabled(false);
  caretImage_ = img;
}

void InputField::UpdateCaret() {
  if (focused_) EnsureCaret();
  Image* img = caretImage_.Get();
  Text* t = textComponent.Get();
  if (!img || !t) return;
  bool show = focused_ && isActiveAndEnabled();
  if (show && caretBlinkRate > 0) {
    // The caret shows for the first half of each period: a rate of 2 gives 0.25 s on and 0.25 s
    // off. A rate of 0 or less keeps it steadily visible.
    const float period = 1.0f / caretBlinkRate;
    show = std::fmod(Time::unscaledTime() - blinkStart_, period) < period * 0.5f;
  }
  img->SetEnabled(show);
  if (!focused_) return;
  img->color = caretColor;
  // Masked text has one byte per character, so the character index is already the byte offset in
  // what is displayed.
  const size_t displayOffset =
      contentType == ContentType::Password ? static_cast<size_t>(caretPosition()) : caret_;
  const Vector2 p = t->CaretLocalPosition(displayOffset);
  auto* rt = RectTransform::Of(img->transform());
  auto* parent = RectTransform::Of(t->transform());
  if (!rt || !parent) return;
  const float size = static_cast<float>(t->fontSize);
  const Rect pr = parent->rect();
  rt->SetAnchors(Vector2::zero(), Vector2::zero());
  rt->SetPivot(Vector2(0.5f, 0.0f));
  rt->SetSizeDelta(Vector2(static_cast<float>(std::max(1, caretWidth)), size * 1.15f));
  // The anchors sit in the parent's lower-left corner, so its minimum is subtracted: p.x = -20
  // with xMin = -50 gives 30. At font size 20 the caret is 23 high and begins 5 below the point.
  rt->SetAnchoredPosition(Vector2(p.x - pr.xMin(), p.y - size * 0.25f - pr.yMin()));
}

void InputField::OnPointerDown(PointerEventData& eventData) {
  // Read before the base call, so a press that itself brings focus leaves the caret at the end,
  // where ActivateInputField puts it.
  const bool wasFocused = focused_;
  Selectable::OnPointerDown(eventData);
  if (!wasFocused || !focused_) return;
  // A press inside a focused field moves the caret to the nearest character.
  Text* t = textComponent.Get();
  auto* rt = t ? RectTransform::Of(t->transform()) : nullptr;
  Vector2 local;
  if (!rt || !RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, eventData.position, local)) return;
  const int n = CountChars(text_);
  int best = n;
  float bestDistance = 1e30f;
  // Includes n, so the position after the last character can be chosen too.
  for (int i = 0; i <= n; ++i) {
    const size_t off =
        contentType == ContentType::Password ? static_cast<size_t>(i) : ByteOffsetOfCharacter(i);
    const Vector2 p = t->CaretLocalPosition(off);
    // Vertical distance counts half. On a tie the earlier position stays, since only a smaller
    // distance replaces it.
    const float d = std::fabs(p.x - local.x) + std::fabs(p.y - local.y) * 0.5f;
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  SetCaretPosition(best);
}

void InputField::OnPointerClick(PointerEventData& /*eventData*/) {
  // Enter ends the edit without deselecting the field, so a click has to be able to start it
  // again.
  if (IsInteractable() && !focused_) ActivateInputField();
}

void InputField::OnSelect(BaseEventData& eventData) {
  Selectable::OnSelect(eventData);
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
  // Finishes the edit before the base class handles the deselection, so onEndEdit listeners run
  // first.
  DeactivateInputField();
  Selectable::OnDeselect(eventData);
}

}  // namespace engine
