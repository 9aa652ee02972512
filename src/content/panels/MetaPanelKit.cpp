/*
 * Builds the shared parts of the meta screens as GameObject trees: a dialog frame, buttons, a bar
 * and a scrolling list. Each function creates its objects under the one passed in, adds the
 * components and connects their references by hand, then returns the part that a caller fills or
 * listens to. Nothing is kept between calls, so two calls with the same arguments build two
 * separate trees.
 */
#include "content/panels/MetaPanelKit.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiArt.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace content::panels::palette;

namespace content::panels::meta {

namespace {
const Vector2 kCentre(0.5f, 0.5f);
}

GameObject* Dialog(GameObject* root, Vector2 size, const std::string& titleId) {
  auto* rt = root->AddComponent<engine::RectTransform>();
  // Anchors on opposite corners with a zero size delta make the root take its parent's full size.
  rt->SetAnchors(Vector2(0, 0), Vector2(1, 1));
  rt->SetSizeDelta(Vector2(0, 0));
  GameObject* backdrop = Stretched("bg", root);
  backdrop->AddComponent<engine::Image>()->color = Color(0, 0, 0, 0.55f);
  GameObject* body = At("body", backdrop, kCentre, Vector2(0, 0), size);
  Card(body, Color(0.13f, 0.30f, 0.20f, 0.97f), Color(0.05f, 0.14f, 0.09f, 0.97f), 36, true, 4,
       Color(1, 1, 1, 0.22f));
  // An empty id leaves the title plate out. Otherwise the plate is anchored to the middle of the
  // body's top edge.
  if (!titleId.empty()) {
    GameObject* title = At("Title", body, Vector2(0.5f, 1), Vector2(0, 0), Vector2(620, 100));
    Card(title, kGold, kGoldDark, 40, false, 3, kCream);
    Shade(LocalLabel(At("Text", title, kCentre, Vector2(0, 0), Vector2(580, 90)), titleId, type::kLarge, kInk,
                     engine::TextAnchor::MiddleCenter, true)->gameObject(), 2);
  }
  return body;
}

engine::Button* TextButton(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                           const std::string& text, bool literal, bool primary, engine::Text** label) {
  GameObject* go = At(name, parent, kCentre, position, size);
  // Half the height as the corner radius turns the short sides into half circles: a button 90 high
  // passes 45.
  engine::Image* image = primary ? Card(go, Color(1.0f, 0.84f, 0.3f, 1), kGoldDark, size.y / 2, true, 3, kCream)
                                 : Card(go, Color(0.32f, 0.38f, 0.34f, 1), Color(0.18f, 0.22f, 0.2f, 1), size.y / 2,
                                        true, 3, Color(1, 1, 1, 0.3f));
  auto* b = go->AddComponent<engine::Button>();
  b->SetTargetGraphic(image);
  GameObject* textGo = Stretched("Text", go);
  const Color ink = primary ? kInk : kCream;
  engine::Text* t = literal ? Label(textGo, text, type::kBody, ink, engine::TextAnchor::MiddleCenter, true)
                            : LocalLabel(textGo, text, type::kBody, ink, engine::TextAnchor::MiddleCenter, true);
  // The button's size is fixed while its text varies, so the font may shrink from kBody down to 18
  // to fit.
  t->resizeTextForBestFit = true;
  t->resizeTextMinSize = 18;
  t->resizeTextMaxSize = type::kBody;
  // The label is an optional output, for callers that change the text later; null skips it.
  if (label) *label = t;
  return b;
}

engine::Button* CloseButton(GameObject* body, const std::string& name) {
  GameObject* go = At(name, body, Vector2(1, 1), Vector2(-10, -10), Vector2(84, 84));
  auto* image = Picture(go, engine::UiArt::Circle(96, kDanger, 4, kCream), Color::white(), true);
  auto* b = go->AddComponent<engine::Button>();
  b->SetTargetGraphic(image);
  Label(Stretched("Text", go), "X", type::kLarge, kCream, engine::TextAnchor::MiddleCenter, true);
  return b;
}

engine::Slider* Bar(const std::string& name, GameObject* parent, Vector2 position, Vector2 size, const Color& fill,
                    bool interactive) {
  GameObject* bg = At(name, parent, kCentre, position, size);
  Card(bg, Color(0, 0, 0, 0.45f), Color(0, 0, 0, 0.55f), size.y / 2, interactive);
  GameObject* area = Stretched("Fill Area", bg);
  // Both x anchors are 0, so the fill has no width until the slider, which receives it below,
  // drives it.
  GameObject* fillGo = Rect("Fill", area, Vector2(0, 0), Vector2(0, 1), Vector2(0, 0), Vector2(0, 0));
  // The second colour is the fill at three quarters brightness with the same alpha: a red of 0.8
  // becomes 0.6.
  Card(fillGo, fill, Color(fill.r * 0.75f, fill.g * 0.75f, fill.b * 0.75f, fill.a), size.y / 2);
  auto* s = bg->AddComponent<engine::Slider>();
  s->SetFillRect(dynamic_cast<engine::RectTransform*>(fillGo->transform()));
  if (interactive) {
    GameObject* handleArea = Stretched("Handle Area", bg);
    // The handle stretches with the bar's height and adds 16, while its width is given outright. A
    // bar 24 high gets a handle 40 by 40, so the circle stays round.
    GameObject* handle = Rect("Handle", handleArea, Vector2(0, 0), Vector2(0, 1), Vector2(0, 0),
                              Vector2(size.y + 16, 16));
    Picture(handle, engine::UiArt::Circle(64, kCream, 3, kGoldDark), Color::white(), true);
    s->SetHandleRect(dynamic_cast<engine::RectTransform*>(handle->transform()));
  } else {
    // Without a handle the bar only shows a value, so it must not react to input.
    s->SetInteractable(false);
  }
  return s;
}

engine::LoopListView* VerticalList(GameObject* go, float padding) {
  go->AddComponent<engine::Image>()->color = Color(0, 0, 0, 0.01f);
  go->AddComponent<engine::RectMask2D>();
  GameObject* content = Stretched("Content", go);
  auto* list = go->AddComponent<engine::LoopListView>();
  list->content = dynamic_cast<engine::RectTransform*>(content->transform());
  list->itemPadding = padding;
  return list;
}

}  // namespace content::panels::meta
