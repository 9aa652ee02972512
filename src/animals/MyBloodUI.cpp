/*
 * Runs an animal's health bar: styles it once and hides it, then shows, fills or hides it on
 * request. Awake must come before the first SetBlood, because its last step deactivates the
 * object. While a camera is known, Update keeps turning the parent pivot towards it.
 */
#include "animals/MyBloodUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

using engine::GameObject;
using engine::Image;
using engine::Transform;

void MyBloodUI::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("playerPos", playerPos);
  r.Field("HealthBar", HealthBar);
}

void MyBloodUI::Awake() {
  // The set-up runs once, before the first hit can show the bar: the spawner copies a bar whose
  // Start has not run yet, and SetBlood may arrive in the same frame.
  if (setUp_) return;
  // Set before the work, since a second pass would multiply the scale by 1.5 again and hide a bar
  // already in use.
  setUp_ = true;
  gameObject()->SetLayer(kLayer);
  Transform* t = transform();
  if (t->childCount() > 0) {
    // The first child is the background, made half transparent; its own first child is the fill,
    // coloured green.
    Transform* back = t->GetChild(0);
    if (auto* image = back->GetComponent<Image>()) {
      engine::Color c = image->color;
      c.a = 0.5f;
      image->color = c;
    }
    if (back->childCount() > 0) {
      if (auto* fillImage = back->GetChild(0)->GetComponent<Image>()) fillImage->color = engine::Color(0.2f, 1.0f, 0.0f, 1.0f);
    }
  }
  t->SetLocalScale(t->localScale() * 1.5f);
  gameObject()->SetActive(false);
}

void MyBloodUI::Start() {
  if (GameObject* camera = GameObject::Find("SceneCamera")) playerPos = camera->transform();
}

void MyBloodUI::Update() { CalculateUI(); }

void MyBloodUI::SetBlood(float ratio) {
  gameObject()->SetActive(true);
  if (Image* bar = HealthBar.Get()) bar->SetFillAmount(ratio);
}

void MyBloodUI::Open() {
  Image* bar = HealthBar.Get();
  // A bar without an image still opens, as there is no fill to call empty.
  if (bar != nullptr && bar->fillAmount() == 0.0f) return;
  gameObject()->SetActive(true);
}

void MyBloodUI::Close() { gameObject()->SetActive(false); }

void MyBloodUI::CalculateUI() {
  Transform* pivot = transform()->parent();
  Transform* target = playerPos.Get();
  // Nothing turns until a parent exists and the camera handle resolves.
  if (pivot == nullptr || target == nullptr) return;
  pivot->LookAt(target);
}

bool MyBloodUI::isShown() const { return gameObject()->activeSelf(); }

// A missing image reads as 0, the same as an empty bar.
float MyBloodUI::fill() const {
  Image* bar = HealthBar.Get();
  return bar != nullptr ? bar->fillAmount() : 0.0f;
}
