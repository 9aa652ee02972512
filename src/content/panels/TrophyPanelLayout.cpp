/*
 * Builds the templates of two trophy dialogs in code: a scrolling list of trophy cards, and a
 * smaller dialog with a choice of two buttons. Each builder makes a template, adds the dialog
 * frame and the screen component, then stores the widgets in that component's public fields, which
 * is how the screen code reaches them. The list has a single pattern row of three cards from
 * TrophyCard. If the trophy display already exists, its holders and camera textures are handed to
 * the panel too.
 */
#include "content/panels/MetaPanelKit.h"
#include "content/panels/MetaPanels.h"
#include "content/panels/PanelArt.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"
#include "engine/ui/LoopListView.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiArt.h"
#include "screens/RefreshTrophyPanel.h"
#include "screens/TrophyListItem.h"
#include "screens/TrophyPanel.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace content::panels::palette;
using namespace content::panels::meta;

namespace content::panels {

namespace {

const Vector2 kCentre(0.5f, 0.5f);

// Builds one card and returns its component with the widget fields filled in. The card has two
// faces stretched over the same area, Found and NotFound, meant to be shown one at a time.
// Position 0, 1 or 2 puts the card at x = -440, 0 or 440; at 410 wide, the cards have gaps of 30
// between them.
TrophyItem* TrophyCard(GameObject* row, int position) {
  GameObject* card = At("item" + std::to_string(position), row, kCentre, Vector2((position - 1) * 440.0f, 0),
                        Vector2(410, 250));
  Card(card, kGlassTop, kGlassBottom, 26, false, 3, Color(1, 1, 1, 0.18f));
  auto* item = card->AddComponent<TrophyItem>();
  GameObject* found = Stretched("Found", card);
  GameObject* picture = At("Picture", found, kCentre, Vector2(-95, 18), Vector2(180, 170));
  Card(picture, Color(0.02f, 0.05f, 0.04f, 0.9f), Color(0.1f, 0.18f, 0.12f, 0.9f), 20);
  // Made before the raw image, so this drawn cup lies beneath it as a stand-by picture.
  Picture(At("Cup", picture, kCentre, Vector2(0, 0), Vector2(140, 140)), TrophyCup());
  auto* raw = Stretched("rawImage_Trophy", picture)->AddComponent<engine::RawImage>();
  raw->raycastTarget = false;
  item->rawImage_Trophy = raw;
  Picture(At("Coin", found, kCentre, Vector2(40, 70), Vector2(48, 48)), engine::UiArt::Coin(48));
  item->text_AddMoney = Label(At("text_AddMoney", found, kCentre, Vector2(125, 70), Vector2(120, 50)), "+0",
                              type::kBody, kGold, engine::TextAnchor::MiddleLeft, true);
  GameObject* progressBg = At("ProgressBg", found, kCentre, Vector2(105, 20), Vector2(170, 22));
  Card(progressBg, Color(0, 0, 0, 0.5f), Color(0, 0, 0, 0.6f), 11);
  auto* fill = Stretched("image_Progress", progressBg)->AddComponent<engine::Image>();
  fill->SetSprite(engine::UiArt::RoundedRect(64, 22, 11, kNight));
  // The fill amount only affects an image of the Filled type. The bar starts full, at 1, until a
  // real value is set.
  fill->type = engine::Image::Type::Filled;
  fill->raycastTarget = false;
  fill->SetFillAmount(1);
  item->image_Progress = fill;
  item->text_Progress = Label(At("text_Progress", found, kCentre, Vector2(105, -14), Vector2(170, 36)), "",
                              type::kSmall, kCream);
  engine::Button* collect = TextButton("button_AddMoney", found, Vector2(105, -62), Vector2(180, 64), "1022", false, true);
  item->button_AddMoney = collect;
  // The other face puts the same cup at the same place, tinted to a dark silhouette with a lock
  // over it. It starts hidden, so a new card shows Found.
  GameObject* notFound = Stretched("NotFound", card);
  Picture(At("Cup", notFound, kCentre, Vector2(-95, 18), Vector2(130, 130)), TrophyCup(), Color(0, 0, 0, 0.55f));
  Picture(At("Lock", notFound, kCentre, Vector2(-95, 18), Vector2(60, 60)), engine::UiArt::Lock(64, kMuted));
  LocalLabel(At("Text", notFound, kCentre, Vector2(100, 30), Vector2(200, 80)), "1052", type::kSmall, kMuted);
  notFound->SetActive(false);
  item->Found = found;
  item->NotFound = notFound;
  // Parented to the card and not to either face, so the level stays visible whichever face is on.
  GameObject* level = At("Level", card, kCentre, Vector2(0, -102), Vector2(380, 40));
  LocalLabel(At("Label", level, kCentre, Vector2(-55, 0), Vector2(280, 40)), "1053", type::kSmall - 4, kMuted,
             engine::TextAnchor::MiddleRight);
  item->text_TrophyLevel = Label(At("text_TrophyLevel", level, kCentre, Vector2(140, 0), Vector2(90, 40)), "0",
                                 type::kSmall, kGold, engine::TextAnchor::MiddleLeft, true);
  return item;
}

}  // namespace

std::unique_ptr<GameObject> BuildTrophyPanel() {
  auto tmpl = GameObject::CreateTemplate("TrophyPanel");
  GameObject* root = tmpl.get();
  GameObject* body = Dialog(root, Vector2(1440, 700), "1051");
  auto* panel = root->AddComponent<TrophyPanel>();
  LocalLabel(At("Line", body, kCentre, Vector2(0, 255), Vector2(1200, 44)), "1054", type::kSmall, kCream);
  GameObject* view = At("listView2", body, kCentre, Vector2(0, -35), Vector2(1380, 540));
  engine::LoopListView* list = VerticalList(view, 20);
  panel->listView2 = list;
  // The row's name comes from TrophyPanel itself, so the template registered here and the name
  // known to the screen code cannot drift apart.
  GameObject* row = At(TrophyPanel::kRowTemplate, list->content.Get()->gameObject(), kCentre, Vector2(0, 0),
                       Vector2(1340, 260));
  auto* rowItem = row->AddComponent<TrophyListItem>();
  // Cards are added left to right, so the index in mItemList is the card's column.
  for (int p = 0; p < 3; ++p) rowItem->mItemList.emplace_back(TrophyCard(row, p));
  // The display models and their pictures, when the display exists (the hub makes it first).
  if (GameObject* display = GameObject::Find(kTrophyDisplayName)) {
    // Both lists are filled in child order. They match index for index only while each holder has
    // a camera, which BuildTrophyDisplay provides; a holder without one would shift the later
    // textures.
    for (int i = 0; i < display->transform()->childCount(); ++i) {
      GameObject* holder = display->transform()->GetChild(i)->gameObject();
      panel->list_DisplayTrophy.emplace_back(holder);
      if (auto* cam = holder->GetComponentInChildren<engine::Camera>(true)) panel->list_RenderTrophy.emplace_back(cam->targetTexture());
    }
    for (const auto& card : rowItem->mItemList) card.Get()->DisplayContent = display;
  }
  // Registered once its cards are complete, then hidden so that the pattern does not appear as an
  // entry of its own.
  list->AddItemTemplate(row);
  row->SetActive(false);
  return tmpl;
}

std::unique_ptr<GameObject> BuildRefreshTrophyPanel() {
  auto tmpl = GameObject::CreateTemplate("RefreshTrophyPanel");
  GameObject* root = tmpl.get();
  GameObject* body = Dialog(root, Vector2(900, 560), "1055");
  auto* panel = root->AddComponent<RefreshTrophyPanel>();
  Picture(At("Cup", body, kCentre, Vector2(0, 90), Vector2(150, 150)), TrophyCup());
  LocalLabel(At("Line", body, kCentre, Vector2(0, -30), Vector2(820, 90)), "1056", type::kBody, kCream);
  // The two buttons differ in width but balance around the centre: this one spans -10 to 330 and
  // btn_No spans -330 to -70.
  engine::Button* ad = TextButton("btn_AD", body, Vector2(160, -180), Vector2(340, 90), "1046", false, true);
  Picture(At("Video", ad->gameObject(), Vector2(0, 0.5f), Vector2(44, 0), Vector2(48, 48)), VideoIcon(), kInk);
  panel->btn_AD = ad->gameObject();
  panel->btn_No = TextButton("btn_No", body, Vector2(-200, -180), Vector2(260, 90), "1100", false, false)->gameObject();
  return tmpl;
}

}  // namespace content::panels
