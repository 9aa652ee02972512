// The results panels: level complete (stars, reward, money box) and mission failed.
#include <string>

#include "content/panels/MetaPanelKit.h"
#include "content/panels/MoneyBoxView.h"
#include "content/panels/PanelArt.h"
#include "content/panels/PanelKit.h"
#include "content/panels/RoadPanels.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiArt.h"
#include "screens/FailPanel.h"
#include "screens/SuccessPanel.h"
#include "screens/SuccessPanelAnimatorCollider.h"

using engine::Color;
using engine::GameObject;
using engine::UiArt;
using engine::Vector2;
using namespace content::panels::palette;

namespace content::panels {

namespace {

const Vector2 kCentre(0.5f, 0.5f);

// The money box: filling from "value" to "endvalue" on "enter"; a full box plays "addend", whose
// event pays the bonus.
engine::AnimatorController& MoneyBoxController() {
  return engine::AnimatorController::Shared("MoneyBox", [](engine::AnimatorController& c) {
    c.AddFloat("value", 0);
    c.AddFloat("endvalue", 0);
    c.AddTrigger("resetdata");
    c.AddTrigger("enter");
    c.AddTrigger("addend");
    c.AddState("idle", 1, true);
    c.AddState("enter", 1.2f, false);
    // A full box waits a moment for its button, then pays by itself.
    c.AddState("full", 1, true).AddEvent(0.9f, "onadd");
    c.AddState("addend", 0.6f, false);
    // The bonus empties the box at once: its trigger goes before the reset that comes with it.
    c.AddAnyStateTransition("addend").OnTrigger("addend").WithDuration(0);
    c.AddAnyStateTransition("idle").OnTrigger("resetdata").WithDuration(0);
    c.AddTransition("idle", "enter").OnTrigger("enter").WithDuration(0);
    // A box that reached the top waits for its bonus; the event pays it.
    c.AddTransition("enter", "full")
        .WithExitTime(1)
        .AddCondition(engine::AnimatorConditionMode::Greater, 0.999f, "endvalue");
    c.AddTransition("enter", "idle")
        .WithExitTime(1)
        .AddCondition(engine::AnimatorConditionMode::Less, 0.999f, "endvalue");
    c.AddTransition("addend", "idle").WithExitTime(1).WithDuration(0);
  });
}

engine::ParticleSystem* StarBurst(GameObject* parent) {
  GameObject* go = GameObject::Create("burst", parent->transform());
  auto* ps = go->AddComponent<engine::ParticleSystem>();
  ps->playOnAwake = false;
  return ps;
}

}  // namespace

std::unique_ptr<GameObject> BuildSuccessPanel() {
  auto root = std::make_unique<GameObject>("SuccessPanel");
  // Two columns: the ad network's medium rectangle takes the middle while the panel is open.
  GameObject* body = meta::Dialog(root.get(), Vector2(1780, 720), "1021");
  auto* panel = root->AddComponent<SuccessPanel>();

  // Three stars over the title: empty frames, and the gold stars the animation shows one by one.
  GameObject* stars = At("Stars", body, Vector2(0.5f, 1), Vector2(-560, -150), Vector2(600, 200));
  for (int i = 0; i < 3; ++i) {
    const float x = (static_cast<float>(i) - 1) * 190;
    const float y = i == 1 ? 30 : 0;
    const float size = i == 1 ? 190 : 150;
    GameObject* slot = At("Slot" + std::to_string(i), stars, kCentre, Vector2(x, y), Vector2(size, size));
    Picture(slot, UiArt::Star(192, 5, 0.45f, Color(0, 0, 0, 0.45f)));
    GameObject* star = At("Star", slot, kCentre, Vector2(0, 0), Vector2(size, size));
    Picture(star, UiArt::Star(192, 5, 0.45f, kGold));
    panel->array_StarObj.emplace_back(star);
    panel->array_Star.emplace_back(StarBurst(slot));
  }

  // The level's reward.
  GameObject* reward = At("Reward", body, kCentre, Vector2(-560, 20), Vector2(520, 120));
  Card(reward, kGlassTop, kGlassBottom, 44, false, 3, Color(1, 1, 1, 0.18f));
  Picture(At("Coin", reward, Vector2(0, 0.5f), Vector2(80, 0), Vector2(90, 90)), UiArt::Coin(96));
  panel->text_Money = Label(At("text_Money", reward, kCentre, Vector2(40, 0), Vector2(400, 100)), "0",
                            type::kTitle, kGold, engine::TextAnchor::MiddleCenter, true);

  // The money box with its fill, the bonus it pays when full, and its button.
  GameObject* box = At("MoneyBox", body, kCentre, Vector2(-560, -190), Vector2(560, 170));
  Card(box, Color(0, 0, 0, 0.35f), Color(0, 0, 0, 0.45f), 40);
  Shade(LocalLabel(At("Title", box, Vector2(0, 1), Vector2(320, -34), Vector2(300, 50)), "1024", type::kSmall,
                   kCream, engine::TextAnchor::MiddleLeft, true)
            ->gameObject());
  GameObject* chest = At("Chest", box, Vector2(0, 0.5f), Vector2(80, 0), Vector2(120, 120));
  Picture(chest, Gift());
  GameObject* track = At("Track", box, kCentre, Vector2(70, -20), Vector2(340, 40));
  Card(track, Color(0, 0, 0, 0.5f), Color(0, 0, 0, 0.6f), 20);
  GameObject* fill = Rect("Fill", track, Vector2(0, 0), Vector2(1, 1), Vector2(0, 0), Vector2(-8, -8));
  auto* fillImage = Card(fill, kGold, kGoldDark, 16);
  fillImage->type = engine::Image::Type::Filled;
  fillImage->fillMethod = engine::Image::FillMethod::Horizontal;
  fillImage->SetFillAmount(0);
  panel->boxsli = Label(At("boxsli", track, kCentre, Vector2(0, 0), Vector2(300, 40)), "0/100", type::kSmall,
                        kCream, engine::TextAnchor::MiddleCenter, true);
  auto* animator = box->AddComponent<engine::Animator>();
  animator->runtimeAnimatorController = &MoneyBoxController();
  panel->boxanm = animator;
  box->AddComponent<SuccessPanelAnimatorCollider>()->panel = panel;
  auto* view = box->AddComponent<MoneyBoxView>();
  view->animator = animator;
  view->fill = fillImage;
  GameObject* bonus = At("addmoneytex", box, Vector2(1, 1), Vector2(-100, 36), Vector2(200, 60));
  panel->addmoneytex = Label(bonus, "", type::kLarge, kGold, engine::TextAnchor::MiddleCenter, true);
  Shade(bonus);
  panel->getboxmoneybutton =
      meta::TextButton("getboxmoneybutton", box, Vector2(190, 40), Vector2(170, 64), "1029", false, true);
  panel->getboxmoneybutton.Get()->gameObject()->SetActive(false);

  // Collect once, or double for a video.
  engine::Text* doubleLabel = nullptr;
  panel->btn_Double = meta::TextButton("btn_Double", body, Vector2(560, 20), Vector2(500, 120), "1023", false,
                                       true, &doubleLabel);
  Picture(
      At("Video", panel->btn_Double.Get()->gameObject(), Vector2(0, 0.5f), Vector2(46, 0), Vector2(54, 54)),
      VideoIcon(), kInk);
  panel->btn_Get =
      meta::TextButton("btn_Get", body, Vector2(560, -140), Vector2(340, 90), "1022", false, false);

  // The trophy won in this level.
  GameObject* trophy = At("rawImage_Trophy", body, kCentre, Vector2(560, 210), Vector2(200, 200));
  panel->rawImage_Trophy = trophy->AddComponent<engine::RawImage>();
  trophy->SetActive(false);

  // Over the buttons until the next level's scene has loaded behind the menu.
  GameObject* cover = At("zhegai", body, kCentre, Vector2(560, -60), Vector2(600, 330));
  auto* coverImage =
      Card(cover, Color(0.02f, 0.05f, 0.04f, 0.82f), Color(0.02f, 0.05f, 0.04f, 0.9f), 40, true);
  coverImage->raycastTarget = true;
  LocalLabel(Stretched("Text", cover), "1102", type::kBody, kMuted);
  cover->SetActive(false);
  panel->zhegai = cover;
  return root;
}

std::unique_ptr<GameObject> BuildFailPanel() {
  auto root = std::make_unique<GameObject>("FailPanel");
  GameObject* body = meta::Dialog(root.get(), Vector2(960, 640), "1025");
  auto* panel = root->AddComponent<FailPanel>();
  Picture(At("Icon", body, kCentre, Vector2(0, 150), Vector2(150, 150)), Cartridge(), kDanger);
  LocalLabel(At("Text", body, kCentre, Vector2(0, 30), Vector2(820, 90)), "1026", type::kBody, kCream);
  panel->btn_Yes =
      meta::TextButton("btn_Yes", body, Vector2(0, -100), Vector2(520, 120), "1046", false, true);
  Picture(At("Video", panel->btn_Yes.Get()->gameObject(), Vector2(0, 0.5f), Vector2(46, 0), Vector2(54, 54)),
          VideoIcon(), kInk);
  panel->btn_No = meta::TextButton("btn_No", body, Vector2(0, -230), Vector2(320, 84), "1027", false, false);
  panel->btn_Free =
      meta::TextButton("btn_Free", body, Vector2(0, -230), Vector2(320, 84), "1028", false, false);
  panel->btn_Free.Get()->gameObject()->SetActive(false);
  return root;
}

}  // namespace content::panels
