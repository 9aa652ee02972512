/*
 * Draws the ad layer's state and drives its clock. Each Update lets MaxSdk::Tick advance start-up,
 * loads and the running ad, then Refresh copies the result into the views and the public fields.
 * Clicks go the other way: the buttons call MaxSdk, which changes its own state or raises
 * callbacks. The fields are only a copy, overwritten by the next Refresh, so changing them does
 * not affect the ad.
 */
#include "sdk/MaxAdScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/MaxSdk.h"

namespace Zelk {

namespace {
// Gives null when either the path or the component is missing, so the callers can leave out a part
// the canvas lacks. The root itself must not be null.
template <class T>
T* Under(engine::GameObject* root, const char* path) {
  engine::Transform* t = root->transform()->Find(path);
  return t ? t->gameObject()->GetComponent<T>() : nullptr;
}
engine::GameObject* ObjectUnder(engine::GameObject* root, const char* path) {
  engine::Transform* t = root->transform()->Find(path);
  return t ? t->gameObject() : nullptr;
}
// Touches the object only on a real change, since Refresh asks for the same state frame after
// frame. A handle that yields nothing is skipped.
void SetActive(const engine::Handle<engine::GameObject>& h, bool on) {
  if (engine::GameObject* go = h.Get(); go && go->activeSelf() != on) go->SetActive(on);
}
}  // namespace

void MaxAdScreen::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("banner", banner);
  r.Field("mrec", mrec);
  r.Field("fullscreen", fullscreen);
  r.Field("card", card);
  r.Field("emblem", emblem);
  r.Field("countdownText", countdownText);
  r.Field("statusText", statusText);
  r.Field("progress", progress);
  r.Field("closeButton", closeButton);
  r.Field("adUnitId", adUnitId);
  r.Field("placement", placement);
  r.Field("rewarded", rewarded);
  r.Field("rewardEarned", rewardEarned);
  r.Field("canClose", canClose);
  r.Field("secondsLeft", secondsLeft);
}

void MaxAdScreen::Awake() { Wire(); }

// Refresh calls this as well as Awake, because MaxSdk may refresh the screen at any moment. The
// flag stops a second set of listeners, which would turn one click into two. The children must
// exist by the first call, since the lookups are not repeated.
void MaxAdScreen::Wire() {
  if (wired_) return;
  wired_ = true;
  engine::GameObject* root = gameObject();
  banner = ObjectUnder(root, "Banner");
  mrec = ObjectUnder(root, "MRec");
  fullscreen = ObjectUnder(root, "Fullscreen");
  card = ObjectUnder(root, "Fullscreen/Card");
  emblem = ObjectUnder(root, "Fullscreen/Card/Emblem");
  countdownText = Under<engine::Text>(root, "Fullscreen/Countdown");
  statusText = Under<engine::Text>(root, "Fullscreen/Status");
  progress = Under<engine::Image>(root, "Fullscreen/Card/Track/Progress");
  closeButton = Under<engine::Button>(root, "Fullscreen/Close");
  if (auto* b = closeButton.Get()) b->onClick.AddListener([] { MaxSdk::CloseFullscreenAd(); });
  if (auto* b = Under<engine::Button>(root, "Fullscreen/Card"))
    b->onClick.AddListener([] { MaxSdk::ClickFullscreenAd(); });
  if (auto* b = Under<engine::Button>(root, "Banner")) b->onClick.AddListener([] { MaxSdk::ClickBanner(); });
  if (auto* b = Under<engine::Button>(root, "MRec")) b->onClick.AddListener([] { MaxSdk::ClickMRec(); });
}

void MaxAdScreen::Update() {
  // Ticking first makes the views show this frame's state rather than the last one's.
  MaxSdk::Tick(engine::Time::unscaledDeltaTime());
  Refresh();
}

void MaxAdScreen::Refresh() {
  Wire();
  const MaxSdk::ShowingAd& ad = MaxSdk::showingAd();
  // A full-screen ad covers the banner and the rectangle, as it would on a phone.
  SetActive(banner, MaxSdk::IsBannerShowing() && !ad.active);
  SetActive(mrec, MaxSdk::IsMRecShowing() && !ad.active);
  SetActive(fullscreen, ad.active);
  if (!ad.active) {
    // Without this reset the last ad's id and reward flags would linger after it closed.
    adUnitId.clear();
    placement.clear();
    rewarded = rewardEarned = canClose = false;
    secondsLeft = 0;
    return;
  }
  adUnitId = ad.adUnitId;
  placement = ad.placement;
  rewarded = ad.rewarded;
  rewardEarned = ad.rewardGiven;
  const float left = std::max(0.0f, ad.duration - ad.elapsed);
  // Rounded up, so the number reaches 0 only when the time is over: 0.2 s into a 5 s ad, 4.8 s are
  // left and 5 is shown.
  secondsLeft = static_cast<int>(std::ceil(left));
  // A rewarded video can be left at any time (without the reward); an interstitial only after
  // its countdown.
  canClose = ad.rewarded || left <= 0;
  if (auto* b = closeButton.Get(); b && b->gameObject()->activeSelf() != canClose)
    b->gameObject()->SetActive(canClose);
  if (auto* t = countdownText.Get()) {
    if (left <= 0) {
      t->SetText("");
    } else if (ad.rewarded) {
      t->SetText("Reward in " + std::to_string(secondsLeft) + " s");
    } else {
      t->SetText("Close in " + std::to_string(secondsLeft) + " s");
    }
  }
  if (auto* t = statusText.Get()) {
    if (!ad.rewarded) {
      t->SetText("");
    } else if (ad.rewardGiven) {
      t->SetText("Reward earned! Close the ad to collect it.");
    } else {
      t->SetText("Watch to the end to earn your reward. Closing now gives nothing.");
    }
  }
  if (auto* p = progress.Get()) {
    // The bar grows by moving its right anchor: 3.75 s of 15 gives 0.25, a quarter of the track. A
    // duration of 0, which the settings allow, counts as done and avoids a division by zero.
    const float done = ad.duration > 0 ? std::clamp(ad.elapsed / ad.duration, 0.0f, 1.0f) : 1.0f;
    if (auto* rt = p->gameObject()->GetComponent<engine::RectTransform>())
      rt->SetAnchorMax(engine::Vector2(done, 1));
  }
  // The card breathes and its emblem turns, so the ad reads as a moving video.
  const float phase = ad.elapsed * 2.0f;
  if (engine::GameObject* c = card.Get()) {
    // The motion follows the ad's elapsed time, so it goes on while the game's time scale is 0.
    // The scale stays within 0.975 and 1.025.
    const float s = 1.0f + 0.025f * std::sin(phase);
    c->transform()->SetLocalScale(engine::Vector3(s, s, 1));
  }
  if (engine::GameObject* e = emblem.Get()) {
    // Swings up to 12 degrees each way. The factors 0.7 here and 1.6 below give the turn and the
    // bob different periods, so they do not move in step.
    e->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, 12.0f * std::sin(phase * 0.7f)));
    const float bob = 1.0f + 0.08f * std::sin(phase * 1.6f);
    e->transform()->SetLocalScale(engine::Vector3(bob, bob, 1));
  }
}

}  // namespace Zelk
