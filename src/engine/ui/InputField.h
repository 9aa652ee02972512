#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Image;
class Text;

// A one- or multi-line text the player types into. A press focuses it (through selection); while
// focused it takes the frame's typed text (Input::inputString): characters are inserted at the
// caret, "\b" deletes the one before it, "\n" ends the edit of a single-line field; Delete, the
// arrows, Home and End edit and move the caret; Escape ends the edit restoring the text it had when
// it was focused. Ending the edit (also by losing the selection) calls onEndEdit with the text.
// characterLimit counts characters (0: none); contentType restricts what is typed.
class InputField final : public Selectable, public IPointerClickHandler {
 public:
  enum class ContentType {
    Standard = 0,
    IntegerNumber = 2,
    DecimalNumber = 3,
    Alphanumeric = 4,
    Password = 7
  };
  enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void Reflect(Reflector& r) override;

  [[nodiscard]] const std::string& text() const { return text_; }
  // Keeps what the limit and the content type allow; calls onValueChanged when it changed.
  void SetText(const std::string& value) { Set(value, true); }
  void SetTextWithoutNotify(const std::string& value) { Set(value, false); }

  [[nodiscard]] bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();
  // Characters before the caret.
  [[nodiscard]] int caretPosition() const;
  void SetCaretPosition(int characters);

  Handle<Text> textComponent;
  Handle<Graphic> placeholder;
  int characterLimit = 0;
  ContentType contentType = ContentType::Standard;
  LineType lineType = LineType::SingleLine;
  bool readOnly = false;
  float caretBlinkRate = 0.85f;
  int caretWidth = 1;
  Color caretColor{50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f};

  UIEvent<std::string> onValueChanged;
  UIEvent<std::string> onEndEdit;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

  // Applies one frame of typed text and key presses (LateUpdate calls it while focused).
  void ProcessTyping(const std::string& typed);

 private:
  void Set(const std::string& value, bool sendCallback);
  [[nodiscard]] std::string Filter(const std::string& value) const;
  [[nodiscard]] bool Accepts(const std::string& current, size_t caretByte, char32_t c) const;
  void Insert(char32_t c);
  void Backspace();
  void DeleteForward();
  void MoveCaret(int characters);
  void Changed();
  void UpdateDisplay();
  void UpdateCaret();
  void EnsureCaret();
  [[nodiscard]] size_t ByteOffsetOfCharacter(int characters) const;
  [[nodiscard]] std::string DisplayText() const;

  std::string text_;
  std::string originalText_;
  size_t caret_ = 0;  // byte offset into text_
  bool focused_ = false;
  float blinkStart_ = 0.0f;
  Handle<Image> caretImage_;
};

}  // namespace engine
