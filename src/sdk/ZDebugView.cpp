/*
 * Shows ZDebug::MenuList as a column of button rows and runs an entry when its row is pressed.
 * Awake finds the child objects by path and hooks up the toggle, whose clicks go to SetOpen;
 * opening rebuilds the rows from the current menu, and a click on a row comes back through Press
 * with its index. Rows and entries are matched by index alone, so a menu that is reordered needs a
 * Rebuild before the next press.
 */
#include "sdk/ZDebugView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/ZDebug.h"

namespace Zelk {

namespace {
// Rows run downwards: row 0 sits at y = -50, row 1 at -134, row 2 at -218.
constexpr float kRowStep = 84.0f;
}

void ZDebugView::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("toggle", toggle);
  r.Field("list", list);
  r.Field("rowTemplate", rowTemplate);
  r.Field("rows", rows);
  r.Field("isOpen", isOpen);
}

void ZDebugView::Awake() {
  engine::Transform* root = transform();
  if (engine::Transform* t = root->Find("Toggle")) toggle = t->gameObject()->GetComponent<engine::Button>();
  if (engine::Transform* t = root->Find("List")) list = t->gameObject();
  if (engine::Transform* t = root->Find("List/Row")) rowTemplate = t->gameObject();
  if (engine::Button* b = toggle.Get()) {
    // The listener captures a handle and tests it on each click, so it does not depend on the view
    // still existing.
    engine::Handle<ZDebugView> self(this);
    b->onClick.AddListener([self] {
      if (ZDebugView* v = self.Get()) v->SetOpen(!v->isOpen);
    });
  }
}

void ZDebugView::SetOpen(bool open) {
  isOpen = open;
  if (open) Rebuild();
  if (engine::GameObject* l = list.Get()) l->SetActive(open);
}

void ZDebugView::Rebuild() {
  for (auto& row : rows) {
    if (engine::GameObject* go = row.Get()) engine::Object::Destroy(go);
  }
  rows.clear();
  engine::GameObject* tmpl = rowTemplate.Get();
  engine::GameObject* parent = list.Get();
  if (!tmpl || !parent) return;
  engine::Handle<ZDebugView> self(this);
  for (size_t i = 0; i < ZDebug::MenuList.size(); ++i) {
    engine::GameObject* row = engine::Object::Instantiate(tmpl, parent->transform(), false);
    row->SetName("Row" + std::to_string(i));
    if (auto* rt = row->GetComponent<engine::RectTransform>()) {
      rt->SetAnchoredPosition(engine::Vector2(0, -50 - kRowStep * static_cast<float>(i)));
    }
    if (engine::Transform* t = row->transform()->Find("Text")) {
      if (auto* text = t->gameObject()->GetComponent<engine::Text>())
        text->SetText(ZDebug::Label(ZDebug::MenuList[i]));
    }
    if (auto* b = row->GetComponent<engine::Button>()) {
      b->onClick.AddListener([self, i] {
        if (ZDebugView* v = self.Get()) v->Press(i);
      });
    }
    // The copy is activated explicitly, which lets the template stay inactive in the prefab.
    row->SetActive(true);
    rows.emplace_back(row);
  }
}

void ZDebugView::Press(size_t index) {
  // Both bounds matter: the menu may have changed size since the rows were built, and rows stays
  // empty when the template or the list is missing.
  if (index >= ZDebug::MenuList.size() || index >= rows.size()) return;
  // Read before the entry runs, so the decision to close does not depend on what the entry does to
  // the menu.
  const bool action = ZDebug::MenuList[index].Type == ZDebug::DebugMenuType::Button;
  const std::string label = ZDebug::Press(ZDebug::MenuList[index]);
  if (engine::GameObject* row = rows[index].Get()) {
    if (engine::Transform* t = row->transform()->Find("Text")) {
      if (auto* text = t->gameObject()->GetComponent<engine::Text>()) text->SetText(label);
    }
  }
  // An action (an ad, a debugger) wants the screen; a switch stays in view to show its value.
  if (action) SetOpen(false);
}

}  // namespace Zelk
