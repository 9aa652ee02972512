// The stage page of the hub: the level list, the next-scene label, Play and its neighbours.
#include <string>

#include "battle/GameManager.h"
#include "content/panels/MetaPanelKit.h"
#include "content/panels/PanelArt.h"
#include "content/panels/PanelKit.h"
#include "content/panels/RoadPanels.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LoopListView.h"
#include "engine/ui/LoopListViewItem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiArt.h"
#include "screens/LevelItem.h"
#include "screens/OnlineRevenueBadge.h"
#include "screens/ScreenSupport.h"
#include "screens/ShowNextScene.h"
#include "screens/StagePanel.h"
#include "ui/UIManager.h"

using engine::Color;
using engine::GameObject;
using engine::UiArt;
using engine::Vector2;
using namespace content::panels::palette;

namespace content::panels {

namespace {

const Vector2 kCentre(0.5f, 0.5f);
// The list advances by size plus gap, 230 + 26 = 256 per level, so six whole steps (1536) fit in
// the 1560 wide viewport.
constexpr float kItemSize = 230;
constexpr float kItemGap = 26;

// The list item "level": a card with the number and up to three stars.
GameObject* LevelTemplate(GameObject* parent) {
  GameObject* item = Rect(StagePanel::kItemTemplate, parent, Vector2(0, 0), Vector2(0, 1), Vector2(0, 0),
                          Vector2(kItemSize, 0), Vector2(0, 0.5f));
  // The list item and the level logic sit on the outer object, while everything visible goes under
  // "content". The visible part can thus be faded or scaled without touching the rectangle the
  // list positions.
  item->AddComponent<engine::LoopListViewItem>();
  auto* level = item->AddComponent<LevelItem>();
  GameObject* content = At("content", item, kCentre, Vector2(0, 0), Vector2(kItemSize, kItemSize));
  // One group lets the whole card be faded together, text and stars included.
  content->AddComponent<engine::CanvasGroup>();
  level->mContentRootObj = content;
  GameObject* bg = Stretched("bg", content);
  Card(bg, kForestTop, kForestBottom, 44, false, 5, Color(1, 0.9f, 0.6f, 0.55f));
  level->bg = bg;
  LocalLabel(At("Caption", content, Vector2(0.5f, 1), Vector2(0, -40), Vector2(200, 44)), "1009",
             type::kSmall, kMuted, engine::TextAnchor::MiddleCenter, true);
  level->text_Level = Label(At("text_Level", content, kCentre, Vector2(0, 6), Vector2(210, 110)), "1", 92,
                            kCream, engine::TextAnchor::MiddleCenter, true);
  Shade(level->text_Level.Get()->gameObject());
  // Star group → row → stars: the group is the stars' common grandparent.
  GameObject* group = At("Stars", content, Vector2(0.5f, 0), Vector2(0, 40), Vector2(200, 56));
  Card(group, Color(0, 0, 0, 0.35f), Color(0, 0, 0, 0.45f), 28);
  GameObject* row = Stretched("Row", group);
  for (int i = 0; i < 3; ++i) {
    GameObject* star = At("Star" + std::to_string(i), row, kCentre,
                          Vector2((static_cast<float>(i) - 1) * 58, 0), Vector2(52, 52));
    Picture(star, UiArt::Star(64, 5, 0.45f, kGold));
    // Stored from left to right, at x = -58, 0 and 58, so the index in the list is the star's
    // place in the row.
    level->starList.emplace_back(star);
  }
  // This object is the pattern for the list's items and not a level itself, so it stays hidden.
  item->SetActive(false);
  return item;
}

// Builds a round icon button with a caption plate on its lower edge. The circle is the button's
// target graphic, and the plate and icon are its children, so hiding the returned button's object
// hides all of it.
engine::Button* RoundButton(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
                            const std::shared_ptr<engine::Sprite>& icon, const std::string& textId) {
  GameObject* go = At(name, parent, anchor, position, Vector2(170, 170));
  auto* image =
      Picture(go, UiArt::Circle(192, Color(0.07f, 0.2f, 0.13f, 0.92f), 5, kGold), Color::white(), true);
  auto* b = go->AddComponent<engine::Button>();
  b->SetTargetGraphic(image);
  Picture(At("Icon", go, kCentre, Vector2(0, 14), Vector2(96, 96)), icon, kCream);
  // The plate is 230 wide against the button's 170, so it sticks out 30 on each side; leave room
  // for that when placing neighbours.
  GameObject* label = At("Label", go, Vector2(0.5f, 0), Vector2(0, -4), Vector2(230, 52));
  Card(label, kGold, kGoldDark, 26);
  LocalLabel(Stretched("Text", label), textId, type::kSmall, kInk, engine::TextAnchor::MiddleCenter, true);
  return b;
}

}  // namespace

// Builds the page in three parts: the level list with its labels, the two extras on the right, and
// the lower strip with Play, weapons and shop. The root stays inactive from the start until the
// end, so the order of the steps between matters less than finishing them before it is switched
// on.
GameObject* BuildStagePage(GameObject* group) {
  GameObject* root = Stretched("StagePanel", group);
  // Made inactive so the panel sees its fields when its creation step runs.
  root->SetActive(false);
  // The component sits on the root and the visible page is a child, so hiding the page leaves the
  // panel's own object active.
  auto* stage = root->AddComponent<StagePanel>();

  // First child, the page the hub's bottom bar shows and Play hides.
  GameObject* page = Stretched("Page", root);
  stage->modelContent = page;
  GameObject* viewport = At("listView2", page, Vector2(0.5f, 0), Vector2(0, 610), Vector2(1560, 270));
  // The near-zero alpha gives the viewport a graphic over its full area without a visible tint.
  viewport->AddComponent<engine::Image>()->color = Color(0, 0, 0, 0.01f);
  // Cuts off the cards that reach past the viewport's edges while the list scrolls.
  viewport->AddComponent<engine::RectMask2D>();
  GameObject* content = Stretched("Content", viewport);
  auto* list = viewport->AddComponent<engine::LoopListView>();
  list->arrangeType = engine::ListItemArrangeType::LeftToRight;
  list->content = dynamic_cast<engine::RectTransform*>(content->transform());
  // Must equal the width of the item template, which is why both use kItemSize; otherwise cards
  // would overlap or drift apart.
  list->itemSize = kItemSize;
  list->itemPadding = kItemGap;
  list->itemSnapEnable = true;
  // The template is made under the list's content and carries the name StagePanel::kItemTemplate,
  // the shared constant that keeps this layout and the panel in agreement.
  list->AddItemTemplate(LevelTemplate(content));
  stage->listView2 = list;
  // A marker under the chosen level.
  Picture(At("Pointer", page, Vector2(0.5f, 0), Vector2(0, 455), Vector2(56, 40)),
          UiArt::Arrow(64, UiArt::Direction::Up), kGold);

  // This label is driven by its own ShowNextScene component. The similarly named ShowNextText
  // below is a separate text that goes to the stage panel.
  GameObject* next = At("ShowNextScene", page, Vector2(0.5f, 0), Vector2(0, 410), Vector2(760, 50));
  auto* label = next->AddComponent<ShowNextScene>();
  label->showtex = Label(next, "", type::kBody, kCream, engine::TextAnchor::MiddleCenter, true);
  Shade(next);
  stage->ShowNextText = Label(At("ShowNextText", page, Vector2(0, 1), Vector2(220, -200), Vector2(400, 40)),
                              "", type::kSmall, kMuted, engine::TextAnchor::MiddleLeft);

  // Extras on the right: idle income (showing what is waiting) and the lucky wheel.
  engine::Button* income =
      RoundButton("btn_OnlineRevenue", page, Vector2(1, 0.5f), Vector2(-150, 170), UiArt::Coin(128), "1073");
  engine::Text* waiting =
      Label(At("text_Waiting", income->gameObject(), Vector2(0.5f, 1), Vector2(0, 22), Vector2(220, 48)), "0",
            type::kBody, kGold, engine::TextAnchor::MiddleCenter, true);
  Shade(waiting->gameObject());
  // The handler captures nothing and asks for the UIManager at the moment of the click, so the
  // manager need not exist while the page is being built.
  income->onClick.AddListener([] {
    screens::PlayClick();
    UIManager::Instance()->PushPanel(UIPanelType::OnlineRevenuePanel);
  });
  engine::Button* wheel =
      RoundButton("btn_LuckyWheel", page, Vector2(1, 0.5f), Vector2(-150, -90), Wheel(), "1070");
  wheel->onClick.AddListener([] {
    screens::PlayClick();
    UIManager::Instance()->PushPanel(UIPanelType::LuckyWheelPanel);
  });
  // The badge receives its text while the root is still inactive, so the reference is in place
  // before the page is switched on.
  income->gameObject()->AddComponent<OnlineRevenueBadge>()->text = waiting;

  // The lower part the hub slides away during a battle.
  GameObject* lower = Rect("image_BlackBg", page, Vector2(0, 0), Vector2(1, 0), Vector2(0, 0),
                           Vector2(0, 400), Vector2(0.5f, 0));
  // Fully transparent and closed to raycasts: the strip spans the page's whole width and 400 of
  // its height, and would otherwise catch touches meant for what lies behind it.
  stage->image_BlackBg = lower->AddComponent<engine::Image>();
  stage->image_BlackBg.Get()->color = Color(0, 0, 0, 0);
  stage->image_BlackBg.Get()->raycastTarget = false;
  // Play, weapon and shop are children of the strip, so they move together with it.
  stage->btn_Play =
      meta::TextButton("btn_Play", lower, Vector2(0, 50), Vector2(460, 140), "1001", false, true);
  stage->btn_Weapon =
      RoundButton("btn_Weapon", lower, Vector2(0.5f, 0.5f), Vector2(-430, 60), Rifle(), "1007");
  stage->btn_Shop = RoundButton("btn_Shop", lower, Vector2(0.5f, 0.5f), Vector2(430, 60), ShopBag(), "1002");

  // Has to stay the last step. The panel's creation step runs from here and expects the list,
  // labels and buttons assigned above; a field set after this line would come too late for it.
  root->SetActive(true);
  return root;
}

}  // namespace content::panels
