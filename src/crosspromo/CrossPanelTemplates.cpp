/*
 * Builds the promotion panel and its thumbnail item in code and registers both as prefabs. The
 * canvas builder runs BuildLayout once for landscape and once for portrait, then copies the widget
 * pointers of each into the matching fields of CrossPrefab. Both layouts start inactive, so one
 * must be activated before the panel shows anything. The thumbnail builder does the same for
 * CrossGifItem, whose button stays off until GifInit.
 */
#include "crosspromo/CrossPanelTemplates.h"

#include <memory>
#include <string>

#include "crosspromo/CrossDownManager.h"
#include "crosspromo/CrossGifItem.h"
#include "crosspromo/CrossPrefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/platform/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiArt.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

const Color kInk(0.07f, 0.08f, 0.1f, 1);
const Color kCream(0.98f, 0.95f, 0.86f, 1);
const Color kGold(1.0f, 0.78f, 0.22f, 1);
const Color kAmber(0.93f, 0.56f, 0.12f, 1);
const Color kNightTop(0.1f, 0.13f, 0.19f, 1);
const Color kNightBottom(0.03f, 0.04f, 0.07f, 1);

// Both anchors sit on one point, so the size is fixed and the position is an offset from that
// point. With anchor (1, 1), a position of (-58, -56) lies 58 units left of and 56 below the
// parent's top-right corner.
GameObject* Rect(const char* name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size) {
  GameObject* go = GameObject::Create(name, parent->transform());
  auto* rt = go->AddComponent<engine::RectTransform>();
  rt->SetAnchors(anchor, anchor);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return go;
}

GameObject* Centered(const char* name, GameObject* parent, Vector2 position, Vector2 size) {
  return Rect(name, parent, Vector2(0.5f, 0.5f), position, size);
}

// With the anchors on opposite corners, the size delta is added to the parent's size. An inset of
// 8 gives -16, which leaves 8 units free on each side; a negative inset of -5 gives +10 and
// reaches 5 units past each side.
GameObject* Stretched(const char* name, GameObject* parent, Vector2 inset = Vector2(0, 0)) {
  GameObject* go = GameObject::Create(name, parent->transform());
  auto* rt = go->AddComponent<engine::RectTransform>();
  rt->SetAnchors(Vector2(0, 0), Vector2(1, 1));
  rt->SetSizeDelta(Vector2(-2 * inset.x, -2 * inset.y));
  rt->SetAnchoredPosition(Vector2(0, 0));
  return go;
}

engine::Image* Panel(GameObject* go, const Color& top, const Color& bottom, float radius, bool raycast) {
  return engine::UiArt::AddRoundedPanel(go, top, bottom, radius, raycast);
}

engine::Text* Label(GameObject* go, const std::string& text, int size, const Color& color,
                    bool bold = false) {
  auto* t = go->AddComponent<engine::Text>();
  t->SetText(text);
  t->fontSize = size;
  t->color = color;
  t->alignment = engine::TextAnchor::MiddleCenter;
  // Labels lie over buttons, so they must let presses through to the button's graphic.
  t->raycastTarget = false;
  if (bold) t->fontStyle = engine::FontStyle::Bold;
  return t;
}

// The nine widgets of one layout.
struct Layout {
  // These pointers are borrowed: the objects belong to the template under construction.
  GameObject* root = nullptr;
  engine::VideoPlayer* video = nullptr;
  GameObject* mask = nullptr;
  engine::Image* countdownImage = nullptr;
  engine::Text* countdownText = nullptr;
  engine::Button* close = nullptr;
  engine::Transform* content = nullptr;
  engine::Text* title = nullptr;
  engine::Button* download = nullptr;
};

// BuildCanvasTemplate fills this by position, so a change in the order of the members must be
// repeated in both of its lists. Apart from `corner`, positions are offsets from the centre of the
// layout.
struct Placement {
  Vector2 video, videoSize;
  Vector2 title, titleSize;
  Vector2 strip, stripSize;
  Vector2 download, downloadSize;
  Vector2 corner;  // countdown and close, from the top-right corner
};

// Builds one orientation under the canvas. Objects are created from back to front, with the
// backdrop first and the corner widgets last; keep that order when adding one.
Layout BuildLayout(GameObject* canvas, const char* name, const Placement& p) {
  Layout l;
  l.root = Stretched(name, canvas);
  // The backdrop takes every press, so nothing behind the panel reacts while it is up.
  Panel(Stretched("Backdrop", l.root), kNightTop, kNightBottom, 4, true);

  // The frame is 16 units larger than the video both ways, so 800 x 450 gets a frame of 816 x 466,
  // a border of 8 on each side.
  GameObject* frame = Centered("VideoFrame", l.root, p.video, p.videoSize + Vector2(16, 16));
  Panel(frame, Color(0.2f, 0.24f, 0.3f, 1), Color(0.12f, 0.14f, 0.18f, 1), 18, false);
  GameObject* video = Centered("Video", l.root, p.video, p.videoSize);
  auto* raw = video->AddComponent<engine::RawImage>();
  raw->raycastTarget = false;
  l.video = video->AddComponent<engine::VideoPlayer>();
  // Playback waits until other code starts it.
  l.video->playOnAwake = false;
  l.video->isLooping = true;
  // Covers the picture until the first frame of a video is there.
  l.mask = Stretched("VideoMask", video);
  auto* maskImage = l.mask->AddComponent<engine::Image>();
  maskImage->color = Color(0.05f, 0.06f, 0.08f, 1);
  maskImage->raycastTarget = false;
  Label(Stretched("Text", l.mask), "Loading", 30, Color(0.7f, 0.74f, 0.8f, 1));
  // As a child of the video, anchored to its top-left corner, the badge follows the video's place
  // and size in both layouts.
  GameObject* badge = Rect("AdBadge", video, Vector2(0, 1), Vector2(44, -26), Vector2(64, 34));
  Panel(badge, kGold, kGold, 8, false);
  Label(Stretched("Text", badge), "Ad", 22, kInk, true);

  GameObject* title = Centered("Title", l.root, p.title, p.titleSize);
  l.title = Label(title, "", 36, kCream, true);

  GameObject* strip = Centered("Strip", l.root, p.strip, p.stripSize + Vector2(24, 16));
  Panel(strip, Color(1, 1, 1, 0.08f), Color(1, 1, 1, 0.04f), 20, false);
  // The content is a sibling of the strip's background, not its child, and leaves out the extra 24
  // x 16 units of margin.
  GameObject* content = Centered("Content", l.root, p.strip, p.stripSize);
  auto* row = content->AddComponent<engine::HorizontalLayoutGroup>();
  row->spacing = 14;
  row->childAlignment = engine::TextAnchor::MiddleCenter;
  // The group only places the items, which keep their own size. Five thumbnails of 116 with gaps
  // of 14 take 5 * 116 + 4 * 14 = 636 units and fit both strips (700 and 660); six would need 766.
  row->childControlWidth = false;
  row->childControlHeight = false;
  row->childForceExpandWidth = false;
  row->childForceExpandHeight = false;
  l.content = content->transform();

  GameObject* download = Centered("btn_Download", l.root, p.download, p.downloadSize);
  auto* downloadImage = Panel(download, kGold, kAmber, 30, true);
  l.download = download->AddComponent<engine::Button>();
  // The button's graphic is the panel made above with raycasts on, since the label over it takes
  // no presses.
  l.download->SetTargetGraphic(downloadImage);
  Label(Stretched("Text", download), "Download", 40, kInk, true);

  GameObject* countdown = Rect("CountDown", l.root, Vector2(1, 1), p.corner, Vector2(76, 76));
  auto* ring = countdown->AddComponent<engine::Image>();
  ring->SetSprite(engine::UiArt::Ring(128, 12, kGold));
  // A radial fill starting at the top lets the ring show the remaining time through its fill
  // amount.
  ring->type = engine::Image::Type::Filled;
  ring->fillMethod = engine::Image::FillMethod::Radial360;
  ring->fillOrigin = static_cast<int>(engine::Image::Origin360::Top);
  ring->raycastTarget = false;
  l.countdownImage = ring;
  l.countdownText = Label(Stretched("Text", countdown), "5", 32, kCream, true);

  GameObject* close = Rect("btn_Close", l.root, Vector2(1, 1), p.corner, Vector2(72, 72));
  auto* closeImage = close->AddComponent<engine::Image>();
  closeImage->SetSprite(engine::UiArt::Circle(128, Color(0, 0, 0, 0.55f), 6, kCream));
  l.close = close->AddComponent<engine::Button>();
  l.close->SetTargetGraphic(closeImage);
  Label(Stretched("Text", close), "\u00d7", 46, kCream, true);
  // The close button shares its corner with the countdown, so it starts hidden and must be
  // activated before the panel can be closed with it.
  close->SetActive(false);
  return l;
}

std::unique_ptr<GameObject> BuildCanvasTemplate() {
  auto tmpl = GameObject::CreateTemplate("CrossCanvas");
  GameObject* root = tmpl.get();
  root->AddComponent<engine::RectTransform>();
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortingOrder = kCrossCanvasOrder;
  canvas->overrideSorting = true;
  auto* scaler = root->AddComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = Vector2(1280, 720);
  // A match of 1 scales by height alone: a screen 1080 pixels high gives 1080 / 720 = 1.5,
  // whatever its width.
  scaler->matchWidthOrHeight = 1;
  root->AddComponent<engine::GraphicRaycaster>();

  // Landscape in 1280 × 720 units, portrait in 720 × 1280, both from the centre.
  const Layout hor =
      BuildLayout(root, "HorizontalPrefab",
                  {Vector2(0, 88), Vector2(800, 450), Vector2(0, -166), Vector2(800, 48), Vector2(-130, -274),
                   Vector2(700, 124), Vector2(454, -274), Vector2(250, 100), Vector2(-58, -56)});
  // At 680 units the video leaves 20 free on each side of the 720, and 680 x 382 keeps nearly the
  // 16:9 shape of the landscape 800 x 450.
  const Layout ver =
      BuildLayout(root, "VerticalPrefab",
                  {Vector2(0, 300), Vector2(680, 382), Vector2(0, 60), Vector2(680, 56), Vector2(0, -120),
                   Vector2(660, 124), Vector2(0, -340), Vector2(420, 110), Vector2(-58, -56)});
  hor.root->SetActive(false);
  ver.root->SetActive(false);

  auto* prefab = root->AddComponent<CrossPrefab>();
  // A widget added to Layout has to be assigned twice here, once from `hor` and once from `ver`;
  // otherwise one orientation is left with an unset field.
  prefab->HorizontalPrefab = hor.root;
  prefab->HorVideo = hor.video;
  prefab->HorVideoMask = hor.mask;
  prefab->Image_HorCountDown = hor.countdownImage;
  prefab->Text_HorCountDown = hor.countdownText;
  prefab->btn_HorClose = hor.close;
  prefab->HorContent = hor.content;
  prefab->text_HorTitle = hor.title;
  prefab->btn_HorDownload = hor.download;
  prefab->VerticalPrefab = ver.root;
  prefab->VerVideo = ver.video;
  prefab->VerVideoMask = ver.mask;
  prefab->Image_VerCountDown = ver.countdownImage;
  prefab->Text_VerCountDown = ver.countdownText;
  prefab->btn_VerClose = ver.close;
  prefab->VerContent = ver.content;
  prefab->text_VerTitle = ver.title;
  prefab->btn_VerDownload = ver.download;
  return tmpl;
}

std::unique_ptr<GameObject> BuildGifItemTemplate() {
  auto tmpl = GameObject::CreateTemplate("GifItem");
  GameObject* root = tmpl.get();
  auto* rt = root->AddComponent<engine::RectTransform>();
  rt->SetSizeDelta(Vector2(116, 116));
  Panel(root, Color(0.22f, 0.26f, 0.32f, 1), Color(0.14f, 0.16f, 0.2f, 1), 16, false);
  // The inset of 8 leaves a picture of 100 x 100 inside the 116 x 116 item.
  GameObject* icon = Stretched("Icon", root, Vector2(8, 8));
  icon->AddComponent<engine::RawImage>()->raycastTarget = false;
  // Code that gives the icon a picture must also activate it.
  icon->SetActive(false);
  // The marker reaches 5 units past the item on each side, 126 x 126 in all, and so stays within
  // the gap of 14 between neighbours.
  GameObject* select = Stretched("Select", root, Vector2(-5, -5));
  engine::UiArt::RoundedRectStyle ring;
  ring.width = 96;
  ring.height = 96;
  ring.radius = 20;
  // A clear fill leaves only the gold border, so the marker does not hide the icon under it.
  ring.fill = Color(0, 0, 0, 0);
  ring.fillBottom = Color(0, 0, 0, 0);
  ring.borderWidth = 6;
  ring.border = kGold;
  auto* selectImage = select->AddComponent<engine::Image>();
  selectImage->SetSprite(engine::UiArt::RoundedRect(ring));
  // Slicing stretches the 96-unit sprite to 126 without distorting its rounded corners.
  selectImage->type = engine::Image::Type::Sliced;
  selectImage->raycastTarget = false;
  select->SetActive(false);
  GameObject* button = Stretched("btn_Click", root);
  auto* hit = button->AddComponent<engine::Image>();
  // The image is fully transparent and serves only as the press area; the item's other graphics
  // have raycasts off.
  hit->color = Color(1, 1, 1, 0);
  auto* b = button->AddComponent<engine::Button>();
  b->SetTargetGraphic(hit);
  // GifInit activates this object, so an item without a game cannot be pressed.
  button->SetActive(false);
  auto* item = root->AddComponent<CrossGifItem>();
  item->btn_Click = b;
  item->Icon = icon->GetComponent<engine::RawImage>();
  item->Select = select;
  return tmpl;
}

}  // namespace

void RegisterCrossPanelTemplates() {
  // A prefab already registered under the name is kept, which also makes a second call harmless.
  // What is registered is the builder function, not a finished object, and it must be in place
  // before the panel is loaded by name.
  if (!engine::Resources::HasPrefab(CrossDownManager::kPanelResource)) {
    engine::Resources::RegisterPrefab(CrossDownManager::kPanelResource, [] { return BuildCanvasTemplate(); });
  }
  if (!engine::Resources::HasPrefab(CrossPrefab::kGifItemResource)) {
    engine::Resources::RegisterPrefab(CrossPrefab::kGifItemResource, [] { return BuildGifItemTemplate(); });
  }
}
