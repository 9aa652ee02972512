/*
 * Builds the template of the dialog where the player types a name, picks a country flag and
 * confirms. The builder makes the widgets from top to bottom and stores the ones the screen works
 * with in the fields of the PlayerInfoPanel component on the root. That component is therefore
 * added before the widgets it points to. The caller owns the returned template, and the stored
 * pointers refer to objects inside it.
 */
#include "content/panels/MetaPanelKit.h"
#include "content/panels/MetaPanels.h"
#include "content/panels/PanelArt.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiArt.h"
#include "screens/PlayerInfoPanel.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace content::panels::palette;
using namespace content::panels::meta;

namespace content::panels {

std::unique_ptr<GameObject> BuildPlayerInfoPanel() {
  const Vector2 centre(0.5f, 0.5f);
  auto tmpl = GameObject::CreateTemplate("PlayerInfoPanel");
  GameObject* root = tmpl.get();
  // No title id is passed, because this panel makes its own heading card below and keeps its label
  // in headtex.
  GameObject* body = Dialog(root, Vector2(1400, 900), "");
  root->AddComponent<engine::CanvasGroup>();
  auto* panel = root->AddComponent<PlayerInfoPanel>();
  // Anchored to the body's top edge with a centred pivot, so half of the 100 units of height
  // stands above the body.
  GameObject* title = At("Title", body, Vector2(0.5f, 1), Vector2(0, 0), Vector2(760, 100));
  Card(title, kGold, kGoldDark, 40, false, 3, kCream);
  panel->headtex = LocalLabel(At("headtex", title, centre, Vector2(0, 0), Vector2(720, 90)), "1091", type::kLarge,
                              kInk, engine::TextAnchor::MiddleCenter, true);
  panel->headtex.Get()->resizeTextForBestFit = true;
  // Lowers the limit that LocalLabel set, 46 / 2 = 23, to 20; the lines around it repeat values
  // already in place.
  panel->headtex.Get()->resizeTextMinSize = 20;
  panel->headtex.Get()->resizeTextMaxSize = type::kLarge;

  LocalLabel(At("NameLabel", body, centre, Vector2(-500, 300), Vector2(260, 60)), "1092", type::kBody, kCream,
             engine::TextAnchor::MiddleLeft, true);
  // Spans x from -330 to 570, which leaves 40 units after the name label ending at -370.
  GameObject* field = At("nameInputField", body, centre, Vector2(120, 300), Vector2(900, 84));
  Card(field, Color(0.02f, 0.05f, 0.04f, 0.9f), Color(0.08f, 0.14f, 0.1f, 0.9f), 22, true, 3, Color(1, 1, 1, 0.3f));
  // The anchors stretch, so the negative size is an inset: 900×84 becomes 860×74, 20 units in at
  // each side and 5 at top and bottom.
  GameObject* textArea = Rect("Text Area", field, Vector2(0, 0), Vector2(1, 1), Vector2(0, 0), Vector2(-40, -10));
  engine::Text* placeholder = LocalLabel(Stretched("Placeholder", textArea), "1093", type::kBody, kMuted,
                                         engine::TextAnchor::MiddleLeft);
  engine::Text* text = Label(Stretched("Text", textArea), "", type::kBody, kCream, engine::TextAnchor::MiddleLeft,
                             true);
  auto* input = field->AddComponent<engine::InputField>();
  input->textComponent = text;
  input->placeholder = placeholder;
  input->characterLimit = 24;
  panel->nameInputField = input;

  LocalLabel(At("CountryLabel", body, centre, Vector2(0, 200), Vector2(900, 50)), "1096", type::kBody, kCream);
  GameObject* flags = At("countryContent", body, centre, Vector2(0, -60), Vector2(1300, 440));
  auto* grid = flags->AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = Vector2(120, 82);
  grid->spacing = Vector2(12, 12);
  grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 10;
  grid->childAlignment = engine::TextAnchor::UpperCenter;
  panel->countryContent = flags->transform();
  // The one cell made here, left inactive so that it does not show as a country by itself. Its
  // card takes the clicks, since the flag picture on it is no raycast target.
  GameObject* flagButton = At("btn_item_Country", flags, centre, Vector2(0, 0), Vector2(120, 82));
  auto* frame = Card(flagButton, Color(1, 1, 1, 0.9f), Color(0.8f, 0.8f, 0.8f, 0.9f), 10, true);
  flagButton->AddComponent<engine::Button>()->SetTargetGraphic(frame);
  Picture(At("Flag", flagButton, centre, Vector2(0, 0), Vector2(108, 72)), Flag(0));
  flagButton->SetActive(false);
  // Larger than a 120×82 cell by 5 units on each side, with a clear fill so the flag shows through
  // the gold border. It hangs on the body because the grid would lay it out as another cell.
  GameObject* marker = At("tr_Selected", body, centre, Vector2(0, 0), Vector2(130, 92));
  Card(marker, Color(0, 0, 0, 0), Color(0, 0, 0, 0), 14, false, 6, kGold);
  GameObject* check = At("Check", marker, Vector2(1, 1), Vector2(-6, -6), Vector2(40, 40));
  Picture(check, engine::UiArt::Circle(48, kGold, 2, kInk));
  Picture(At("Mark", check, centre, Vector2(0, 0), Vector2(26, 26)), engine::UiArt::CheckMark(32, 6, kInk));
  panel->tr_Selected = marker->transform();
  panel->btn_OK = TextButton("btn_OK", body, Vector2(0, -370), Vector2(340, 90), "1095", false, true)->gameObject();
  return tmpl;
}

}  // namespace content::panels
