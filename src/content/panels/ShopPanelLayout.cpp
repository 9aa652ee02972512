/*
 * Builds the shop dialog as a template with two cards side by side, a free gift and a video
 * reward. A loop makes the parts the cards share; the buttons and result displays that differ are
 * added afterwards and handed to ShopPanel. Several of these share one place, so what the player
 * sees depends on which of them are active.
 */
#include "content/panels/MetaPanelKit.h"
#include "content/panels/MetaPanels.h"
#include "content/panels/PanelArt.h"
#include "engine/ui/UiArt.h"
#include "screens/ShopPanel.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace content::panels::palette;
using namespace content::panels::meta;

namespace content::panels {

std::unique_ptr<GameObject> BuildShopPanel() {
  const Vector2 centre(0.5f, 0.5f);
  auto tmpl = GameObject::CreateTemplate("ShopPanel");
  GameObject* root = tmpl.get();
  GameObject* body = Dialog(root, Vector2(1300, 680), "1002");
  auto* shop = root->AddComponent<ShopPanel>();
  shop->close = CloseButton(body)->gameObject();
  for (int i = 0; i < 2; ++i) {
    // Cards 560 wide centred at -310 and 310 leave a gap of 60 between them.
    const float x = i == 0 ? -310.0f : 310.0f;
    GameObject* card = At(i == 0 ? "GiftCard" : "VideoCard", body, centre, Vector2(x, -20), Vector2(560, 500));
    Card(card, kGlassTop, kGlassBottom, 30, false, 3, Color(1, 1, 1, 0.18f));
    Picture(At("Icon", card, centre, Vector2(0, 120), Vector2(170, 170)), i == 0 ? Gift() : VideoIcon(),
            i == 0 ? Color::white() : kGold);
    Picture(At("Coin", card, centre, Vector2(-150, -10), Vector2(64, 64)), engine::UiArt::Coin(64));
    // Both amounts are fixed text with no panel field, so they do not follow a change of the
    // actual reward.
    Label(At("Amount", card, centre, Vector2(20, -10), Vector2(240, 70)), i == 0 ? "300" : "100 - 1000", type::kLarge,
          kGold, engine::TextAnchor::MiddleLeft, true);
    LocalLabel(At("Line", card, centre, Vector2(0, -80), Vector2(520, 50)), i == 0 ? "1037" : "1039", type::kSmall,
               kCream);
  }
  // The cards are looked up by the names given in the loop. Renaming one there without changing it
  // here leaves the lookup without its card.
  GameObject* gift = body->transform()->Find("GiftCard")->gameObject();
  GameObject* video = body->transform()->Find("VideoCard")->gameObject();
  shop->btn_Free = TextButton("btn_Free", gift, Vector2(0, -180), Vector2(320, 90), "1069", false, true)->gameObject();
  // Has the same place and size as btn_Free, so it can stand in for the button once the gift is
  // taken. It starts hidden.
  GameObject* received = At("obj_Received", gift, centre, Vector2(0, -180), Vector2(320, 90));
  Card(received, Color(0.3f, 0.34f, 0.31f, 1), Color(0.2f, 0.23f, 0.21f, 1), 45);
  LocalLabel(Stretched("Text", received), "1038", type::kBody, kMuted, engine::TextAnchor::MiddleCenter, true);
  shop->obj_Received = received;
  received->SetActive(false);
  engine::Button* ad = TextButton("btn_AdFree", video, Vector2(0, -180), Vector2(320, 90), "1046", false, true);
  shop->btn_AdFree = ad->gameObject();
  // Lies over the lower part of the video icon, with empty text, and stays hidden until there is a
  // win to show.
  GameObject* won = At("obj_MoneyTween", video, centre, Vector2(0, 40), Vector2(300, 80));
  Shade(Label(Stretched("Text", won), "", type::kTitle, kGold, engine::TextAnchor::MiddleCenter, true)->gameObject());
  shop->obj_MoneyTween = won;
  won->SetActive(false);
  // text_Yes and text_No occupy the same strip below the cards and are both built active, so they
  // are readable only when one of them is hidden.
  shop->text_Yes = LocalLabel(At("text_Yes", body, centre, Vector2(0, -305), Vector2(900, 40)), "1101", type::kSmall,
                              kNight)->gameObject();
  shop->text_No = LocalLabel(At("text_No", body, centre, Vector2(0, -305), Vector2(900, 40)), "1105", type::kSmall,
                             kDanger)->gameObject();
  return tmpl;
}

}  // namespace content::panels
