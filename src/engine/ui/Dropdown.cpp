/*
 * Keeps a list of options with one chosen index, and shows them on a click as a temporary list
 * built from a template. Show checks everything it needs first, then creates a full-screen blocker
 * and a copy of the template with one row per option. Picking a row goes through OnSelectItem,
 * which sets the value and closes the list; a click on the blocker only closes it. list_ and
 * blocker_ hold the two temporary objects, and DestroyList removes both on every way out.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

// Names from `root` (exclusive) down to `target`, or empty when target is not below root.
bool RelativePath(const Transform* root, const Transform* target, std::string& path) {
  // Names are collected from the target upwards, so they are joined in reverse: a Label inside a
  // Box gives "Box/Label".
  std::vector<std::string> names;
  for (const Transform* t = target; t; t = t->parent()) {
    if (t == root) {
      path.clear();
      for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += *it;
      }
      return true;
    }
    names.push_back(t->gameObject()->name());
  }
  return false;
}

// The list draws above every canvas of the game, the blocker just below it.
constexpr int kListOrder = 30000;

}  // namespace

// The blocker hangs under the root canvas and not under this object, so it would stay behind and
// go on catching clicks if it weren't destroyed here.
void Dropdown::OnDisable() {
  DestroyList();
  Selectable::OnDisable();
}

void Dropdown::OnDestroy() { DestroyList(); }

void Dropdown::Reflect(Reflector& r) {
  Selectable::Reflect(r);
  r.Field("template", templateRect);
  r.Field("captionText", captionText);
  r.Field("captionImage", captionImage);
  r.Field("itemText", itemText);
  r.Field("itemImage", itemImage);
  r.Field("value", value_);
  r.Field("options.text", optionTexts_);
  r.Field("options.image", optionImages_);
  onValueChanged.Reflect(r, "onValueChanged");
}

std::vector<Dropdown::OptionData> Dropdown::options() const {
  std::vector<OptionData> out;
  for (size_t i = 0; i < optionTexts_.size(); ++i) {
    // The two lists are separate fields and may differ in length; an option beyond the last image
    // simply has none.
    out.push_back({optionTexts_[i], i < optionImages_.size() ? optionImages_[i].Get() : nullptr});
  }
  return out;
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) {
    optionTexts_.push_back(t);
    // An empty image is added for each text to keep both lists in step, so that images added later
    // land on the right index.
    optionImages_.emplace_back(nullptr);
  }
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
  for (const auto& o : options) {
    optionTexts_.push_back(o.text);
    optionImages_.emplace_back(o.image);
  }
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  optionTexts_.clear();
  optionImages_.clear();
  // The index returns to 0 without calling onValueChanged.
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::Set(int v, bool sendCallback) {
  const int n = optionCount();
  // With 3 options, 7 becomes 2 and -1 becomes 0. An empty list is handled apart because
  // std::clamp needs a lower bound no greater than the upper one.
  const int clamped = n == 0 ? 0 : std::clamp(v, 0, n - 1);
  // An unchanged index raises no event, but the caption is still refreshed because the option
  // behind it may have changed.
  if (clamped == value_) {
    RefreshShownValue();
    return;
  }
  value_ = clamped;
  RefreshShownValue();
  if (sendCallback) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
  // The index can lie outside the options, for instance while there are none; the caption is then
  // blank and its image hidden.
  const bool has = value_ >= 0 && value_ < optionCount();
  if (Text* t = captionText.Get()) t->SetText(has ? optionTexts_[value_] : std::string());
  if (Image* img = captionImage.Get()) {
    Sprite* s =
        has && value_ < static_cast<int>(optionImages_.size()) ? optionImages_[value_].Get() : nullptr;
    img->SetSprite(s);
    // The image is disabled when there is no sprite, so that no empty graphic is drawn in its
    // place.
    img->SetEnabled(s != nullptr);
  }
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  Show();
}

void Dropdown::Show() {
  if (!IsActive() || !IsInteractable() || IsExpanded()) return;
  RectTransform* tmpl = templateRect.Get();
  if (!tmpl) {
    Log::Error("Dropdown '{}': no template to show the options with", gameObject()->name());
    return;
  }
  // A Toggle on the template object itself doesn't count; the item is the first one below it.
  Toggle* itemToggle = nullptr;
  for (Toggle* t : tmpl->gameObject()->GetComponentsInChildren<Toggle>(true)) {
    if (t->gameObject() != tmpl->gameObject()) {
      itemToggle = t;
      break;
    }
  }
  if (!itemToggle) {
    Log::Error("Dropdown '{}': the template has no item (a Toggle below it)", gameObject()->name());
    return;
  }
  const Canvas* own = GetComponentInParent<Canvas>();
  Canvas* root = own ? own->rootCanvas() : nullptr;
  if (!root) {
    Log::Error("Dropdown '{}': not under a canvas", gameObject()->name());
    return;
  }
  std::string textPath, imagePath;
  // itemText and itemImage point into the template, not into its copies. Their paths relative to
  // the item let each row find its own counterpart. A reference outside the item gives no path,
  // and the rows then keep what the template shows.
  const bool hasText =
      itemText.Get() && RelativePath(itemToggle->transform(), itemText->transform(), textPath);
  const bool hasImage =
      itemImage.Get() && RelativePath(itemToggle->transform(), itemImage->transform(), imagePath);

  // The blocker: catches every click outside the list and closes it.
  GameObject* blocker = GameObject::Create("Blocker", root->transform());
  auto* brt = blocker->AddComponent<RectTransform>();
  // Anchors at both corners with no size difference stretch the blocker over the whole root
  // canvas.
  brt->SetAnchors(Vector2::zero(), Vector2::one());
  brt->SetSizeDelta(Vector2::zero());
  brt->SetAnchoredPosition(Vector2::zero());
  auto* bc = blocker->AddComponent<Canvas>();
  bc->overrideSorting = true;
  bc->sortingOrder = kListOrder - 1;
  blocker->AddComponent<GraphicRaycaster>();
  auto* bimg = blocker->AddComponent<Image>();
  bimg->color = Color::clear();
  auto* bbutton = blocker->AddComponent<Button>();
  bbutton->transition = Selectable::Transition::None;
  // The listener holds a handle instead of a plain pointer because the blocker is a separate
  // object; it does nothing if the dropdown is gone.
  bbutton->onClick.AddListener([self = Handle<Dropdown>(this)] {
    if (Dropdown* d = self.Get()) d->Hide();
  });
  blocker_ = blocker;

  GameObject* list = Object::Instantiate(tmpl->gameObject(), tmpl->parent(), false);
  list->SetName("Dropdown List");
  auto* lc = list->AddComponent<Canvas>();
  lc->overrideSorting = true;
  lc->sortingOrder = kListOrder;
  list->AddComponent<GraphicRaycaster>();
  list_ = list;

  // The item copy inside the list is the row template.
  Toggle* rowToggle = nullptr;
  // Uses the same search as on the template, so the row found here matches the item that the paths
  // were worked out for.
  for (Toggle* t : list->GetComponentsInChildren<Toggle>(true)) {
    if (t->gameObject() != list) {
      rowToggle = t;
      break;
    }
  }
  GameObject* row = rowToggle->gameObject();
  // The row serves only as a pattern and stays hidden; its copies are switched on one by one once
  // filled in.
  row->SetActive(false);
  auto* rowRect = RectTransform::Of(row->transform());
  const float rowHeight = rowRect ? rowRect->rect().height : 20.0f;
  auto* content = RectTransform::Of(row->transform()->parent());
  const Vector2 first = rowRect ? rowRect->anchoredPosition() : Vector2::zero();

  const int n = optionCount();
  for (int i = 0; i < n; ++i) {
    GameObject* item = Object::Instantiate(row, row->transform()->parent(), false);
    item->SetName("Item " + std::to_string(i) + ": " + optionTexts_[i]);
    if (auto* rt = RectTransform::Of(item->transform())) {
      // Rows stack downwards from the pattern's position: with a first y of -10 and a height of
      // 20, row 2 sits at -50.
      rt->SetAnchoredPosition(Vector2(first.x, first.y - rowHeight * static_cast<float>(i)));
    }
    if (hasText) {
      if (Transform* t = item->transform()->Find(textPath)) {
        if (Text* label = t->gameObject()->GetComponent<Text>()) label->SetText(optionTexts_[i]);
      }
    }
    if (hasImage) {
      if (Transform* t = item->transform()->Find(imagePath)) {
        if (Image* img = t->gameObject()->GetComponent<Image>()) {
          Sprite* s = i < static_cast<int>(optionImages_.size()) ? optionImages_[i].Get() : nullptr;
          img->SetSprite(s);
          img->SetEnabled(s != nullptr);
        }
      }
    }
    Toggle* toggle = item->GetComponent<Toggle>();
    // Marking the current row must not count as a choice, so it is done silently and before the
    // listener is added.
    toggle->SetIsOnWithoutNotify(i == value_);
    // The toggle's new state is ignored: clicking the row that is already on turns it off, yet
    // still selects it and closes the list.
    toggle->onValueChanged.AddListener([self = Handle<Dropdown>(this), i](bool) {
      if (Dropdown* d = self.Get()) d->OnSelectItem(i);
    });
    item->SetActive(true);
  }
  // The content grows with the rows, keeping the room the template gave around its one item.
  if (content && n > 1) {
    Vector2 sd = content->sizeDelta();
    // Only the extra rows add height: 5 options of height 20 add 80. With one option or none the
    // template's size stays.
    sd.y += rowHeight * static_cast<float>(n - 1);
    content->SetSizeDelta(sd);
  }
  list->SetActive(true);
}

void Dropdown::OnSelectItem(int index) {
  // The value is set first, so onValueChanged listeners run while the list still exists.
  SetValue(index);
  Hide();
}

void Dropdown::Hide() { DestroyList(); }

// Clearing the handles makes repeated calls harmless, as when OnDestroy follows OnDisable or
// nothing was open.
void Dropdown::DestroyList() {
  if (GameObject* l = list_.Get()) Object::Destroy(l);
  if (GameObject* b = blocker_.Get()) Object::Destroy(b);
  list_ = nullptr;
  blocker_ = nullptr;
}

}  // namespace engine
