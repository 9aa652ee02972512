/*
 * Builds the template of the ranking dialog: a scrolling list and, over it, the player's own card.
 * RankRow makes both kinds of row, so a list row and the player's card share one arrangement and
 * the same RankItem fields. The texts and flag set here are starting values. The builder hands the
 * list, its content and the player's card to the RankPanel component on the root.
 */
#include "content/panels/MetaPanelKit.h"
#include "content/panels/MetaPanels.h"
#include "content/panels/PanelArt.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiArt.h"
#include "screens/RankPanel.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace content::panels::palette;
using namespace content::panels::meta;

namespace content::panels {

namespace {

const Vector2 kCentre(0.5f, 0.5f);

// A ranking row: place, flag, name and stars. `mine` is the player's brighter card with its badge.
RankItem* RankRow(GameObject* go, bool mine) {
  if (mine) {
    Card(go, kGold, kGoldDark, 26, false, 4, kCream);
  } else {
    Card(go, kGlassTop, kGlassBottom, 22, false, 2, Color(1, 1, 1, 0.14f));
  }
  // Dark text on the gold card, cream on the dark glass one.
  const Color ink = mine ? kInk : kCream;
  auto* row = go->AddComponent<RankItem>();
  // The left-hand parts are placed by their centres from the left edge: place 10 to 210, flag 231
  // to 309, name 320 to 800. The star and its count are measured from the right edge instead.
  row->text_Rank = Label(At("text_Rank", go, Vector2(0, 0.5f), Vector2(110, 0), Vector2(200, 60)), "NO.0",
                         type::kBody, mine ? kInk : kGold, engine::TextAnchor::MiddleLeft, true);
  GameObject* frame = At("Flag", go, Vector2(0, 0.5f), Vector2(270, 0), Vector2(78, 54));
  Card(frame, Color(1, 1, 1, 0.9f), Color(0.8f, 0.8f, 0.8f, 0.9f), 8);
  // The picture keeps its shape, so a 3:2 flag fills 69×46 of this 70×46 space.
  row->image_Country = Picture(At("image_Country", frame, kCentre, Vector2(0, 0), Vector2(70, 46)), Flag(0));
  row->text_Name = Label(At("text_Name", go, Vector2(0, 0.5f), Vector2(560, 0), Vector2(480, 60)), "", type::kBody,
                         ink, engine::TextAnchor::MiddleLeft, mine);
  Picture(At("Star", go, Vector2(1, 0.5f), Vector2(-250, 0), Vector2(50, 50)), engine::UiArt::Star(64),
          mine ? kInk : kGold);
  row->text_Star = Label(At("text_Star", go, Vector2(1, 0.5f), Vector2(-120, 0), Vector2(200, 60)), "0",
                         type::kBody, ink, engine::TextAnchor::MiddleLeft, true);
  if (mine) {
    // Only the player's card gets image_Rank and text_Up; for a list row this function leaves both
    // unassigned.
    GameObject* badge = At("image_Rank", go, Vector2(1, 1), Vector2(-40, -6), Vector2(150, 56));
    row->image_Rank = Card(badge, kNight, Color(0.2f, 0.7f, 0.35f, 1), 28, false, 3, kCream);
    row->text_Up = Label(At("text_Up", go, Vector2(1, 1), Vector2(-40, -6), Vector2(150, 56)), "+0", type::kBody,
                         kInk, engine::TextAnchor::MiddleCenter, true);
    badge->SetActive(false);
    // The text is a sibling of the badge, not its child, so hiding the badge does not hide it;
    // both must be switched together.
    row->text_Up.Get()->gameObject()->SetActive(false);
  }
  return row;
}

}  // namespace

std::unique_ptr<GameObject> BuildRankPanel() {
  auto tmpl = GameObject::CreateTemplate("RankPanel");
  GameObject* root = tmpl.get();
  GameObject* body = Dialog(root, Vector2(1300, 940), "1061");
  root->AddComponent<engine::CanvasGroup>();
  auto* panel = root->AddComponent<RankPanel>();
  panel->AutoPop = true;
  panel->close = CloseButton(body)->gameObject();
  // Covers y from -430 to 350 in a body reaching from -470 to 470, which leaves 120 units at the
  // top for the title and 40 below.
  GameObject* view = At("rankListView", body, kCentre, Vector2(0, -40), Vector2(1220, 780));
  engine::LoopListView* list = VerticalList(view, 10);
  panel->rankListView = list;
  panel->RankContent = list->content;
  // Takes its name from RankPanel's constant, so the layout and the screen agree on it.
  GameObject* row = At(RankPanel::kRowTemplate, list->content.Get()->gameObject(), kCentre, Vector2(0, 0),
                       Vector2(1180, 70));
  RankRow(row, false);
  list->AddItemTemplate(row);
  // The row is only the pattern for list items, so it is hidden once it has been registered.
  row->SetActive(false);
  // The player's card over the list; its y follows the place (400 from place 5 on).
  GameObject* mine = Rect("MyRank", body, Vector2(0.5f, 0), Vector2(0.5f, 0), Vector2(20, 400), Vector2(1180, 90));
  // The card is a child of the body, not of the list content, so it does not scroll with the rows.
  // Its y counts from the body's bottom edge, where the list covers 40 to 820.
  panel->MyRank = RankRow(mine, true);
  return tmpl;
}

}  // namespace content::panels
