/*
 * Keeps a list of damage numbers and draws them through a callback registered with the UI overlay
 * while the component is enabled. Show appends an item, and Update passes unscaled time to Tick,
 * which works out rise, alpha and scale from the age and drops finished items. Draw then projects
 * the remaining ones through a camera that renders to the screen.
 */
#include "engine/render/CombatText.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/render/BitmapDigits.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/UiOverlay.h"
#include "engine/time/Time.h"

namespace engine {

void CombatText::Awake() { instance_ = this; }

void CombatText::OnEnable() {
  if (UiOverlay* ui = UiOverlay::Current()) {
    // Above the game's canvases, which use orders below 100.
    producerId_ = ui->AddProducer(100, [h = Handle<CombatText>(this)](UiDrawList& list) {
      if (CombatText* ct = h.Get(); ct && ct->drawDigits) ct->Draw(list);
    });
  }
}

void CombatText::OnDisable() {
  // 0 means no callback was registered, as when OnEnable found no overlay.
  if (producerId_ != 0) {
    if (Engine* e = Engine::CurrentOrNull()) {
      if (UiOverlay* ui = e->GetSubsystem<UiOverlay>()) ui->RemoveProducer(producerId_);
    }
    producerId_ = 0;
  }
}

void CombatText::OnDestroy() {
  // A newer display may have taken over instance_ in its Awake, and that one must stay.
  if (instance_.Get() == this) instance_ = nullptr;
}

void CombatText::Reflect(Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("CombatTextCanvas", CombatTextCanvas);
  r.Field("lifetime", lifetime);
  r.Field("criticalLifetime", criticalLifetime);
  r.Field("risePixels", risePixels);
  r.Field("fontSize", fontSize);
  r.Field("criticalScale", criticalScale);
  r.Field("normalColor", normalColor);
  r.Field("criticalColor", criticalColor);
  r.Field("maxItems", maxItems);
  r.Field("drawDigits", drawDigits);
}

CombatText* CombatText::Instance() { return instance_.Get(); }

void CombatText::Initialize() {
  initialized_ = true;
  items_.clear();
}

void CombatText::Show(int number, const Vector3& worldPosition, bool critical) {
  Item item;
  item.text = std::to_string(number);
  item.worldPosition = worldPosition;
  item.critical = critical;
  item.color = critical ? criticalColor : normalColor;
  // The floor keeps Tick from dividing by a zero lifetime.
  item.lifetime = std::max(0.05f, critical ? criticalLifetime : lifetime);
  item.scale = critical ? criticalScale : 1.0f;
  // A maxItems of 0 or less means no cap.
  items_.push_back(item);
  // Oldest first out when a burst of hits floods the screen.
  if (maxItems > 0 && static_cast<int>(items_.size()) > maxItems) {
    items_.erase(items_.begin(), items_.begin() + (static_cast<int>(items_.size()) - maxItems));
  }
}

void CombatText::Update() { Tick(Time::unscaledDeltaTime()); }

void CombatText::Tick(float dt) {
  for (auto& it : items_) {
    it.age += dt;
    // t runs from 0 to 1 over the item's life. With risePixels = 90, t = 0.5 gives a rise of 90 *
    // 0.75 = 67.5 at full alpha, and t = 0.75 gives an alpha of 0.5.
    const float t = Mathf::Clamp01(it.age / it.lifetime);
    // Quick rise that slows down; fully visible for the first half, then fading out.
    it.rise = risePixels * (1.0f - (1.0f - t) * (1.0f - t));
    it.alpha = t < 0.5f ? 1.0f : 1.0f - (t - 0.5f) / 0.5f;
    // Starts again from the base scale each time, so the pop does not build up: with criticalScale
    // 1.6 it begins near 1.6 * 1.4 = 2.24 and is back to 1.6 at t = 0.1.
    const float base = it.critical ? criticalScale : 1.0f;
    // Criticals pop: larger for the first tenth of their life.
    it.scale = it.critical && t < 0.1f ? base * (1.0f + (0.1f - t) * 4.0f) : base;
  }
  items_.erase(
      std::remove_if(items_.begin(), items_.end(), [](const Item& i) { return i.age >= i.lifetime; }),
      items_.end());
}

Vector3 CombatText::ScreenPosition(const Item& item, const Camera& camera) const {
  Vector3 p = camera.WorldToScreenPoint(item.worldPosition);
  // risePixels is meant for a height of 720, so on a 1440-pixel target a rise of 90 becomes 180.
  p.y += item.rise * static_cast<float>(camera.targetHeight()) / 720.0f;
  return p;
}

void CombatText::Draw(UiDrawList& list) const {
  if (items_.empty()) return;
  Camera* cam = Camera::main();
  // Without a tagged main camera, the last enabled one that draws to the screen is used.
  if (!cam) {
    for (Camera* c : Camera::allCameras()) {
      if (!c->targetTexture()) cam = c;
    }
  }
  // Positions from a camera with a target texture are in that texture's pixels and would not fit
  // the overlay.
  if (!cam || cam->targetTexture()) return;
  const float unit = static_cast<float>(Screen::height()) / 720.0f;
  for (const auto& it : items_) {
    const Vector3 p = ScreenPosition(it, *cam);
    // Also drops points behind the camera, whose projected x and y are mirrored.
    if (p.z <= cam->nearClipPlane) continue;
    Color c = it.color;
    c.a *= it.alpha;
    const float h = fontSize * it.scale * unit;
    // A dark copy under the number keeps it readable on bright sky.
    BitmapDigits::Draw(list, it.text, {p.x + h * 0.08f, p.y - h * 0.08f}, h, {0.0f, 0.0f, 0.0f, c.a * 0.6f});
    BitmapDigits::Draw(list, it.text, {p.x, p.y}, h, c);
  }
}

}  // namespace engine
