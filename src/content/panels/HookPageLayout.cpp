// The animal book page, and the display models its cameras film.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/animals/Animals.h"
#include "content/panels/MetaPanelKit.h"
#include "content/panels/PanelKit.h"
#include "content/panels/RoadPanels.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/PosedMeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiArt.h"
#include "screens/HookPanel.h"

using engine::Color;
using engine::GameObject;
using engine::UiArt;
using engine::Vector2;
using engine::Vector3;
using namespace content::panels::palette;

namespace content::panels {

namespace {

const Vector2 kCentre(0.5f, 0.5f);
// Far below every battle scene and beyond the battle cameras' reach; filmed on a layer of its own.
const Vector3 kDisplayOrigin(0, -4000, 0);
// Used both as the layer number of the models and as a bit of the cameras' mask, 1 << 30, so it
// has to stay within the bits of an int.
constexpr int kDisplayLayer = 30;
constexpr int kPictureWidth = 700, kPictureHeight = 420;

// A layer is set per object and is not handed down to children, so the whole tree is walked,
// parent before children.
void SetLayerDeep(engine::Transform* t, int layer) {
  t->gameObject()->SetLayer(layer);
  for (int i = 0; i < t->childCount(); ++i) SetLayerDeep(t->GetChild(i), layer);
}

// One display model: the animal's model parts (no controller, collider or agent), and a camera
// framing it from the front left into its own picture.
void AddDisplayModel(engine::Transform* parent, const content::animals::Species& species, int slot) {
  GameObject* holder = GameObject::Create(species.name, parent);
  holder->transform()->SetLocalPosition(Vector3(static_cast<float>(slot) * 60.0f, 0, 0));
  GameObject* prefab = engine::Resources::LoadPrefab(content::animals::TemplatePath(species));
  // If the template or its mesh is missing, the slot is still made, empty and with a size of 1, so
  // the slots keep the order of the species. The true argument also finds renderers on inactive
  // objects.
  auto* posed = prefab ? prefab->GetComponentInChildren<engine::PosedMeshRenderer>(true) : nullptr;
  float height = 1, length = 1;
  if (posed) {
    GameObject* model = engine::Object::Instantiate(posed->gameObject(), holder->transform());
    model->SetActive(true);
    model->transform()->SetLocalPosition(Vector3::zero());
    model->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));
    // Measured after the quarter turn. The larger of x and z counts as the length, and the floor
    // of 0.05 keeps the span above zero, so the camera does not end up on its own target.
    const engine::Bounds b = model->GetComponent<engine::PosedMeshRenderer>()->bounds();
    height = std::max(0.05f, b.size().y);
    length = std::max({0.05f, b.size().x, b.size().z});
    SetLayerDeep(model->transform(), kDisplayLayer);
  }
  GameObject* camGo = GameObject::Create("Camera", holder->transform());
  auto* cam = camGo->AddComponent<engine::Camera>();
  // The span is the larger of the two needs. A model 1.5 high and 2.5 long gives max(2.4, 2.75) =
  // 2.75, so the camera goes to about (-1.51, 1.13, -4.13) from the holder and looks at a point
  // 0.675 above it.
  const float span = std::max(height * 1.6f, length * 1.1f);
  camGo->transform()->SetLocalPosition(Vector3(-span * 0.55f, height * 0.75f, -span * 1.5f));
  camGo->transform()->LookAt(holder->transform()->position() + Vector3(0, height * 0.45f, 0));
  cam->fieldOfView = 40;
  cam->nearClipPlane = 0.01f;
  cam->farClipPlane = span * 10;
  cam->cullingMask = 1 << kDisplayLayer;
  cam->clearFlags = engine::CameraClearFlags::SolidColor;
  cam->backgroundColor = Color(0.62f, 0.74f, 0.62f, 1);
  cam->depth = -10;
  // Only one model is shown at a time, so the cameras share one picture (one per animal was
  // about 2 MiB of colour and depth each).
  static std::weak_ptr<engine::RenderTexture> shared;
  std::shared_ptr<engine::RenderTexture> picture = shared.lock();
  if (!picture) shared = picture = engine::RenderTexture::Create(kPictureWidth, kPictureHeight);
  // The cameras get a bare pointer and the other static is only a weak one, so this list is what
  // keeps the picture alive. Later calls find the same picture and add nothing.
  static std::vector<std::shared_ptr<engine::RenderTexture>> keep;
  if (keep.empty() || keep.back() != picture) keep.push_back(picture);
  cam->SetTargetTexture(picture.get());
  holder->SetActive(false);
}

}  // namespace

// The root is off while the fields are filled, so the panel's start-up code does not meet a half
// built page; it is switched on at the very end. Page must stay the root's first child, because
// the hub's MakePage takes child 0 of a builder's root as the page.
GameObject* BuildHookPage(GameObject* group) {
  GameObject* root = Stretched("HookPanel", group);
  root->SetActive(false);
  auto* book = root->AddComponent<HookPanel>();
  GameObject* page = Stretched("Page", root);
  GameObject* body = At("body", page, kCentre, Vector2(0, 20), Vector2(1100, 620));
  Card(body, Color(0.13f, 0.30f, 0.20f, 0.95f), Color(0.05f, 0.14f, 0.09f, 0.95f), 36, true, 4,
       Color(1, 1, 1, 0.22f));
  GameObject* title = At("Title", body, Vector2(0.5f, 1), Vector2(0, 0), Vector2(620, 100));
  Card(title, kGold, kGoldDark, 40, false, 3, kCream);
  LocalLabel(Stretched("Text", title), "1077", type::kLarge, kInk, engine::TextAnchor::MiddleCenter, true);

  GameObject* frame =
      At("Frame", body, kCentre, Vector2(0, 30), Vector2(kPictureWidth + 16, kPictureHeight + 16));
  Card(frame, Color(1, 0.92f, 0.7f, 0.9f), kGoldDark, 24);
  GameObject* picture = At("target", frame, kCentre, Vector2(0, 0), Vector2(kPictureWidth, kPictureHeight));
  book->target = picture->AddComponent<engine::RawImage>();
  book->Text_Name = Label(At("Text_Name", body, kCentre, Vector2(0, 190), Vector2(700, 80)), "", type::kTitle,
                          kCream, engine::TextAnchor::MiddleCenter, true);
  Shade(book->Text_Name.Get()->gameObject());
  // The bounty row: the money and its coin are placed about this row's centre.
  GameObject* row = At("BountyRow", body, kCentre, Vector2(0, 150), Vector2(0, 0));
  // The row has no size and lies 150 above the body's centre, so an offset of -370 puts its
  // children 220 below that centre.
  GameObject* bounty = At("Bounty", row, kCentre, Vector2(-300, -370), Vector2(220, 50));
  LocalLabel(bounty, "1078", type::kSmall, kMuted, engine::TextAnchor::MiddleRight, true);
  GameObject* money = At("Text_Money", row, kCentre, Vector2(0, -370), Vector2(220, 70));
  book->Text_Money = Label(money, "0", type::kLarge, kGold, engine::TextAnchor::MiddleCenter, true);
  // The coin and the money start at the same point and overlap until one of them is moved.
  GameObject* coin = At("text_icon", row, kCentre, Vector2(0, -370), Vector2(70, 70));
  Picture(coin, UiArt::Coin(96));
  book->text_icon = dynamic_cast<engine::RectTransform*>(coin->transform());

  auto arrow = [&](const char* name, float x, UiArt::Direction dir) {
    GameObject* go = At(name, body, kCentre, Vector2(x, 30), Vector2(120, 160));
    auto* image = Card(go, kGold, kGoldDark, 40, true, 3, kCream);
    Picture(At("Icon", go, kCentre, Vector2(0, 0), Vector2(80, 80)), UiArt::Arrow(96, dir), kInk);
    auto* b = go->AddComponent<engine::Button>();
    b->SetTargetGraphic(image);
    return b;
  };
  book->Button_Left = arrow("Button_Left", -480, UiArt::Direction::Left);
  book->Button_Right = arrow("Button_Right", 480, UiArt::Direction::Right);

  // The display models live for the run beside the interface.
  GameObject* displays = GameObject::Create("HookDisplay");
  // The models outlive scene changes, so building the page a second time would add a second set
  // beside the first.
  engine::Object::DontDestroyOnLoad(displays);
  displays->transform()->SetPosition(kDisplayOrigin);
  int slot = 0;
  // The slot number follows AllSpecies(), so child n of the display parent is species n, standing
  // at x = 60 * n.
  for (const auto& species : content::animals::AllSpecies())
    AddDisplayModel(displays->transform(), species, slot++);
  book->DisplayParent = displays->transform();

  root->SetActive(true);
  return root;
}

}  // namespace content::panels
