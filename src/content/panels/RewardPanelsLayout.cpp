// The reward panels: the rocket-launcher offer, the special offer, the lucky wheel and idle income.
#include <cmath>
#include <string>

#include "content/panels/MetaPanelKit.h"
#include "content/panels/PanelArt.h"
#include "content/panels/PanelKit.h"
#include "content/panels/PanelLayouts.h"
#include "content/panels/RoadPanels.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiArt.h"
#include "screens/LuckyWheelPanel.h"
#include "screens/OnlineRevenuePanel.h"
#include "screens/RMecPanel.h"
#include "screens/RPGPanel.h"

using engine::Color;
using engine::GameObject;
using engine::UiArt;
using engine::Vector2;
using namespace content::panels::palette;

namespace content::panels {

namespace {
const Vector2 kCentre(0.5f, 0.5f);

// Puts the video icon on a button's left edge. It is parented to the button, so it moves and hides
// with it; call it only after the button exists.
void VideoMark(engine::Button* button) {
  Picture(At("Video", button->gameObject(), Vector2(0, 0.5f), Vector2(46, 0), Vector2(54, 54)), VideoIcon(),
          kInk);
}
}  // namespace

// Builds the rocket-launcher offer with both ways of accepting it, a free button and a video
// button, and hands them to RPGPanel together with the refusal, the close button and an empty text
// line.
std::unique_ptr<GameObject> BuildRPGPanel() {
  auto root = std::make_unique<GameObject>("RPGPanel");
  GameObject* body = meta::Dialog(root.get(), Vector2(1000, 680), "1066");
  auto* panel = root->AddComponent<RPGPanel>();
  GameObject* art = At("Launcher", body, kCentre, Vector2(0, 150), Vector2(520, 170));
  Card(art, Color(0, 0, 0, 0.3f), Color(0, 0, 0, 0.4f), 40);
  Picture(At("Icon", art, kCentre, Vector2(0, 0), Vector2(440, 150)), Rifle(), kBrass);
  LocalLabel(At("Question", body, kCentre, Vector2(0, 10), Vector2(880, 70)), "1067", type::kBody, kCream);
  // Starts empty and takes up its own row, so the panel can fill it in without moving anything
  // else.
  panel->showtex = Label(At("showtex", body, kCentre, Vector2(0, -60), Vector2(880, 60)), "", type::kSmall,
                         kGold, engine::TextAnchor::MiddleCenter, true);
  // Around their centres, free covers x from -230 to 230, ad from -390 to 30 and no from 70 to
  // 390. The last two fit side by side, while free overlaps both and reads properly only in place
  // of ad. All are left active here.
  panel->free = meta::TextButton("free", body, Vector2(0, -190), Vector2(460, 120), "1069", false, true);
  panel->ad = meta::TextButton("ad", body, Vector2(-180, -190), Vector2(420, 120), "1068", false, true);
  VideoMark(panel->ad.Get());
  panel->no = meta::TextButton("no", body, Vector2(230, -190), Vector2(320, 100), "1027", false, false);
  panel->close = meta::CloseButton(body);
  return root;
}

// Builds the special offer, which offers several ways out: the backdrop, the no button and the
// close button each get their own panel field.
std::unique_ptr<GameObject> BuildRMecPanel() {
  auto root = std::make_unique<GameObject>("RMecPanel");
  GameObject* body = meta::Dialog(root.get(), Vector2(900, 620), "1075");
  auto* panel = root->AddComponent<RMecPanel>();
  // The backdrop closes the offer as well.
  GameObject* backdrop = root->transform()->GetChild(0)->gameObject();
  // The backdrop is found by position, as the root's first child. Dialog has to keep it there with
  // an Image on it, since that image becomes the new button's target graphic; anything inserted
  // before it would get the button instead.
  auto* bgButton = backdrop->AddComponent<engine::Button>();
  bgButton->SetTargetGraphic(backdrop->GetComponent<engine::Image>());
  panel->bg = bgButton;
  GameObject* amount = At("Amount", body, kCentre, Vector2(0, 130), Vector2(420, 130));
  Card(amount, kGlassTop, kGlassBottom, 50, false, 3, Color(1, 1, 1, 0.18f));
  Picture(At("Coin", amount, Vector2(0, 0.5f), Vector2(80, 0), Vector2(96, 96)), UiArt::Coin(96));
  // The offered sum is fixed text and is not wired to the panel, so the panel cannot change it
  // through a field set here.
  Label(At("Text", amount, kCentre, Vector2(50, 0), Vector2(260, 110)), "1000", type::kTitle, kGold,
        engine::TextAnchor::MiddleCenter, true);
  LocalLabel(At("Text", body, kCentre, Vector2(0, 0), Vector2(800, 70)), "1076", type::kBody, kCream);
  panel->yes = meta::TextButton("yes", body, Vector2(0, -120), Vector2(480, 120), "1046", false, true);
  VideoMark(panel->yes.Get());
  panel->no = meta::TextButton("no", body, Vector2(0, -235), Vector2(300, 80), "1104", false, false);
  panel->close = meta::CloseButton(body);
  return root;
}

// Builds the wheel as one turning object with its prize labels as children, and a pointer outside
// it. LuckyWheelPanel receives the wheel's transform, the labels in segment order and the two
// buttons.
std::unique_ptr<GameObject> BuildLuckyWheelPanel() {
  auto root = std::make_unique<GameObject>("LuckyWheelPanel");
  GameObject* body = meta::Dialog(root.get(), Vector2(1000, 960), "1070");
  auto* panel = root->AddComponent<LuckyWheelPanel>();
  panel->AutoPop = true;
  GameObject* wheel = At("tr_Wheel", body, kCentre, Vector2(0, 60), Vector2(640, 640));
  Picture(wheel, Wheel());
  // Turning this transform carries the labels and the hub along, because they are its children.
  // The pointer belongs to the body and therefore stays still.
  panel->tr_Wheel = wheel->transform();
  // Segment k spans k × 51.42° clockwise from the top of the unturned wheel; its prize sits on
  // its middle line, reading outwards.
  for (int k = 0; k < LuckyWheelPanel::kSegments; ++k) {
    // The half step moves from the segment's edge to its middle: with 51.42° per segment, segment
    // 0 has its middle at 25.71° and segment 1 at 77.13°.
    const float mid = (static_cast<float>(k) + 0.5f) * LuckyWheelPanel::kSegmentDegrees;
    // std::sin and std::cos take radians. Because the angle runs clockwise from the top, sine
    // gives x and cosine gives y, the reverse of the usual pairing: segment 0 lands at about (89,
    // 185).
    const float rad = mid * 3.14159265f / 180.0f;
    const float r = 205;
    GameObject* t = At("Segment" + std::to_string(k), wheel, kCentre,
                       Vector2(r * std::sin(rad), r * std::cos(rad)), Vector2(190, 64));
    // Text at rotation 0 reads along the x axis, so 90 - mid turns it onto the segment's radius:
    // 64.29° for segment 0 and 12.87° for segment 1.
    t->transform()->SetLocalEulerAngles(engine::Vector3(0, 0, 90 - mid));
    auto* label = Label(t, "0", type::kBody, kInk, engine::TextAnchor::MiddleCenter, true);
    // The index in this list is the segment number, so the loop order must be kept for each prize
    // to be written on its own segment. The "0" is only the starting text.
    panel->list_WheelText.emplace_back(label);
  }
  Picture(At("Hub", wheel, kCentre, Vector2(0, 0), Vector2(120, 120)), UiArt::Coin(128));
  // The wheel's top edge is at y = 60 + 320 = 380, and the pointer covers 355 to 445, so it
  // reaches 25 units over the rim.
  Picture(At("Pointer", body, kCentre, Vector2(0, 400), Vector2(90, 90)),
          UiArt::Arrow(96, UiArt::Direction::Down), kDanger);
  panel->btn_Again =
      meta::TextButton("btn_Again", body, Vector2(-230, -370), Vector2(360, 110), "1072", false, false);
  panel->btn_AD =
      meta::TextButton("btn_AD", body, Vector2(200, -370), Vector2(420, 110), "1022", false, true);
  VideoMark(panel->btn_AD.Get());
  return root;
}

// Builds the idle-income dialog: the amount on a card, a collect button with the video mark and a
// plain one below it. The amount starts at "0" and is replaced through text_Money.
std::unique_ptr<GameObject> BuildOnlineRevenuePanel() {
  auto root = std::make_unique<GameObject>("OnlineRevenuePanel");
  GameObject* body = meta::Dialog(root.get(), Vector2(900, 620), "1073");
  auto* panel = root->AddComponent<OnlineRevenuePanel>();
  LocalLabel(At("Text", body, kCentre, Vector2(0, 150), Vector2(800, 70)), "1074", type::kBody, kCream);
  GameObject* amount = At("Amount", body, kCentre, Vector2(0, 30), Vector2(460, 130));
  Card(amount, kGlassTop, kGlassBottom, 50, false, 3, Color(1, 1, 1, 0.18f));
  Picture(At("Coin", amount, Vector2(0, 0.5f), Vector2(80, 0), Vector2(96, 96)), UiArt::Coin(96));
  panel->text_Money = Label(At("text_Money", amount, kCentre, Vector2(50, 0), Vector2(300, 110)), "0",
                            type::kTitle, kGold, engine::TextAnchor::MiddleCenter, true);
  panel->btn_AD = meta::TextButton("btn_AD", body, Vector2(0, -110), Vector2(500, 120), "1023", false, true);
  VideoMark(panel->btn_AD.Get());
  panel->btn_No = meta::TextButton("btn_No", body, Vector2(0, -230), Vector2(300, 84), "1022", false, false);
  return root;
}

// Hands over the builder functions rather than finished panels. The two home pages take a separate
// route because their builders need a parent group, while the dialogs return a root that the
// caller owns.
void RegisterRoadPanels() {
  SetHomePageBuilder(UIPanelType::StagePanel, BuildStagePage);
  SetHomePageBuilder(UIPanelType::HookPanel, BuildHookPage);
  // In each of these pairs the last part of the path equals the name the builder gives its root
  // object; keep the two in step when renaming.
  engine::Resources::RegisterPrefab("Prefabs/UI/SuccessPanel", BuildSuccessPanel);
  engine::Resources::RegisterPrefab("Prefabs/UI/FailPanel", BuildFailPanel);
  engine::Resources::RegisterPrefab("Prefabs/UI/RPGPanel", BuildRPGPanel);
  engine::Resources::RegisterPrefab("Prefabs/UI/RMecPanel", BuildRMecPanel);
  engine::Resources::RegisterPrefab("Prefabs/UI/LuckyWheelPanel", BuildLuckyWheelPanel);
  engine::Resources::RegisterPrefab("Prefabs/UI/OnlineRevenuePanel", BuildOnlineRevenuePanel);
}

}  // namespace content::panels
