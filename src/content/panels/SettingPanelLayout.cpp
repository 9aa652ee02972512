/*
 * Builds the settings dialog as a template: three labelled sliders, a language dropdown and a
 * restore button, one below the other. The controls are made first and then handed to the
 * SettingPanel on the root, which is the only link between layout and behaviour here. The dropdown
 * is put together from its parts, a caption, an arrow and a hidden list with one pattern item,
 * before its component is added and pointed at them.
 */
#include "content/panels/MetaPanelKit.h"
#include "content/panels/MetaPanels.h"
#include "content/panels/PanelArt.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiArt.h"
#include "screens/SettingPanel.h"
#include "ui/UIBase.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace content::panels::palette;
using namespace content::panels::meta;

namespace content::panels {

std::unique_ptr<GameObject> BuildSettingPanel() {
  const Vector2 centre(0.5f, 0.5f);
  auto tmpl = GameObject::CreateTemplate("SettingPanel");
  GameObject* root = tmpl.get();
  GameObject* body = Dialog(root, Vector2(1100, 700), "1006");
  root->AddComponent<UIBase>();
  auto* settings = root->AddComponent<SettingPanel>();
  // The order matters: each text id labels the slider with the same index, and those are assigned
  // below as music, effect and sensitivity.
  const char* ids[3] = {"1082", "1083", "1084"};
  engine::Slider* sliders[3] = {};
  for (int i = 0; i < 3; ++i) {
    // Rows step down by 115, giving y = 190, 75 and -40. The language row at -155 continues the
    // same spacing.
    const float y = 190.0f - i * 115.0f;
    LocalLabel(At(std::string("Label") + ids[i], body, centre, Vector2(-300, y), Vector2(360, 60)), ids[i],
               type::kBody, kCream, engine::TextAnchor::MiddleLeft, true);
    sliders[i] = Bar(std::string("Slider") + ids[i], body, Vector2(190, y), Vector2(540, 28), kGold, true);
  }
  settings->musicSlider = sliders[0];
  settings->effectSlider = sliders[1];
  settings->sensitivitySlider = sliders[2];

  LocalLabel(At("Label1085", body, centre, Vector2(-300, -155), Vector2(360, 60)), "1085", type::kBody, kCream,
             engine::TextAnchor::MiddleLeft, true);
  GameObject* drop = At("dropdown_Language", body, centre, Vector2(190, -155), Vector2(540, 80));
  auto* dropImage = Card(drop, Color(0.32f, 0.38f, 0.34f, 1), Color(0.18f, 0.22f, 0.2f, 1), 24, true, 3,
                         Color(1, 1, 1, 0.3f));
  // The rectangle is 100 narrower than the control and shifted 30 to the left, which leaves 20
  // free on the left and 80 on the right, where the arrow sits.
  GameObject* caption = Rect("Label", drop, Vector2(0, 0), Vector2(1, 1), Vector2(-30, 0), Vector2(-100, 0));
  engine::Text* captionText = Label(caption, "", type::kBody, kCream, engine::TextAnchor::MiddleLeft, true);
  Picture(At("Arrow", drop, Vector2(1, 0.5f), Vector2(-40, 0), Vector2(36, 36)),
          engine::UiArt::Arrow(48, engine::UiArt::Direction::Down), kCream);
  // The list opens upwards: the page's lower edge is close.
  GameObject* listTmpl = Rect("Template", drop, Vector2(0, 1), Vector2(1, 1), Vector2(0, 0), Vector2(0, 8 * 64),
                              Vector2(0.5f, 0));
  Card(listTmpl, Color(0.1f, 0.2f, 0.14f, 0.98f), Color(0.05f, 0.12f, 0.08f, 0.98f), 20, true, 2,
       Color(1, 1, 1, 0.2f));
  // Hangs from the list's top edge at full width. Its height of 64 is the factor in the list's
  // height, 8 * 64 = 512, which holds the eight languages exactly; a ninth needs a taller list.
  GameObject* item = Rect("Item", listTmpl, Vector2(0, 1), Vector2(1, 1), Vector2(0, 0), Vector2(0, 64),
                          Vector2(0.5f, 1));
  item->AddComponent<engine::Image>()->color = Color(1, 1, 1, 0.02f);
  item->AddComponent<engine::Toggle>();
  engine::Text* itemText = Label(Rect("Item Label", item, Vector2(0, 0), Vector2(1, 1), Vector2(10, 0),
                                      Vector2(-40, 0)),
                                 "", type::kBody, kCream, engine::TextAnchor::MiddleLeft);
  // The list serves as a pattern and starts hidden, so the closed dropdown shows just its caption
  // and arrow.
  listTmpl->SetActive(false);
  auto* dropdown = drop->AddComponent<engine::Dropdown>();
  dropdown->SetTargetGraphic(dropImage);
  // The cast gives null if the list's transform is not a RectTransform, so the list must stay a UI
  // object.
  dropdown->templateRect = dynamic_cast<engine::RectTransform*>(listTmpl->transform());
  dropdown->captionText = captionText;
  dropdown->itemText = itemText;
  // Each language in its own script, in the order of the profile's language numbers.
  dropdown->AddOptions(std::vector<std::string>{"العربية", "中文", "English", "Deutsch", "日本語", "한국어",
                                                "Português", "Русский"});
  settings->dropdown_Language = dropdown;
  settings->btn_Restore =
      TextButton("btn_Restore", body, Vector2(0, -270), Vector2(520, 70), "1086", false, false)->gameObject();
  return tmpl;
}

}  // namespace content::panels
