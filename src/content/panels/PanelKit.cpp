/*
 * Builds the small widgets that panel layouts are put together from. Rect makes an object and
 * places its RectTransform, and At and Stretched only fill in its anchors. The other makers add
 * components to an object the caller already has, so the usual order is place first, then dress.
 * No state is kept between calls.
 */
#include "content/panels/PanelKit.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/UiArt.h"
#include "ui/mTextAdd.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace content::panels {

GameObject* Rect(const std::string& name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 position,
                 Vector2 size, Vector2 pivot) {
  // A null parent gives an object with no parent transform.
  GameObject* go = parent ? GameObject::Create(name, parent->transform()) : GameObject::Create(name);
  auto* rt = go->AddComponent<engine::RectTransform>();
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return go;
}

GameObject* At(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size) {
  return Rect(name, parent, anchor, anchor, position, size);
}

GameObject* Stretched(const std::string& name, GameObject* parent) {
  // With the anchors in opposite corners the size counts as a difference from the parent's, so
  // zero means exactly as large as the parent.
  return Rect(name, parent, Vector2(0, 0), Vector2(1, 1), Vector2(0, 0), Vector2(0, 0));
}

engine::Image* Card(GameObject* go, const Color& top, const Color& bottom, float radius, bool raycast, float border,
                    const Color& borderColor) {
  engine::UiArt::RoundedRectStyle style;
  // The picture is 128×128 whatever the object's size; slicing stretches its middle, so corners
  // and border keep their thickness on a wide card.
  style.width = 128;
  style.height = 128;
  style.radius = radius;
  style.fill = top;
  style.fillBottom = bottom;
  style.borderWidth = border;
  style.border = borderColor;
  auto* image = go->AddComponent<engine::Image>();
  image->SetSprite(engine::UiArt::RoundedRect(style));
  image->type = engine::Image::Type::Sliced;
  image->raycastTarget = raycast;
  return image;
}

engine::Image* Picture(GameObject* go, const std::shared_ptr<engine::Sprite>& sprite, const Color& tint, bool raycast) {
  auto* image = go->AddComponent<engine::Image>();
  image->SetSprite(sprite);
  image->color = tint;
  image->preserveAspect = true;
  image->raycastTarget = raycast;
  return image;
}

engine::Text* Label(GameObject* go, const std::string& text, int size, const Color& color, engine::TextAnchor anchor,
                    bool bold) {
  auto* t = go->AddComponent<engine::Text>();
  t->SetText(text);
  t->fontSize = size;
  t->color = color;
  t->alignment = anchor;
  t->raycastTarget = false;
  // `size` is the upper limit: long text shrinks to fit, down to half, so 36 may drop to 18.
  t->resizeTextForBestFit = true;
  t->resizeTextMaxSize = size;
  t->resizeTextMinSize = size / 2;
  if (bold) t->fontStyle = engine::FontStyle::Bold;
  return t;
}

engine::Text* LocalLabel(GameObject* go, const std::string& id, int size, const Color& color, engine::TextAnchor anchor,
                         bool bold) {
  engine::Text* t = Label(go, "", size, color, anchor, bold);
  // The id goes into the key and not into the text, which stays empty until mTextAdd fills it.
  go->AddComponent<mTextAdd>()->m_key = id;
  return t;
}

void Shade(GameObject* go, float distance) {
  auto* s = go->AddComponent<engine::Shadow>();
  s->effectColor = Color(0, 0, 0, 0.55f);
  s->effectDistance = Vector2(distance, -distance);
}

}  // namespace content::panels
