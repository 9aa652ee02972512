/*
 * SetPreferredSize writes through to the layout element at once, while UpdateSize stores its
 * numbers and changes colours. A missing layout element, image or label is skipped.
 */
#include "ui/LayoutElementTween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/ui/LayoutElement.h"

void LayoutElementTween::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("_img", _img);
  r.Field("_txt", _txt);
  r.Field("currentSize", currentSize);
  r.Field("targetSize", targetSize);
  r.Field("speed", speed);
}

void LayoutElementTween::SetPreferredSize(const engine::Vector2& size) {
  currentSize = size;
  if (auto* layout = gameObject()->GetComponent<engine::LayoutElement>()) {
    layout->preferredWidthValue = size.x;
    layout->preferredHeightValue = size.y;
  }
}

void LayoutElementTween::UpdateSize(const engine::Vector2& size, float newSpeed, bool isSelect) {
  targetSize = size;
  speed = newSpeed;
  const engine::Color c = isSelect ? engine::Color::black() : engine::Color::white();
  // The current alpha is put back with the new r, g and b, so a half-transparent image stays half
  // transparent.
  if (engine::Image* img = _img.Get()) img->color = engine::Color(c.r, c.g, c.b, img->color.a);
  if (engine::Text* txt = _txt.Get()) txt->color = engine::Color(c.r, c.g, c.b, txt->color.a);
}
