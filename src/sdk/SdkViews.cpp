/*
 * Builds the framework's own screens in code: the tips canvas, the developer menu and the canvas
 * that shows the ads. RegisterSdkViews hands the first two to the resource system as builder
 * functions, while BuildMaxAdsCanvas creates its canvas at once and returns it. The small helpers
 * at the top place a rectangle, a panel or a label, and the builders stack them into trees. The
 * component that drives the developer menu or the ads is attached last, when its tree is complete.
 * Object names and child order matter, because other code finds the parts by them.
 */
#include "sdk/SdkViews.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiArt.h"
#include "sdk/MaxAdScreen.h"
#include "sdk/ZDebugView.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace Zelk {

namespace {

// Places a new object under `parent`, or at the top level when `parent` is null. With equal
// anchors `size` is the plain size; with spread anchors it is added to the span between them, so a
// negative value makes an inset.
GameObject* Rect(const char* name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 position,
                 Vector2 size) {
  GameObject* go = parent ? GameObject::Create(name, parent->transform()) : GameObject::Create(name);
  auto* rt = go->AddComponent<engine::RectTransform>();
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return go;
}

GameObject* Centered(const char* name, GameObject* parent, Vector2 position, Vector2 size) {
  return Rect(name, parent, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), position, size);
}

// Fills the parent: the anchors span it from corner to corner and the size adds nothing.
GameObject* Stretched(const char* name, GameObject* parent) {
  return Rect(name, parent, Vector2(0, 0), Vector2(1, 1), Vector2(0, 0), Vector2(0, 0));
}

engine::Image* Panel(GameObject* go, const Color& top, const Color& bottom, float radius,
                     bool raycast = true) {
  return engine::UiArt::AddRoundedPanel(go, top, bottom, radius, raycast);
}

engine::Text* Label(GameObject* go, const std::string& text, int size, const Color& color,
                    engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter, bool bold = false) {
  auto* t = go->AddComponent<engine::Text>();
  t->SetText(text);
  t->fontSize = size;
  t->color = color;
  t->alignment = anchor;
  // Labels take no presses, so a press on the text reaches the button it is drawn on.
  t->raycastTarget = false;
  if (bold) t->fontStyle = engine::FontStyle::Bold;
  return t;
}

// Makes a live root canvas that can receive presses. The two template builders below repeat the
// same scaler settings because they start from CreateTemplate instead; change the reference size
// in each place, or the screens will scale differently.
GameObject* Canvas(const char* name, int order) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<engine::RectTransform>();
  auto* canvas = go->AddComponent<engine::Canvas>();
  canvas->sortingOrder = order;
  canvas->overrideSorting = true;
  auto* scaler = go->AddComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = Vector2(1920, 1080);
  scaler->matchWidthOrHeight = 0.5f;
  go->AddComponent<engine::GraphicRaycaster>();
  return go;
}

const Color kInk(0.08f, 0.1f, 0.09f, 1);
const Color kCream(0.98f, 0.95f, 0.86f, 1);
const Color kGold(1.0f, 0.78f, 0.22f, 1);
const Color kForestTop(0.16f, 0.42f, 0.27f, 1);
const Color kForestBottom(0.07f, 0.22f, 0.15f, 1);

// "Ad" in a small yellow badge: every ad says what it is.
void AdBadge(GameObject* parent, Vector2 anchor, Vector2 position) {
  // The one anchor serves as both minimum and maximum, so the badge keeps its 64 by 36 size
  // whatever the parent's size, and `position` counts from that anchor point.
  GameObject* badge = Rect("AdBadge", parent, anchor, anchor, position, Vector2(64, 36));
  // Raycast is off, so a press on the badge counts as a press on the ad below it.
  Panel(badge, kGold, kGold, 8, false);
  Label(Stretched("Text", badge), "Ad", 24, kInk, engine::TextAnchor::MiddleCenter, true);
}

// Builds the canvas for short messages. It lies above the ads (900 against 800), yet it must not
// steal their presses: it has no raycaster, its panel is no raycast target and its group blocks
// nothing.
std::unique_ptr<GameObject> BuildTipsTemplate() {
  auto tmpl = GameObject::CreateTemplate(kTipsCanvasResource);
  GameObject* root = tmpl.get();
  root->AddComponent<engine::RectTransform>();
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortingOrder = kTipsCanvasOrder;
  canvas->overrideSorting = true;
  auto* scaler = root->AddComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = Vector2(1920, 1080);
  scaler->matchWidthOrHeight = 0.5f;
  // The mask first, the text as its first child: the tips look them up by position.
  GameObject* mask = Centered("mask", root, Vector2(0, -300), Vector2(1100, 120));
  Panel(mask, Color(0, 0, 0, 0.78f), Color(0, 0, 0, 0.78f), 24, false);
  auto* group = mask->AddComponent<engine::CanvasGroup>();
  group->blocksRaycasts = false;
  group->interactable = false;
  // The text spans the mask less 40 by 16 units: 1100 by 120 leaves 1060 by 104.
  GameObject* text = Rect("Text", mask, Vector2(0, 0), Vector2(1, 1), Vector2(0, 0), Vector2(-40, -16));
  auto* t = Label(text, "", 36, Color::white());
  // A long message shrinks from 36 down to 18 to fit the box.
  t->resizeTextForBestFit = true;
  t->resizeTextMinSize = 18;
  t->resizeTextMaxSize = 36;
  return tmpl;
}

// Builds the developer menu: a toggle button, a list and a single row inside it. Unlike the tips
// canvas it needs a raycaster, since its buttons must receive presses.
std::unique_ptr<GameObject> BuildDebugViewTemplate() {
  auto tmpl = GameObject::CreateTemplate(kDebugViewResource);
  GameObject* root = tmpl.get();
  root->AddComponent<engine::RectTransform>();
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortingOrder = kDebugViewOrder;
  canvas->overrideSorting = true;
  auto* scaler = root->AddComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = Vector2(1920, 1080);
  scaler->matchWidthOrHeight = 0.5f;
  root->AddComponent<engine::GraphicRaycaster>();
  // A small button in the top-left corner opens the list of developer entries.
  GameObject* toggle = Rect("Toggle", root, Vector2(0, 1), Vector2(0, 1), Vector2(70, -50), Vector2(110, 60));
  auto* toggleImage = Panel(toggle, Color(0.2f, 0.2f, 0.25f, 0.85f), Color(0.1f, 0.1f, 0.12f, 0.85f), 12);
  toggle->AddComponent<engine::Button>()->SetTargetGraphic(toggleImage);
  Label(Stretched("Text", toggle), "DEV", 26, Color::white(), engine::TextAnchor::MiddleCenter, true);
  // With centred pivots the toggle reaches from 20 to 80 units below the top edge, and the list,
  // 560 high around 360, from 80 to 640. The list therefore opens right under the button without
  // covering it.
  GameObject* list = Rect("List", root, Vector2(0, 1), Vector2(0, 1), Vector2(330, -360), Vector2(560, 560));
  Panel(list, Color(0.12f, 0.12f, 0.15f, 0.92f), Color(0.08f, 0.08f, 0.1f, 0.92f), 18);
  // One row template, copied per entry by the view.
  GameObject* row = Rect("Row", list, Vector2(0.5f, 1), Vector2(0.5f, 1), Vector2(0, -50), Vector2(520, 72));
  auto* rowImage = Panel(row, Color(0.3f, 0.32f, 0.4f, 1), Color(0.22f, 0.24f, 0.3f, 1), 12);
  row->AddComponent<engine::Button>()->SetTargetGraphic(rowImage);
  Label(Rect("Text", row, Vector2(0, 0), Vector2(1, 1), Vector2(0, 0), Vector2(-24, 0)), "", 28,
        Color::white(), engine::TextAnchor::MiddleLeft);
  // Both start inactive: the row is a pattern and not an entry, and the list stays closed at
  // first.
  row->SetActive(false);
  list->SetActive(false);
  root->AddComponent<ZDebugView>();
  return tmpl;
}

}  // namespace

// The HasPrefab checks make repeated calls harmless and leave a prefab that is already registered
// under the name in place. What is registered is a builder, so this call itself creates no
// objects.
void RegisterSdkViews() {
  if (!engine::Resources::HasPrefab(kTipsCanvasResource)) {
    engine::Resources::RegisterPrefab(kTipsCanvasResource, [] { return BuildTipsTemplate(); });
  }
  if (!engine::Resources::HasPrefab(kDebugViewResource)) {
    engine::Resources::RegisterPrefab(kDebugViewResource, [] { return BuildDebugViewTemplate(); });
  }
}

// Builds the banner, the medium rectangle and the full-screen ad under one root. The banner, the
// rectangle and the card are each a single button: their panel is the raycast target, and the
// pictures, labels and badges on them let presses through.
GameObject* BuildMaxAdsCanvas() {
  GameObject* root = Canvas("MaxAds", kAdCanvasOrder);
  engine::Object::DontDestroyOnLoad(root);

  // The banner: a strip at the bottom centre.
  GameObject* banner =
      Rect("Banner", root, Vector2(0.5f, 0), Vector2(0.5f, 0), Vector2(0, 62), Vector2(980, 120));
  auto* bannerImage = Panel(banner, kForestTop, kForestBottom, 14);
  banner->AddComponent<engine::Button>()->SetTargetGraphic(bannerImage);
  GameObject* bannerIcon =
      Rect("Icon", banner, Vector2(0, 0.5f), Vector2(0, 0.5f), Vector2(70, 0), Vector2(84, 84));
  auto* coin = bannerIcon->AddComponent<engine::Image>();
  coin->SetSprite(engine::UiArt::Coin(128));
  coin->raycastTarget = false;
  // The title is 980 - 260 = 720 wide and its centre is shifted by 40, so it runs from 170 to 890.
  // That keeps it between the icon, which ends at 112, and the badge, which starts at 892. Widen
  // it only together with a look at these two.
  Label(Rect("Title", banner, Vector2(0, 0.5f), Vector2(1, 0.5f), Vector2(40, 16), Vector2(-260, 50)),
        "Ridgeline Outfitters", 38, kCream, engine::TextAnchor::MiddleLeft, true);
  Label(Rect("Line", banner, Vector2(0, 0.5f), Vector2(1, 0.5f), Vector2(40, -28), Vector2(-260, 36)),
        "Scopes, boots and blinds for every season", 26, Color(0.85f, 0.92f, 0.86f, 1),
        engine::TextAnchor::MiddleLeft);
  AdBadge(banner, Vector2(1, 0.5f), Vector2(-56, 0));
  banner->SetActive(false);

  // The medium rectangle, centred.
  GameObject* mrec = Centered("MRec", root, Vector2(0, 40), Vector2(600, 500));
  auto* mrecImage = Panel(mrec, Color(0.2f, 0.33f, 0.52f, 1), Color(0.09f, 0.16f, 0.3f, 1), 24);
  mrec->AddComponent<engine::Button>()->SetTargetGraphic(mrecImage);
  GameObject* star = Centered("Emblem", mrec, Vector2(0, 90), Vector2(170, 170));
  auto* starImage = star->AddComponent<engine::Image>();
  starImage->SetSprite(engine::UiArt::Star(160, 5, 0.45f, kGold));
  starImage->raycastTarget = false;
  Label(Centered("Title", mrec, Vector2(0, -40), Vector2(560, 60)), "Lakeside Lodge", 44, Color::white(),
        engine::TextAnchor::MiddleCenter, true);
  Label(Centered("Line", mrec, Vector2(0, -100), Vector2(560, 80)),
        "A cabin by the water, a fire at night.\nBook your weekend.", 26, Color(0.86f, 0.9f, 1, 1));
  GameObject* cta = Centered("Action", mrec, Vector2(0, -190), Vector2(300, 70));
  // This looks like a button but has none of its own; with raycast off, a press on it goes to the
  // button of the whole rectangle.
  Panel(cta, kGold, Color(0.93f, 0.6f, 0.12f, 1), 30, false);
  Label(Stretched("Text", cta), "Learn more", 30, kInk, engine::TextAnchor::MiddleCenter, true);
  AdBadge(mrec, Vector2(0, 1), Vector2(46, -30));
  mrec->SetActive(false);

  // The full-screen ad: a dark backdrop that takes every press, a promotional card, the
  // countdown and the close button.
  GameObject* full = Stretched("Fullscreen", root);
  auto* backdrop = full->AddComponent<engine::Image>();
  backdrop->color = Color(0.02f, 0.03f, 0.04f, 0.94f);
  GameObject* card = Centered("Card", full, Vector2(0, 0), Vector2(980, 640));
  auto* cardImage = Panel(card, Color(0.93f, 0.55f, 0.18f, 1), Color(0.55f, 0.2f, 0.1f, 1), 36);
  card->AddComponent<engine::Button>()->SetTargetGraphic(cardImage);
  GameObject* emblem = Centered("Emblem", card, Vector2(0, 130), Vector2(230, 230));
  auto* emblemImage = emblem->AddComponent<engine::Image>();
  emblemImage->SetSprite(engine::UiArt::Coin(256));
  emblemImage->raycastTarget = false;
  Label(Centered("Headline", card, Vector2(0, -40), Vector2(900, 80)), "Harvest Moon Festival", 60,
        Color::white(), engine::TextAnchor::MiddleCenter, true);
  Label(Centered("Body", card, Vector2(0, -120), Vector2(900, 90)),
        "Three nights of music, lanterns and roasted chestnuts.\nTickets on sale now.", 32,
        Color(1, 0.93f, 0.84f, 1));
  GameObject* track = Centered("Track", card, Vector2(0, -240), Vector2(820, 26));
  // The trough of the progress bar; it stays at full width while the bar inside it changes.
  Panel(track, Color(0, 0, 0, 0.35f), Color(0, 0, 0, 0.35f), 12, false);
  GameObject* progress = Rect("Progress", track, Vector2(0, 0), Vector2(1, 1), Vector2(0, 0), Vector2(0, 0));
  // The bar grows by its right anchor, so its rounded ends keep their shape.
  Panel(progress, kGold, Color(1.0f, 0.66f, 0.16f, 1), 12, false);
  // The size adds nothing to the anchor span, so a right anchor of 0 means an empty bar. An anchor
  // x of 0.5 would fill 410 of the track's 820 units.
  progress->GetComponent<engine::RectTransform>()->SetAnchorMax(Vector2(0, 1));
  AdBadge(card, Vector2(0, 1), Vector2(60, -40));
  // The text is right-aligned and its box ends 120 units from the right edge, where the close
  // button starts at 112, so the two do not overlap. It is empty until a countdown is set.
  Label(Rect("Countdown", full, Vector2(1, 1), Vector2(1, 1), Vector2(-330, -70), Vector2(420, 70)), "", 36,
        Color::white(), engine::TextAnchor::MiddleRight);
  Label(Rect("Status", full, Vector2(0.5f, 0), Vector2(0.5f, 0), Vector2(0, 110), Vector2(1200, 60)), "", 34,
        Color(0.9f, 0.9f, 0.9f, 1));
  // A child of the full-screen object and not of the card, so it stays in the screen's corner,
  // apart from the card's own button.
  GameObject* close = Rect("Close", full, Vector2(1, 1), Vector2(1, 1), Vector2(-70, -70), Vector2(84, 84));
  auto* closeImage = close->AddComponent<engine::Image>();
  closeImage->SetSprite(engine::UiArt::Circle(128, Color(1, 1, 1, 0.92f)));
  close->AddComponent<engine::Button>()->SetTargetGraphic(closeImage);
  Label(Stretched("Text", close), "×", 56, kInk, engine::TextAnchor::MiddleCenter, true);
  full->SetActive(false);

  // Attached last because the root is live: the banner, the rectangle and the full-screen part
  // already exist, though hidden, when this component joins them.
  root->AddComponent<MaxAdScreen>();
  return root;
}

}  // namespace Zelk
