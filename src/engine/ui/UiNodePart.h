#pragma once

namespace engine {

// What an interface component is to the canvas pass, which visits every object every frame:
// one cast to this interface per component tells it apart, instead of one cast per kind.
enum class UiNodeRole {
  Graphic,
  CanvasGroup,
  Canvas,
  RectMask2D,
  Mask,
  GraphicRaycaster,
  LayoutGroup,
  SizeFitter,
  MeshEffect
};

// Every implementer is a Component and also overrides Component::uiNodePart to return itself.
class UiNodePart {
 public:
  virtual ~UiNodePart() = default;
  [[nodiscard]] virtual UiNodeRole uiNodeRole() const = 0;
};

}  // namespace engine
