#pragma once
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Color.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image;

// Colours of the colour-tint transition, multiplied into the target graphic.
struct ColorBlock final {
  Color normalColor = Color::white();
  Color highlightedColor{245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f};
  Color pressedColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};
  Color selectedColor{245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f};
  Color disabledColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 128.0f / 255.0f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;
};

// Base of the widgets the player works (buttons, toggles, sliders, fields, dropdowns). It is
// interactable when its own flag is set and no CanvasGroup above says otherwise; it shows its
// state (normal, highlighted, pressed, selected, disabled) on targetGraphic by tinting it or by
// swapping its sprite. A press on an interactable selectable selects it (see EventSystem).
class Selectable : public MonoBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2 };
  enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

  [[nodiscard]] bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  // Its own flag and every CanvasGroup above it allow interaction.
  [[nodiscard]] bool IsInteractable() const;
  // Active and enabled.
  [[nodiscard]] bool IsActive() const { return isActiveAndEnabled(); }

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Handle<Sprite> highlightedSprite;
  Handle<Sprite> pressedSprite;
  Handle<Sprite> selectedSprite;
  Handle<Sprite> disabledSprite;

  // The graphic set, else the one on this object.
  [[nodiscard]] Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }
  [[nodiscard]] Image* image() const;

  [[nodiscard]] SelectionState currentSelectionState() const;
  [[nodiscard]] bool isPointerInside() const { return pointerInside_; }
  [[nodiscard]] bool isPointerDown() const { return pointerDown_; }
  [[nodiscard]] bool hasSelection() const { return hasSelection_; }

  // Makes it the event system's selected object.
  virtual void Select();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

  // Applies the transition for the current state if it changed (the canvas pass calls it each
  // frame, so canvas-group changes show too); instant skips the fade.
  void RefreshState(bool instant);

 protected:
  virtual void DoStateTransition(SelectionState state, bool instant);

 private:
  Handle<Graphic> targetGraphic_;
  bool interactable_ = true;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool hasSelection_ = false;
  int shownState_ = -1;
};

}  // namespace engine
