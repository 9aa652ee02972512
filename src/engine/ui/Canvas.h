#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Rect.h"
#include "engine/ui/UiNodePart.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

// The root of an interface tree. A root canvas (one with no canvas above it) sizes its
// RectTransform to the screen divided by scaleFactor and places it so that its world space is
// screen pixels from the bottom-left corner; its children are laid out in canvas units.
//
// Canvases draw in sortingOrder, camera-mode canvases below every overlay canvas; inside a canvas
// the hierarchy order is the drawing order (last sibling on top). A nested canvas with
// overrideSorting draws as a canvas of its own with its sortingOrder; without it, it is part of
// its parent canvas. Camera mode is laid out like the overlay (the interface is drawn after the
// cameras either way); it only orders the canvas below the overlays, by its camera's depth.
class Canvas final : public Behaviour, public UiNodePart {
 public:
  void Awake() override;
  [[nodiscard]] UiNodeRole uiNodeRole() const override { return UiNodeRole::Canvas; }
  [[nodiscard]] UiNodePart* uiNodePart() override { return this; }
  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  bool overrideSorting = false;
  Handle<Camera> worldCamera;

  // Canvas units per screen pixel are 1 / scaleFactor. A CanvasScaler on the object sets it;
  // without one, this value (1 unless set) is used.
  [[nodiscard]] float scaleFactor() const;
  void SetScaleFactor(float factor);
  // Overlay canvases use 1: a canvas unit is then scaleFactor pixels.
  [[nodiscard]] float referencePixelsPerUnit() const { return 100.0f; }

  [[nodiscard]] bool isRootCanvas() const;
  // The outermost canvas this one belongs to (itself when root).
  [[nodiscard]] Canvas* rootCanvas() const;
  [[nodiscard]] RectTransform* rectTransform() const;
  // The screen area the canvas covers, in pixels.
  [[nodiscard]] Rect pixelRect() const;
  // The sortingOrder the canvas draws with: its own when root or overriding, else its parent's.
  [[nodiscard]] int renderOrder() const;

  // Root canvases: size and place the rectangle for the current screen. Cheap when nothing changed.
  void UpdateRootRect();
  // Called by RectTransform for the topmost rectangle of a chain: updates it if it is a root canvas.
  static void UpdateRootOf(RectTransform* top);
  // Runs the interface's canvas pass now (root rectangles, layout), as the frame does after LateUpdate.
  static void ForceUpdateCanvases();

 private:
  float scaleFactor_ = 1.0f;
  float appliedScale_ = 0.0f;
  int appliedWidth_ = -1;
  int appliedHeight_ = -1;
  uint32_t appliedVersion_ = 0;
  bool updating_ = false;
};

}  // namespace engine
