#pragma once
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// One bottom-bar button beside its layout element: its preferred size, and the colour of its
// image and label that marks the pressed one.
class LayoutElementTween final : public engine::MonoBehaviour {
 public:
  void Reflect(engine::Reflector& r) override;

  // Sets the layout element's preferred width and height.
  void SetPreferredSize(const engine::Vector2& size);
  // Remembers the size and speed, and colours image and label black when selected, else white.
  // The size is not applied to the layout: the bar keeps its first-frame sizes.
  void UpdateSize(const engine::Vector2& size, float speed, bool isSelect);

  engine::Handle<engine::Image> _img;
  engine::Handle<engine::Text> _txt;
  engine::Vector2 currentSize;
  engine::Vector2 targetSize;
  float speed = 4;
};
