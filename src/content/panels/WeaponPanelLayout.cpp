/*
 * Builds the weapon dialogs in code: the weapon grid, and three offer dialogs that show one weapon
 * each. The grid template contains a single pattern item, stored in MainItem and left inactive,
 * and the panel collects the camera textures of the weapon display if that display already exists.
 * The offers share BuildOffer, which differs only in the screen component and the text ids. In
 * both kinds, widgets are made first and then stored in the component's public fields, and
 * PreviewWindow supplies the picture frame.
 */
#include "content/panels/MetaPanelKit.h"
#include "content/panels/MetaPanels.h"
#include "content/panels/PanelArt.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiArt.h"
#include "screens/RookiePanel.h"
#include "screens/SuperWeaponPanel.h"
#include "screens/TryWeaponPanel.h"
#include "screens/WeaponPanel.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace content::panels::palette;
using namespace content::panels::meta;

namespace content::panels {

namespace {

const Vector2 kCentre(0.5f, 0.5f);

// The dark window a weapon's display camera image is shown in.
engine::RawImage* PreviewWindow(GameObject* parent, Vector2 position, Vector2 size) {
  GameObject* frame = At("Preview", parent, kCentre, position, size);
  Card(frame, Color(0.02f, 0.05f, 0.04f, 0.9f), Color(0.08f, 0.16f, 0.11f, 0.9f), 18, false, 2,
       Color(1, 1, 1, 0.15f));
  // A faint rifle shape behind the raw image, sized from the frame: a 270 by 76 window gets one of
  // 216 by 45.6.
  Picture(At("Silhouette", frame, kCentre, Vector2(0, 0), Vector2(size.x * 0.8f, size.y * 0.6f)), Rifle(),
          Color(1, 1, 1, 0.10f));
  // Made after the silhouette so that it draws over it. No texture is set here; the caller only
  // stores the returned image in a field.
  auto* raw = Stretched("ShowImg", frame)->AddComponent<engine::RawImage>();
  raw->raycastTarget = false;
  return raw;
}

// Puts a caption 22 units above a thin slider. The label is returned, while the slider comes back
// through bar, which must not be null. The label id is part of both object names, so lines with
// different ids under one parent keep distinct names.
GameObject* StatLine(GameObject* parent, const char* labelId, float y, engine::Slider** bar, const Color& fill,
                     float width) {
  GameObject* label = At(std::string("Label") + labelId, parent, kCentre, Vector2(0, y + 22), Vector2(width, 34));
  LocalLabel(label, labelId, type::kSmall - 4, kMuted, engine::TextAnchor::MiddleLeft, true);
  *bar = Bar(std::string("Bar") + labelId, parent, Vector2(0, y), Vector2(width, 16), fill, false);
  return label;
}

}  // namespace

std::unique_ptr<GameObject> BuildWeaponPanel() {
  auto tmpl = GameObject::CreateTemplate("WeaponPanel");
  GameObject* root = tmpl.get();
  GameObject* body = Dialog(root, Vector2(1680, 760), "1007");
  auto* panel = root->AddComponent<WeaponPanel>();
  panel->close = CloseButton(body)->gameObject();
  panel->back = TextButton("back", body, Vector2(0, -335), Vector2(280, 66), "1050", false, false)->gameObject();

  GameObject* grid = At("Rows", body, kCentre, Vector2(0, 5), Vector2(1600, 620));
  auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
  // Five cells of 300 with four gaps of 20 take 1580 of the 1600 width, and two rows take exactly
  // the 620 height. An eleventh item would start a third row and overflow the area.
  layout->cellSize = Vector2(300, 300);
  layout->spacing = Vector2(20, 20);
  layout->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  layout->constraintCount = 5;
  layout->childAlignment = engine::TextAnchor::MiddleCenter;

  GameObject* row = At("item_Weapon", grid, kCentre, Vector2(0, 0), Vector2(300, 300));
  Card(row, kGlassTop, kGlassBottom, 26, false, 3, Color(1, 1, 1, 0.18f));
  auto* item = row->AddComponent<WeaponItem>();
  // Item and panel refer to each other: the item through this field, the panel through MainItem
  // below.
  item->panel = panel;
  item->GUN_Name = Label(At("GUN_Name", row, kCentre, Vector2(0, 122), Vector2(270, 44)), "", type::kBody, kCream,
                         engine::TextAnchor::MiddleCenter, true);
  item->ShowImg = PreviewWindow(row, Vector2(0, 58), Vector2(270, 76));
  // One variable serves both StatLine calls. Each call overwrites it, so the slider must be copied
  // into its field before the next call.
  engine::Slider* bar = nullptr;
  StatLine(row, "1031", -24, &bar, kGold, 250);
  item->BulletNumber = bar;
  StatLine(row, "1032", -68, &bar, kDanger, 250);
  item->BulletPower = bar;
  // A plate behind the button shows through when the button's own image is off (in use).
  GameObject* plate = At("Plate", row, kCentre, Vector2(0, -118), Vector2(250, 54));
  Card(plate, Color(0.55f, 0.6f, 0.56f, 1), Color(0.42f, 0.47f, 0.44f, 1), 27);
  engine::Text* buyText = nullptr;
  // Same position and size as the plate, so the button covers it completely while its image is on.
  // The last argument returns the caption, which goes into BUY_Button, whereas BUY holds the
  // button itself.
  engine::Button* buy = TextButton("BUY", row, Vector2(0, -118), Vector2(250, 54), "", true, true, &buyText);
  item->BUY = buy;
  item->BUY_Button = buyText;
  item->BuyButtonImage = buy->gameObject()->GetComponent<engine::Image>();
  // Anchored to the item's top right corner and moved 26 units inward on both axes.
  GameObject* usingMark = At("Using", row, Vector2(1, 1), Vector2(-26, -26), Vector2(56, 56));
  Picture(usingMark, engine::UiArt::Circle(64, kNight, 3, kCream));
  Picture(At("Check", usingMark, kCentre, Vector2(0, 0), Vector2(34, 34)), engine::UiArt::CheckMark(48, 8, kInk));
  item->Using = usingMark;
  panel->MainItem = item;
  // The display's pictures, when it exists (the hub makes it before this template).
  if (GameObject* display = GameObject::Find(kWeaponDisplayName)) {
    panel->WeaponContent = display;
    // Textures are added in child order and a child without one is skipped, so an index here
    // equals the child number only while each child has a camera with a texture, as
    // BuildWeaponDisplay arranges. The search includes inactive objects because the holders are
    // switched off.
    for (int i = 0; i < display->transform()->childCount(); ++i) {
      if (auto* cam = display->transform()->GetChild(i)->gameObject()->GetComponentInChildren<engine::Camera>(true)) {
        if (cam->targetTexture()) panel->list_RenderWeapon.emplace_back(cam->targetTexture());
      }
    }
  }
  row->SetActive(false);
  return tmpl;
}

namespace {

// Offer must have the fields rawImage_Weapon, text_Bullet, text_Power, btn_AdFree and btn_No; a
// type lacking one fails to compile. The kind string becomes the template's name.
template <class Offer>
std::unique_ptr<GameObject> BuildOffer(const char* kind, const char* titleId, const char* lineId) {
  auto tmpl = GameObject::CreateTemplate(kind);
  GameObject* root = tmpl.get();
  GameObject* body = Dialog(root, Vector2(1000, 700), titleId);
  auto* offer = root->AddComponent<Offer>();
  offer->rawImage_Weapon = PreviewWindow(body, Vector2(0, 110), Vector2(760, 260));
  LocalLabel(At("Line", body, kCentre, Vector2(0, -60), Vector2(900, 50)), lineId, type::kBody, kCream);
  // The first pass makes the magazine box on the left, the second the power box on the right. They
  // use the same caption ids, 1031 and 1032, as the two bars of the weapon grid.
  for (int i = 0; i < 2; ++i) {
    const float x = i == 0 ? -180.0f : 180.0f;
    GameObject* stat = At(i == 0 ? "Magazine" : "Power", body, kCentre, Vector2(x, -140), Vector2(300, 70));
    Card(stat, kGlassTop, kGlassBottom, 20);
    LocalLabel(At("Label", stat, kCentre, Vector2(-50, 0), Vector2(180, 60)), i == 0 ? "1031" : "1032",
               type::kSmall, kMuted, engine::TextAnchor::MiddleLeft, true);
    // The conditional below selects the field itself and assigns to it, so text_Bullet and
    // text_Power have to be of the same type.
    engine::Text* value = Label(At("Value", stat, kCentre, Vector2(90, 0), Vector2(100, 60)), "0", type::kLarge,
                                kGold, engine::TextAnchor::MiddleRight, true);
    (i == 0 ? offer->text_Bullet : offer->text_Power) = value;
  }
  engine::Button* ad = TextButton("btn_AdFree", body, Vector2(170, -265), Vector2(360, 90), "1046", false, true);
  Picture(At("Video", ad->gameObject(), Vector2(0, 0.5f), Vector2(44, 0), Vector2(48, 48)), VideoIcon(), kInk);
  offer->btn_AdFree = ad->gameObject();
  offer->btn_No = TextButton("btn_No", body, Vector2(-210, -265), Vector2(280, 90), "1027", false, false)->gameObject();
  return tmpl;
}

}  // namespace

std::unique_ptr<GameObject> BuildTryWeaponPanel() { return BuildOffer<TryWeaponPanel>("TryWeaponPanel", "1040", "1041"); }
std::unique_ptr<GameObject> BuildSuperWeaponPanel() {
  return BuildOffer<SuperWeaponPanel>("SuperWeaponPanel", "1042", "1043");
}
std::unique_ptr<GameObject> BuildRookiePanel() { return BuildOffer<RookiePanel>("RookiePanel", "1044", "1045"); }

}  // namespace content::panels
