#pragma once
#include "engine/core/Handle.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// A value between minValue and maxValue (whole numbers when asked), shown by a fill rectangle
// and a handle that move along their parents' rectangles. Pressing the track jumps the value to
// the pointer; dragging moves it with the pointer (the handle keeps where it was grabbed).
class Slider final : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  void OnEnable() override;
  void Reflect(Reflector& r) override;

  [[nodiscard]] float value() const;
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  [[nodiscard]] float normalizedValue() const;
  void SetNormalizedValue(float v);

  [[nodiscard]] float minValue() const { return minValue_; }
  [[nodiscard]] float maxValue() const { return maxValue_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  [[nodiscard]] bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool v);
  [[nodiscard]] Direction direction() const { return direction_; }
  void SetDirection(Direction d);

  [[nodiscard]] RectTransform* fillRect() const { return fillRect_.Get(); }
  void SetFillRect(RectTransform* r);
  [[nodiscard]] RectTransform* handleRect() const { return handleRect_.Get(); }
  void SetHandleRect(RectTransform* r);

  UIEvent<float> onValueChanged;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;

  // Moves the fill and the handle to the current value.
  void UpdateVisuals();

 private:
  [[nodiscard]] int axis() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
  }
  [[nodiscard]] bool reversed() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
  }
  [[nodiscard]] float ClampValue(float v) const;
  void Set(float v, bool sendCallback);
  void UpdateDrag(const PointerEventData& eventData);
  [[nodiscard]] RectTransform* clickRect() const;

  Handle<RectTransform> fillRect_;
  Handle<RectTransform> handleRect_;
  Direction direction_ = Direction::LeftToRight;
  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  float value_ = 0.0f;
  Vector2 grabOffset_{0.0f, 0.0f};
};

}  // namespace engine
