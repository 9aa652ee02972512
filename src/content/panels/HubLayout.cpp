/*
 * Builds the menu hub under the interface canvas and ties its parts to one UIController: the home
 * pages with their header and bottom bar, the overlays, the prize wheel, the coin layer and the
 * black fade. Pages come from builders kept in a map by panel kind, with a plain titled page as
 * the fallback, so builders have to be registered before BuildHub runs. A tap on the bottom bar
 * goes through the controller, which gets the button and the page it opens.
 */
#include "content/panels/PanelLayouts.h"

#include <map>
#include <string>

#include "content/panels/PanelArt.h"
#include "content/panels/PanelKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiArt.h"
#include "ui/AddMoneyTween.h"
#include "ui/ButtonSizeChange.h"
#include "ui/LayoutElementTween.h"
#include "ui/MainButtonTween.h"
#include "ui/UIBase.h"
#include "ui/UIController.h"

using engine::Color;
using engine::GameObject;
using engine::Handle;
using engine::UiArt;
using engine::Vector2;
using namespace content::panels::palette;

namespace content::panels {

namespace {

const Vector2 kCentre(0.5f, 0.5f);

engine::Button* MakeButton(GameObject* go, engine::Graphic* graphic) {
  auto* b = go->AddComponent<engine::Button>();
  b->SetTargetGraphic(graphic);
  return b;
}

// A header card: an icon on the left and a text; the whole card is the button.
GameObject* HeaderCard(const char* name, GameObject* parent, Vector2 anchor, Vector2 position, float width) {
  GameObject* card = At(name, parent, anchor, position, Vector2(width, 92));
  Card(card, kGlassTop, kGlassBottom, 46, true, 3, Color(1, 1, 1, 0.18f));
  return card;
}

// A home page: the root carries the panel behaviour, its child is the page the bottom bar shows.
GameObject* HomePage(GameObject* group, const char* rootName, const char* titleId,
                     const std::shared_ptr<engine::Sprite>& icon, bool withTitle = true) {
  // The page is returned, not the root. The root stays on and keeps its behaviour, while changing
  // pages turns only this child on or off.
  GameObject* root = Stretched(rootName, group);
  root->AddComponent<UIBase>();
  GameObject* page = Stretched("Page", root);
  if (withTitle) {
    GameObject* title = At("Title", page, Vector2(0.5f, 1), Vector2(0, -190), Vector2(620, 110));
    Card(title, kForestTop, kForestBottom, 34, false, 3, Color(1, 1, 1, 0.2f));
    Picture(At("Icon", title, Vector2(0, 0.5f), Vector2(72, 0), Vector2(72, 72)), icon, kCream);
    Shade(LocalLabel(At("Text", title, kCentre, Vector2(40, 0), Vector2(460, 90)), titleId, type::kTitle, kCream,
                     engine::TextAnchor::MiddleCenter, true)->gameObject());
  }
  return page;
}

// The stage page until the stage list provides its own: the lucky wheel on the left, and the
// lower part with the level and Play.
void BuildOwnStagePage(UIController* ui, GameObject* page) {
  // The click handlers below keep this handle and not the raw pointer, so a click after the
  // controller is gone finds null and does nothing.
  Handle<UIController> self(ui);
  GameObject* pages[3] = {nullptr, nullptr, page};
  GameObject* wheelBtn = At("btn_Wheel", pages[2], Vector2(0, 0.5f), Vector2(150, 40), Vector2(190, 190));
  auto* wheelImage = Picture(wheelBtn, Wheel(), Color::white(), true);
  wheelBtn->AddComponent<ButtonSizeChange>();
  Picture(At("Pointer", wheelBtn, kCentre, Vector2(0, 92), Vector2(44, 44)), UiArt::Arrow(64, UiArt::Direction::Down), kCream);
  GameObject* wheelLabel = At("Label", wheelBtn, kCentre, Vector2(0, -128), Vector2(300, 56));
  Card(wheelLabel, kGold, kGoldDark, 28);
  LocalLabel(At("Text", wheelLabel, kCentre, Vector2(0, 0), Vector2(280, 50)), "1070", type::kSmall, kInk,
             engine::TextAnchor::MiddleCenter, true);
  MakeButton(wheelBtn, wheelImage)->onClick.AddListener([self] {
    if (UIController* c = self.Get()) c->Reward();
  });

  // Anchored along the whole bottom edge with its pivot there, so the strip is as wide as the page
  // and rises 420 from the bottom. Its children are placed upwards from that edge.
  GameObject* lower = Rect("image_BlackBg", pages[2], Vector2(0, 0), Vector2(1, 0), Vector2(0, 0), Vector2(0, 420),
                           Vector2(0.5f, 0));
  GameObject* levelCard = At("LevelCard", lower, Vector2(0.5f, 0), Vector2(0, 370), Vector2(560, 110));
  Card(levelCard, kGlassTop, kGlassBottom, 40, false, 3, Color(1, 1, 1, 0.2f));
  LocalLabel(At("Label", levelCard, kCentre, Vector2(-50, 0), Vector2(260, 80)), "1009", type::kLarge, kMuted,
             engine::TextAnchor::MiddleRight, true);
  ui->text_Level = Label(At("text_Level", levelCard, kCentre, Vector2(190, 0), Vector2(200, 90)), "1", type::kTitle,
                         kGold, engine::TextAnchor::MiddleLeft, true);
  ui->text_Next = Label(At("text_Next", lower, Vector2(0.5f, 0), Vector2(0, 445), Vector2(800, 40)), "", type::kSmall,
                        kMuted);
  GameObject* play = At("btn_Play", lower, Vector2(0.5f, 0), Vector2(0, 240), Vector2(440, 130));
  auto* playImage = Card(play, Color(1.0f, 0.84f, 0.3f, 1), kGoldDark, 60, true, 4, kCream);
  Shade(LocalLabel(At("Text", play, kCentre, Vector2(0, 0), Vector2(400, 110)), "1001", type::kTitle + 8, kInk,
                   engine::TextAnchor::MiddleCenter, true)->gameObject(), 2);
  play->AddComponent<ButtonSizeChange>()->SmallSize = 0.92f;
  MakeButton(play, playImage)->onClick.AddListener([self] {
    if (UIController* c = self.Get()) c->PlayFromHome();
  });

}

// The map is created on first use, so a builder can be registered even before main starts.
std::map<UIPanelType, HomePageBuilder>& PageBuilders() {
  static std::map<UIPanelType, HomePageBuilder> builders;
  return builders;
}

// The page of `kind`: the registered builder's, else a titled empty one.
GameObject* MakePage(GameObject* group, UIPanelType kind, const char* titleId, const std::shared_ptr<engine::Sprite>& icon) {
  // A lookup with operator[] would insert an empty entry, and BuildHub later asks whether the map
  // holds a stage builder; find() leaves the map as it is.
  auto it = PageBuilders().find(kind);
  if (it != PageBuilders().end() && it->second) {
    // A builder returns its root, and the page must be that root's first child. A null or
    // childless root is logged, and the plain page below is used instead.
    GameObject* root = it->second(group);
    if (root && root->transform()->childCount() > 0) return root->transform()->GetChild(0)->gameObject();
    engine::Log::Error("The home page of {} has no page under its root", UIPanelTypeName(kind));
  }
  return HomePage(group, std::string(UIPanelTypeName(kind)).c_str(), titleId, icon, kind != UIPanelType::StagePanel);
}

}  // namespace

// A second builder for the same kind replaces the first. It counts only for a hub built
// afterwards, as the map is read while the pages are made.
void SetHomePageBuilder(UIPanelType kind, HomePageBuilder builder) { PageBuilders()[kind] = std::move(builder); }

// Returns null, with a logged error, if the canvas or its popup panel cannot be found, so these
// have to exist first. The coin layer and the black fade are put beside the hub under bg, so
// removing the hub does not remove them.
GameObject* BuildHub() {
  GameObject* bg = GameObject::Find("UICanvas/bg");
  GameObject* pop = GameObject::Find("UICanvas/bg/PopPanel");
  if (!bg || !pop) {
    engine::Log::Error("The menu hub needs the interface canvas \"UICanvas/bg/PopPanel\"");
    return nullptr;
  }
  GameObject* hub = Stretched("Hub", bg);
  // Takes the popup panel's place among its siblings, so popups draw over the hub. If the popups
  // are at index 2 and the hub was added at 3, the hub moves to 2 and the popups to 3.
  hub->transform()->SetSiblingIndex(pop->transform()->GetSiblingIndex());
  // Lives until the function returns, so it spans both the adding of the controller and the
  // filling of its fields.
  engine::LifecycleHold hold;
  auto* ui = hub->AddComponent<UIController>();
  Handle<UIController> self(ui);

  // ---- home group: pages, header, bottom bar ----
  GameObject* group = Stretched("HomeGroup", hub);
  ui->HomeGroup = group;
  GameObject* pages[6];
  // The index is the page's number from here on: list_HomePanel keeps this order and the bottom
  // bar's entries refer to it. If a page is inserted, those numbers must change too.
  pages[0] = MakePage(group, UIPanelType::ShopPanel, "1002", ShopBag());
  pages[1] = MakePage(group, UIPanelType::TrophyPanel, "1051", TrophyCup());
  const bool ownStage = !PageBuilders().contains(UIPanelType::StagePanel);
  pages[2] = MakePage(group, UIPanelType::StagePanel, "1004", UiArt::Crosshair(96, 8, 18));
  pages[3] = MakePage(group, UIPanelType::WeaponPanel, "1007", Rifle());
  pages[4] = MakePage(group, UIPanelType::HookPanel, "1077", Gift());
  pages[5] = MakePage(group, UIPanelType::SettingPanel, "1006", Gear());
  for (GameObject* page : pages) ui->list_HomePanel.emplace_back(page);
  for (int i : {0, 1, 3, 4, 5}) pages[i]->SetActive(false);
  if (ownStage) BuildOwnStagePage(ui, pages[2]);
  // ---- header ----
  GameObject* header = Rect("Header", group, Vector2(0, 1), Vector2(1, 1), Vector2(0, 0), Vector2(0, 130), Vector2(0.5f, 1));
  GameObject* player = HeaderCard("btn_PlayerInfo", header, Vector2(0, 0.5f), Vector2(260, 0), 440);
  GameObject* flagFrame = At("FlagFrame", player, Vector2(0, 0.5f), Vector2(74, 0), Vector2(86, 60));
  Card(flagFrame, Color(1, 1, 1, 0.9f), Color(0.8f, 0.8f, 0.8f, 0.9f), 8);
  GameObject* flag = At("image_Country", flagFrame, kCentre, Vector2(0, 0), Vector2(78, 52));
  ui->image_Country = Picture(flag, Flag(0));
  ui->image_Country.Get()->preserveAspect = false;
  ui->text_PlayerName = Label(At("text_PlayerName", player, kCentre, Vector2(50, 0), Vector2(300, 70)), "",
                              type::kBody, kCream, engine::TextAnchor::MiddleLeft, true);
  ui->btn_PlayerInfo = player;
  GameObject* rank = HeaderCard("btn_Rank", header, Vector2(0, 0.5f), Vector2(640, 0), 300);
  Picture(At("Icon", rank, Vector2(0, 0.5f), Vector2(56, 0), Vector2(64, 64)), TrophyCup());
  ui->text_Rank = Label(At("text_Rank", rank, kCentre, Vector2(36, 0), Vector2(200, 70)), "NO.0", type::kBody, kGold,
                        engine::TextAnchor::MiddleLeft, true);
  ui->btn_Rank = rank;
  GameObject* money = HeaderCard("Money", header, Vector2(1, 0.5f), Vector2(-230, 0), 380);
  ui->image_Money = Picture(At("image_Money", money, Vector2(0, 0.5f), Vector2(52, 0), Vector2(76, 76)), UiArt::Coin(96));
  ui->text_Money = Label(At("text_Money", money, kCentre, Vector2(30, 0), Vector2(280, 70)), "0", type::kLarge, kGold,
                         engine::TextAnchor::MiddleCenter, true);
  for (const auto& f : Countries()) {
    (void)f;
    // The list grows by one in each pass, so its size is the index of the next flag: Flag(0)
    // first, then Flag(1). The loop over the countries only sets how many are made.
    ui->list_County.emplace_back(Flag(ui->list_County.size()).get());
  }

  // ---- bottom bar: five page buttons ----
  GameObject* bar = Rect("BottomBar", group, Vector2(0, 0), Vector2(1, 0), Vector2(0, 0), Vector2(0, 150), Vector2(0.5f, 0));
  Card(bar, Color(0.22f, 0.55f, 0.35f, 0.96f), Color(0.10f, 0.32f, 0.2f, 0.98f), 0, true);
  auto* barTween = bar->AddComponent<MainButtonTween>();
  struct Entry {
    const char* name;
    const char* textId;
    std::shared_ptr<engine::Sprite> icon;
    int page;
  };
  // The place in the bar is not the page number: the fourth button opens page 4, and page 3, the
  // weapons, has no button here.
  const Entry entries[5] = {{"btn_Shop", "1002", ShopBag(), 0},
                            {"btn_Trophy", "1003", TrophyCup(), 1},
                            {"btn_Hunt", "1004", UiArt::Crosshair(96, 8, 18), 2},
                            {"btn_Gift", "1036", Gift(), 4},
                            {"btn_Setting", "1006", Gear(), 5}};
  for (int i = 0; i < 5; ++i) {
    const Entry& e = entries[i];
    // Each button takes a fifth of the bar by its anchors alone: i = 1 runs from 0.2 to 0.4 of the
    // width. With no extra size it fills its share at any screen width.
    GameObject* b = Rect(e.name, bar, Vector2(0.2f * static_cast<float>(i), 0), Vector2(0.2f * static_cast<float>(i + 1), 1),
                         Vector2(0, 0), Vector2(0, 0));
    // An image with alpha 0 is not seen but still takes touches, so the whole fifth reacts and not
    // just the icon.
    auto* hit = b->AddComponent<engine::Image>();
    hit->color = Color(1, 1, 1, 0);
    b->AddComponent<engine::LayoutElement>();
    auto* tween = b->AddComponent<LayoutElementTween>();
    GameObject* iconGo = At("Icon", b, kCentre, Vector2(0, 18), Vector2(72, 72));
    tween->_img = Picture(iconGo, e.icon, Color::white());
    tween->_txt = LocalLabel(At("Text", b, kCentre, Vector2(0, -44), Vector2(300, 44)), e.textId, type::kSmall,
                             Color::white(), engine::TextAnchor::MiddleCenter, true);
    barTween->items.emplace_back(b);
    // The handler outlives this loop, so it holds copies of handles and nothing that refers to e
    // or i. The button's animation is started before the page is opened.
    Handle<GameObject> pageHandle(pages[e.page]);
    Handle<GameObject> button(b);
    MakeButton(b, hit)->onClick.AddListener([self, pageHandle, button] {
      UIController* c = self.Get();
      if (!c) return;
      c->anim_MenuBtnClick(button.Get());
      c->MenuBtnOpen(pageHandle.Get());
    });
  }

  // ---- cracked-screen overlay ----
  GameObject* overlay = Stretched("GameFailed", hub);
  auto* overlayGroup = overlay->AddComponent<engine::CanvasGroup>();
  // The group's alpha multiplies that of everything below it, so 0 hides both images while their
  // objects stay on. The second image is disabled too and needs enabling besides the alpha.
  overlayGroup->alpha = 0;
  ui->M_GameFailedCanvasGroup = overlayGroup;
  GameObject* crack = Stretched("M_GameFailedImage", overlay);
  auto* crackImage = Picture(crack, CrackedGlass());
  crackImage->preserveAspect = false;
  ui->M_GameFailedImage = crackImage;
  GameObject* fail = Stretched("M_FailImage", overlay);
  auto* failImage = Picture(fail, Vignette());
  failImage->preserveAspect = false;
  failImage->SetEnabled(false);
  ui->M_FailImage = failImage;

  // ---- trophy fly-in ----
  GameObject* trophy = At("rawImage_Trophy", hub, kCentre, Vector2(0, 0), Vector2(420, 420));
  auto* raw = trophy->AddComponent<engine::RawImage>();
  raw->raycastTarget = false;
  // A scale of zero hides the picture without switching the object off, so raising the scale is
  // part of showing it.
  trophy->transform()->SetLocalScale(engine::Vector3::zero());
  ui->rawImage_Trophy = raw;

  // ---- prize wheel popup ----
  GameObject* rewards = Stretched("_rewards", hub);
  GameObject* dim = Stretched("_imageBG", rewards);
  auto* dimImage = dim->AddComponent<engine::Image>();
  dimImage->color = Color(0, 0, 0, 0.72f);
  ui->_imageBG = dim;
  GameObject* card = At("Card", rewards, kCentre, Vector2(0, 0), Vector2(860, 1000));
  Card(card, kForestTop, kForestBottom, 48, true, 4, Color(1, 1, 1, 0.22f));
  Shade(LocalLabel(At("Title", card, Vector2(0.5f, 1), Vector2(0, -70), Vector2(700, 90)), "1070", type::kTitle, kGold,
                   engine::TextAnchor::MiddleCenter, true)->gameObject());
  GameObject* wheel = At("_imageDraw", card, kCentre, Vector2(0, 20), Vector2(660, 660));
  ui->_imageDraw = Picture(wheel, Wheel());
  for (int k = 0; k < 7; ++k) {
    // Angles run clockwise from the top, so sine gives x and cosine gives y, and the half segment
    // puts the prize in the middle of its own. An angle of 90 degrees would give (205, 0), the
    // right-hand side. Turning by -mid makes the prize's top face the rim.
    const float mid = (static_cast<float>(k) + 0.5f) * UIController::kSegmentDegrees;
    const float rad = mid * 3.14159265f / 180.0f;
    const float r = 205;
    GameObject* prize = At("Prize" + std::to_string(k + 1), wheel, kCentre, Vector2(r * std::sin(rad), r * std::cos(rad)),
                           Vector2(210, 110));
    prize->transform()->SetLocalEulerAngles(engine::Vector3(0, 0, -mid));
    Picture(At("Coin", prize, kCentre, Vector2(0, 28), Vector2(48, 48)), UiArt::Coin(64));
    Shade(Label(At("Text", prize, kCentre, Vector2(0, -22), Vector2(200, 52)),
                std::to_string(UIController::kPrizes[k].money), type::kBody, kCream, engine::TextAnchor::MiddleCenter, true)
              ->gameObject(), 2);
  }
  // The pointer belongs to the card and the prizes to the wheel, so turning the wheel carries the
  // prizes round under a pointer that stands still.
  Picture(At("Pointer", card, kCentre, Vector2(0, 360), Vector2(80, 80)), UiArt::Arrow(96, UiArt::Direction::Down), kCream);
  GameObject* spin = At("btn_Double1", card, Vector2(0.5f, 0), Vector2(0, 90), Vector2(420, 120));
  auto* spinImage = Card(spin, Color(1.0f, 0.84f, 0.3f, 1), kGoldDark, 56, true, 4, kCream);
  Picture(At("Icon", spin, Vector2(0, 0.5f), Vector2(80, 0), Vector2(70, 70)), VideoIcon(), kInk);
  LocalLabel(At("Text", spin, kCentre, Vector2(40, 0), Vector2(280, 100)), "1071", type::kLarge + 4, kInk,
             engine::TextAnchor::MiddleCenter, true);
  MakeButton(spin, spinImage);
  spin->AddComponent<ButtonSizeChange>()->SmallSize = 0.92f;
  ui->btn_Double1 = spin;
  rewards->SetActive(false);
  ui->_rewards = rewards;

  // ---- over the panels: coin flights and the black fade ----
  GameObject* coins = Stretched("AddMoneyPanel", bg);
  // Added to bg after the hub and the popups, so the coins fly over both.
  ui->tr_AddMoneyPanel = coins->transform();
  GameObject* coin = At("Coin", coins, kCentre, Vector2(0, 0), Vector2(64, 64));
  Picture(coin, UiArt::Coin(96));
  coin->SetActive(false);
  GameObject* effect = At("AddMoneyTween", coins, kCentre, Vector2(0, 0), Vector2(10, 10));
  // The effect is handed the coin, and the controller the effect. Both are off as built, so
  // neither shows until it, or a copy of it, is activated.
  effect->AddComponent<AddMoneyTween>()->item_Money = coin;
  effect->SetActive(false);
  ui->item_AddMoneyTween = effect;
  // Becomes the last child of bg, so a fade covers the pages, the popups and the flying coins
  // alike.
  GameObject* black = Stretched("blackBg", bg);
  // Clear until a fade darkens it; it never catches touches itself.
  auto* blackImage = black->AddComponent<engine::Image>();
  blackImage->color = Color(0, 0, 0, 0);
  blackImage->raycastTarget = false;
  ui->blackBg = blackImage;
  return hub;
}

}  // namespace content::panels
