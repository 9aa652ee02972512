/*
 * Builds the battle screen, the toast and the task call as template trees and registers their
 * builders under the names they are loaded by. BuildBattlePanel adds its parts one after another
 * to a single body and stores those the game must reach in fields of the panel component. Later
 * parts are drawn over earlier ones, so the order of the sections is also the drawing order. Parts
 * hidden at first are switched off, disabled or given an alpha of 0, and whoever shows them has to
 * undo that same thing.
 */
#include "content/panels/PanelLayouts.h"

#include "content/panels/PanelArt.h"
#include "content/panels/PanelKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiArt.h"
#include "ui/BattlePanel.h"
#include "ui/TipsPanel.h"

using engine::Color;
using engine::GameObject;
using engine::UiArt;
using engine::Vector2;
using namespace content::panels::palette;

namespace content::panels {

namespace {

// Anchors are shares of the parent's size with y counted upwards, so an offset from kTop needs a
// negative y to lie inside the screen: -210 is 210 units below the top edge.
const Vector2 kTop(0.5f, 1.0f);
const Vector2 kCentre(0.5f, 0.5f);

engine::Text* Shaded(engine::Text* t, float distance = 3) {
  Shade(t->gameObject(), distance);
  return t;
}

// A goal marker: a lit star over a dim badge that carries the money needed.
GameObject* GoalMarker(GameObject* parent, int i, float x) {
  // The order of the children matters: the badge with its outline and money text comes first and
  // the gold star second, so the star is drawn over the badge once it is on. The text hangs 66
  // below the centre, clear of both.
  GameObject* marker = At("Goal" + std::to_string(i + 1), parent, kCentre, Vector2(x, 0), Vector2(76, 76));
  GameObject* image = At("Image", marker, kCentre, Vector2(0, 0), Vector2(76, 76));
  Picture(image, UiArt::Circle(96, Color(0.1f, 0.14f, 0.12f, 1), 6, kMuted));
  Picture(At("Outline", image, kCentre, Vector2(0, 2), Vector2(48, 48)), UiArt::Star(64), kMuted);
  GameObject* text = At("Text", image, kCentre, Vector2(0, -66), Vector2(150, 44));
  Shaded(Label(text, "0", type::kSmall, kCream, engine::TextAnchor::MiddleCenter, true));
  GameObject* star = At("Star", marker, kCentre, Vector2(0, 0), Vector2(84, 84));
  Picture(star, UiArt::Star(128), kGold);
  star->SetActive(false);
  return marker;
}

// The caller owns the whole tree through the returned pointer. The panel's fields refer to objects
// inside that same tree, so a part dropped here leaves its field unset.
std::unique_ptr<GameObject> BuildBattlePanel() {
  auto tmpl = GameObject::CreateTemplate("BattlePanel");
  GameObject* root = tmpl.get();
  auto* rootRect = root->AddComponent<engine::RectTransform>();
  rootRect->SetAnchors(Vector2(0, 0), Vector2(1, 1));
  rootRect->SetSizeDelta(Vector2(0, 0));
  // The backdrop lets every touch through to the aiming below.
  GameObject* backdrop = Stretched("bg", root);
  auto* backImage = backdrop->AddComponent<engine::Image>();
  backImage->color = Color(0, 0, 0, 0);
  backImage->raycastTarget = false;
  GameObject* body = Stretched("Body", backdrop);
  auto* panel = root->AddComponent<BattlePanel>();

  // ---- off-screen arrows (lowest, under everything else) ----
  GameObject* arrows = Stretched("Arrows", body);
  GameObject* arrow = At("Arrow", arrows, kCentre, Vector2(0, 0), Vector2(84, 84));
  GameObject* pic = At("Picture", arrow, kCentre, Vector2(0, 0), Vector2(84, 84));
  // The picture points right at zero rotation, so turning the object by an angle counted from +x
  // points the arrow that way: 90 degrees points it up.
  Picture(pic, UiArt::Arrow(96, UiArt::Direction::Right), Color(1.0f, 0.55f, 0.2f, 0.95f));
  arrow->SetActive(false);
  panel->arrow = arrow;

  // ---- danger vignette the weapon shows ----
  GameObject* danger = Stretched("Obj_Danger", body);
  Picture(danger, Vignette())->preserveAspect = false;
  danger->SetActive(false);
  panel->Obj_Danger = danger;

  // ---- back button ----
  GameObject* back = At("btn_Back", body, Vector2(0, 1), Vector2(96, -90), Vector2(116, 116));
  auto* backGraphic = Picture(back, UiArt::Circle(128, kGlassTop, 4, Color(1, 1, 1, 0.35f)), Color::white(), true);
  Picture(At("Icon", back, kCentre, Vector2(-4, 0), Vector2(56, 56)), UiArt::Arrow(64, UiArt::Direction::Left), kCream);
  back->AddComponent<engine::Button>()->SetTargetGraphic(backGraphic);
  panel->btn_Back = back->GetComponent<engine::Button>();

  // ---- hunting header: the goal bar ----
  GameObject* head1 = At("head1", body, kTop, Vector2(0, -210), Vector2(980, 120));
  Card(head1, kGlassTop, kGlassBottom, 28);
  GameObject* goalIcon = At("GoalIcon", head1, Vector2(0, 0.5f), Vector2(62, 6), Vector2(64, 64));
  Picture(goalIcon, UiArt::Coin(96));
  GameObject* barBack = At("Bar", head1, kCentre, Vector2(40, 6), Vector2(800, 30));
  Card(barBack, Color(0, 0, 0, 0.55f), Color(0.1f, 0.1f, 0.1f, 0.55f), 15);
  GameObject* fill = Stretched("image_Score", barBack);
  engine::UiArt::RoundedRectStyle fillStyle;
  fillStyle.width = 128;
  fillStyle.height = 32;
  fillStyle.radius = 15;
  fillStyle.fill = Color(1.0f, 0.86f, 0.35f, 1);
  fillStyle.fillBottom = kGoldDark;
  auto* score = fill->AddComponent<engine::Image>();
  score->SetSprite(UiArt::RoundedRect(fillStyle));
  // Filled shows only a share of the picture, cut from one side, instead of squeezing the whole of
  // it. The amount runs from 0 to 1, and 0 starts the bar empty.
  score->type = engine::Image::Type::Filled;
  score->fillMethod = engine::Image::FillMethod::Horizontal;
  score->SetFillAmount(0);
  score->raycastTarget = false;
  panel->image_Score = score;
  for (int i = 0; i < 3; ++i) {
    // The markers stand at 40, 60 and 80 percent of the 800 wide bar, counted from its centre: for
    // i = 0 the offset is -400 + 800 * 0.4 = -80, then 80 and 240. A fill amount of 0.4 therefore
    // ends at the first marker.
    GameObject* marker = GoalMarker(barBack, i, -400.0f + 800.0f * (0.4f + 0.2f * static_cast<float>(i)));
    // Both lists are filled from the same transform, so an entry of _starInitPos moves along with
    // its marker and is no stored copy of the starting point.
    panel->list_Goal.emplace_back(marker->transform());
    panel->_starInitPos.emplace_back(marker->transform());
  }
  panel->head1 = head1;

  // ---- task stars, right of the bar ----
  const auto unlit = UiArt::Star(128, 5, 0.45f, Color(0.45f, 0.5f, 0.46f, 1));
  const auto lit = UiArt::Star(128, 5, 0.45f, kGold);
  panel->jing = unlit.get();
  panel->xing = lit.get();
  GameObject* tasks[3];
  for (int i = 0; i < 3; ++i) {
    // A step of 92 for stars 84 wide leaves a gap of 8: the offsets are 560, 652 and 744 from the
    // middle of the top edge.
    tasks[i] = At("TaskImg" + std::to_string(i + 1), body, kTop, Vector2(560.0f + 92.0f * static_cast<float>(i), -210), Vector2(84, 84));
    Picture(tasks[i], unlit);
    tasks[i]->SetActive(false);
  }
  panel->TaskImg1 = tasks[0];
  panel->TaskImg2 = tasks[1];
  panel->TaskImg3 = tasks[2];

  // ---- remaining flight time (special levels) ----
  GameObject* lastTime = At("LastTime", body, kTop, Vector2(0, -310), Vector2(320, 64));
  panel->LastTime = Shaded(Label(lastTime, "00:00", type::kLarge, kCream, engine::TextAnchor::MiddleCenter, true));

  // ---- target header: countdown and money from targets ----
  GameObject* head2 = At("head2", body, kTop, Vector2(0, -210), Vector2(760, 120));
  Card(head2, kGlassTop, kGlassBottom, 28);
  LocalLabel(At("TimeLabel", head2, Vector2(0, 0.5f), Vector2(140, 24), Vector2(220, 40)), "1012", type::kSmall, kMuted);
  panel->head2_time = Label(At("head2_time", head2, Vector2(0, 0.5f), Vector2(140, -18), Vector2(240, 60)), "20:00",
                            type::kLarge, kCream, engine::TextAnchor::MiddleCenter, true);
  Picture(At("Coin", head2, Vector2(1, 0.5f), Vector2(-300, 0), Vector2(64, 64)), UiArt::Coin(96));
  panel->head2_money = Label(At("head2_money", head2, Vector2(1, 0.5f), Vector2(-150, 0), Vector2(220, 64)), "0",
                             type::kLarge, kGold, engine::TextAnchor::MiddleLeft, true);
  // head2 has the same anchor and offset as head1 and is drawn over it. Both are left on here, so
  // the panel has to hide the one that is not in use.
  panel->head2 = head2;

  // ---- money badge (slides across the top) ----
  GameObject* addScore = At("image_AddScore", body, kCentre, Vector2(1200, 469), Vector2(240, 76));
  auto* addScoreImage = Card(addScore, kGold, kGoldDark, 38);
  // The card's alpha does not carry over to its label, so both are cleared here and both must be
  // raised for the badge to be seen.
  addScoreImage->color.a = 0;
  Label(At("Text", addScore, kCentre, Vector2(0, 0), Vector2(220, 64)), "+0", type::kLarge, kInk,
        engine::TextAnchor::MiddleCenter, true)->color.a = 0;
  panel->image_AddScore = addScoreImage;

  // ---- bullets: count, row and the added-bullets badge, above the ad banner's strip ----
  GameObject* bulletText = Rect("Text_BulletNum", body, Vector2(0, 0), Vector2(0, 0), Vector2(64, 250), Vector2(360, 64),
                                Vector2(0, 0));
  panel->Text_BulletNum = Shaded(Label(bulletText, "", type::kLarge, kCream, engine::TextAnchor::MiddleLeft, true));
  // The anchors and pivots of the bullet row and its two texts are all (0, 0), so each position is
  // a lower left corner measured from the screen's own. Upwards, the row takes 148 to 240, the
  // count 250 to 314 and this text 314 to 354; a taller row would run into the count.
  GameObject* texrBullet = Rect("Texr_Bullet", body, Vector2(0, 0), Vector2(0, 0), Vector2(64, 314), Vector2(360, 40),
                                Vector2(0, 0));
  panel->Texr_Bullet = Shaded(Label(texrBullet, "", type::kSmall, kMuted, engine::TextAnchor::MiddleLeft));
  GameObject* row = Rect("bulletContent", body, Vector2(0, 0), Vector2(0, 0), Vector2(60, 148), Vector2(1000, 92),
                         Vector2(0, 0));
  auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
  layout->spacing = 4;
  // With control and expansion off, each child keeps its own size and the row only sets positions.
  // For cartridges 30 wide and 4 apart, 29 take 29 * 30 + 28 * 4 = 982 of the 1000 units; a
  // thirtieth would run over the end.
  layout->childControlWidth = false;
  layout->childControlHeight = false;
  layout->childForceExpandWidth = false;
  layout->childForceExpandHeight = false;
  layout->childAlignment = engine::TextAnchor::MiddleLeft;
  panel->bulletContent = row->transform();
  // The sample cartridge hangs under the body and not in the row, so the layout group does not
  // give it a place among the bullets.
  GameObject* bullet = At("item_Bullet", body, Vector2(0, 0), Vector2(-200, -200), Vector2(30, 84));
  Picture(bullet, Cartridge());
  bullet->SetActive(false);
  panel->item_Bullet = bullet;
  GameObject* addBullet = Rect("image_AddBullet", body, Vector2(0, 0), Vector2(0, 0), Vector2(300, 250),
                               Vector2(150, 64), Vector2(0, 0));
  auto* addBulletImage = Card(addBullet, kGold, kGoldDark, 32);
  addBulletImage->color.a = 0;
  panel->image_AddBullet = addBulletImage;
  panel->text_AddBullet = Label(At("text_AddBullet", addBullet, kCentre, Vector2(0, 0), Vector2(140, 56)), "+0",
                                type::kBody, kInk, engine::TextAnchor::MiddleCenter, true);
  panel->text_AddBullet.Get()->color.a = 0;

  // ---- night vision: button, gauge ring ----
  GameObject* night = At("infraredbtn", body, Vector2(1, 0.5f), Vector2(-130, -40), Vector2(140, 140));
  const auto active = UiArt::Circle(160, Color(0.04f, 0.16f, 0.09f, 0.85f), 6, kNight);
  const auto inactive = UiArt::Circle(160, Color(0.1f, 0.1f, 0.1f, 0.7f), 6, kMuted);
  panel->infraredactivesprite = active.get();
  panel->infraredinactivesprite = inactive.get();
  auto* nightImage = Picture(night, active, Color::white(), true);
  night->AddComponent<engine::Button>()->SetTargetGraphic(nightImage);
  panel->infraredbtn = night->GetComponent<engine::Button>();
  Picture(At("Icon", night, kCentre, Vector2(0, 0), Vector2(78, 78)), Eye(), kNight);
  GameObject* gauge = At("infraredTime", night, kCentre, Vector2(0, 0), Vector2(172, 172));
  auto* gaugeImage = Picture(gauge, UiArt::Ring(192, 14), kNight);
  // The ring picture is a full circle; a Radial360 fill shows only a share of the turn, so an
  // amount of 0.25 leaves a quarter ring. At 172 across it stands 16 outside the 140 wide button
  // on each side.
  gaugeImage->type = engine::Image::Type::Filled;
  gaugeImage->fillMethod = engine::Image::FillMethod::Radial360;
  panel->infraredTime = gaugeImage;

  // ---- danger sign ----
  GameObject* warn = At("waring", body, kCentre, Vector2(0, 170), Vector2(560, 120));
  // The panel keeps the sign's image, while it is the whole object that is switched off below.
  // Showing the sign therefore means activating the image's object; enabling the image alone would
  // show nothing.
  panel->waring = Card(warn, kDanger, Color(0.6f, 0.1f, 0.08f, 1), 30);
  Picture(At("Icon", warn, Vector2(0, 0.5f), Vector2(74, 0), Vector2(90, 90)), WarningSign());
  Shaded(LocalLabel(At("Text", warn, kCentre, Vector2(50, 0), Vector2(400, 90)), "1014", type::kTitle, kCream,
                    engine::TextAnchor::MiddleCenter, true));
  warn->SetActive(false);

  // ---- what the weapon says about its target ----
  GameObject* describe = At("TargetDescribe", body, Vector2(0.5f, 0), Vector2(0, 200), Vector2(620, 80));
  auto* icon = Picture(At("target_describe_icon", describe, Vector2(0, 0.5f), Vector2(40, 0), Vector2(64, 64)), nullptr);
  // An image without a sprite draws as a plain block, so the component is disabled while the
  // object stays on. Whoever sets a sprite must enable the image as well.
  icon->SetEnabled(false);
  panel->target_describe_icon = icon;
  panel->target_describe_txt = Shaded(Label(At("target_describe_txt", describe, kCentre, Vector2(40, 0), Vector2(520, 70)), "",
                                            type::kBody, kCream));

  // ---- kill strip: text first, icon second ----
  GameObject* strip = At("PointStrip", body, kCentre, Vector2(700, -300), Vector2(360, 96));
  Card(strip, kGlassTop, kGlassBottom, 48);
  panel->pointTxt = Label(At("pointTxt", strip, kCentre, Vector2(40, 0), Vector2(240, 80)), "+0", type::kTitle, kGold,
                          engine::TextAnchor::MiddleCenter, true);
  Picture(At("Icon", strip, kCentre, Vector2(-100, 0), Vector2(72, 72)), UiArt::Coin(96));

  // ---- ammunition pickup ----
  GameObject* pickup = At("anm", body, kCentre, Vector2(0, -170), Vector2(520, 100));
  Card(pickup, kGlassTop, kGlassBottom, 30, false, 3, kGold);
  Picture(At("Icon", pickup, Vector2(0, 0.5f), Vector2(60, 0), Vector2(36, 80)), Cartridge());
  Shaded(LocalLabel(At("Text", pickup, kCentre, Vector2(30, 0), Vector2(400, 80)), "1016", type::kLarge, kGold,
                    engine::TextAnchor::MiddleCenter, true));
  pickup->SetActive(false);
  panel->anm = pickup;

  // ---- start texts ----
  GameObject* ready = At("ready", body, kCentre, Vector2(0, 60), Vector2(900, 200));
  Shaded(Label(ready, "READY", type::kDisplay, kCream, engine::TextAnchor::MiddleCenter, true), 5);
  ready->SetActive(false);
  GameObject* go = At("go", body, kCentre, Vector2(0, 60), Vector2(900, 200));
  Shaded(Label(go, "GO!", type::kDisplay + 20, kGold, engine::TextAnchor::MiddleCenter, true), 5);
  go->SetActive(false);
  panel->ready = ready->transform();
  panel->go = go->transform();

  // ---- level complete banner ----
  GameObject* finish = At("gameObject_FinishTween", body, kCentre, Vector2(0, 80), Vector2(820, 150));
  Card(finish, kGold, kGoldDark, 40, false, 4, kCream);
  LocalLabel(At("Text", finish, kCentre, Vector2(0, 0), Vector2(760, 120)), "1021", type::kTitle, kInk,
             engine::TextAnchor::MiddleCenter, true);
  finish->SetActive(false);
  panel->gameObject_FinishTween = finish;

  // ---- flying stars: where they appear, and the stars themselves ----
  const float starX[3] = {-170, 0, 170};
  for (int i = 0; i < 3; ++i) {
    GameObject* spot = At("ExpImage" + std::to_string(i + 1), body, kCentre, Vector2(starX[i], i == 1 ? 120.0f : 80.0f), Vector2(10, 10));
    auto* spotImage = spot->AddComponent<engine::Image>();
    spotImage->color = Color(0, 0, 0, 0);
    spotImage->raycastTarget = false;
    panel->list_ExpImage.emplace_back(spotImage);
  }
  // The stars are created on top of one another in the centre and must be moved apart to be told
  // from each other. As the last child of the body, this parent is drawn over the rest of the
  // panel.
  GameObject* stars = Stretched("_starParent", body);
  for (int i = 0; i < 3; ++i) {
    Picture(At("Star" + std::to_string(i + 1), stars, kCentre, Vector2(0, 0), Vector2(180, 180)), UiArt::Star(128), kGold);
  }
  panel->_starParent = stars;
  return tmpl;
}

// The toast: a dark rounded strip low on the screen with one line of text (its first image and
// first text are the ones it fades).
std::unique_ptr<GameObject> BuildTipsPanel() {
  auto tmpl = GameObject::CreateTemplate("TipsPanel");
  GameObject* root = tmpl.get();
  auto* rt = root->AddComponent<engine::RectTransform>();
  rt->SetSizeDelta(Vector2(1100, 110));
  GameObject* strip = Stretched("bg", root);
  Card(strip, Color(0.05f, 0.08f, 0.06f, 0.9f), Color(0.02f, 0.04f, 0.03f, 0.92f), 30, false, 3, Color(1, 1, 1, 0.2f));
  // The text spans the strip less 60 in width and 20 in height: on a strip of 1100 by 110 that
  // leaves 1040 by 90.
  GameObject* text = Rect("Text", strip, Vector2(0, 0), Vector2(1, 1), Vector2(0, 0), Vector2(-60, -20));
  auto* panel = root->AddComponent<TipsPanel>();
  panel->tipsText = Label(text, "", type::kBody, kCream, engine::TextAnchor::MiddleCenter, true);
  return tmpl;
}

// The task-mode call to the hunt, shown for 3 s after the start animation.
std::unique_ptr<GameObject> BuildTaskText() {
  // This tree carries no script of its own, so placing it, timing it and taking it away are left
  // to the code that loads it. The card is drawn by the root itself.
  auto tmpl = GameObject::CreateTemplate("TaskText");
  GameObject* root = tmpl.get();
  auto* rt = root->AddComponent<engine::RectTransform>();
  rt->SetSizeDelta(Vector2(900, 130));
  Card(root, kGold, kGoldDark, 40, false, 4, kCream);
  Label(At("Text", root, kCentre, Vector2(0, 0), Vector2(840, 110)), "Hunt the marked animals!", type::kLarge, kInk,
        engine::TextAnchor::MiddleCenter, true);
  return tmpl;
}

}  // namespace

// Must run before anything loads one of these names. They are lookup keys, so a change here needs
// the same change wherever they are loaded.
void RegisterBattlePanel() {
  engine::Resources::RegisterPrefab("TaskText", BuildTaskText);
  engine::Resources::RegisterPrefab("Prefabs/UI/BattlePanel", BuildBattlePanel);
  engine::Resources::RegisterPrefab("Prefabs/UI/TipsPanel", BuildTipsPanel);
}

}  // namespace content::panels
