/*
 * Builds the rating dialog as a template whose one body holds two full-size layers, a question
 * with five stars and a reward with its collect button. The builder hands both layers and the
 * three buttons to the RatePanel on the root, and returns the template to its caller, who then
 * owns it.
 */
#include "content/panels/MetaPanelKit.h"
#include "content/panels/MetaPanels.h"
#include "content/panels/PanelArt.h"
#include "engine/ui/UiArt.h"
#include "screens/RatePanel.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace content::panels::palette;
using namespace content::panels::meta;

namespace content::panels {

std::unique_ptr<GameObject> BuildRatePanel() {
  const Vector2 centre(0.5f, 0.5f);
  auto tmpl = GameObject::CreateTemplate("RatePanel");
  GameObject* root = tmpl.get();
  GameObject* body = Dialog(root, Vector2(960, 600), "");
  auto* panel = root->AddComponent<RatePanel>();
  GameObject* ask = Stretched("RateObj", body);
  // Subtracting 2 centres the row: the stars sit at x = -220, -110, 0, 110 and 220.
  for (int i = 0; i < 5; ++i) {
    Picture(At("Star" + std::to_string(i), ask, centre, Vector2((i - 2) * 110.0f, 160), Vector2(96, 96)),
            engine::UiArt::Star(96), kGold);
  }
  LocalLabel(At("Question", ask, centre, Vector2(0, 40), Vector2(880, 70)), "1097", type::kLarge, kCream,
             engine::TextAnchor::MiddleCenter, true);
  LocalLabel(At("Line", ask, centre, Vector2(0, -40), Vector2(880, 60)), "1098", type::kBody, kGold);
  panel->btn_Yes = TextButton("btn_Yes", ask, Vector2(170, -190), Vector2(320, 90), "1099", false, true)->gameObject();
  panel->btn_No = TextButton("btn_No", ask, Vector2(-190, -190), Vector2(280, 90), "1100", false, false)->gameObject();
  panel->RateObj = ask;
  GameObject* reward = Stretched("RewardObj", body);
  LocalLabel(At("Thanks", reward, centre, Vector2(0, 150), Vector2(880, 70)), "1101", type::kLarge, kCream,
             engine::TextAnchor::MiddleCenter, true);
  Picture(At("Coin", reward, centre, Vector2(-120, 20), Vector2(110, 110)), engine::UiArt::Coin(110));
  // This amount is fixed text and no panel field receives it, unlike the buttons.
  Label(At("Amount", reward, centre, Vector2(60, 20), Vector2(260, 110)), "2000", type::kDisplay - 30, kGold,
        engine::TextAnchor::MiddleLeft, true);
  panel->btn_Get = TextButton("btn_Get", reward, Vector2(0, -190), Vector2(340, 90), "1022", false, true)->gameObject();
  panel->RewardObj = reward;
  // Both layers fill the same body and have buttons at y = -190, so the reward starts hidden to
  // let the question show alone.
  reward->SetActive(false);
  return tmpl;
}

}  // namespace content::panels
