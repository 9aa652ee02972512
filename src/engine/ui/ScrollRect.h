#pragma once
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// Moves `content` (a child of the viewport) by dragging and the scroll wheel, within the
// viewport (the object's own rectangle when none is set). Past the edges the content follows the
// pointer with growing resistance and springs back (Elastic), stops (Clamped) or goes anywhere
// (Unrestricted); released, it keeps moving with its velocity, slowing by decelerationRate per
// second (inertia). Times are unscaled, so it scrolls during slow motion too.
class ScrollRect final : public MonoBehaviour,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  void OnEnable() override;
  void LateUpdate() override;
  void Reflect(Reflector& r) override;

  Handle<RectTransform> content;
  Handle<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1.0f;
  Vector2 velocity;
  UIEvent<Vector2> onValueChanged;

  // 0 at the left / bottom end, 1 at the right / top end.
  [[nodiscard]] Vector2 normalizedPosition();
  void SetNormalizedPosition(const Vector2& value);
  [[nodiscard]] float horizontalNormalizedPosition();
  [[nodiscard]] float verticalNormalizedPosition();
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 0); }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 1); }
  void StopMovement() { velocity = Vector2::zero(); }
  [[nodiscard]] bool dragging() const { return dragging_; }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

 private:
  [[nodiscard]] RectTransform* viewRect() const;
  void UpdateBounds();
  [[nodiscard]] Vector2 CalculateOffset(const Vector2& delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  void SetNormalizedPositionOnAxis(float value, int axis);
  [[nodiscard]] static float RubberDelta(float overStretching, float viewSize);

  Vector2 viewMin_, viewMax_, contentMin_, contentMax_;
  Vector2 pointerStartLocal_;
  Vector2 contentStartPosition_;
  Vector2 prevPosition_;
  bool hasPrev_ = false;
  bool dragging_ = false;
};

}  // namespace engine
