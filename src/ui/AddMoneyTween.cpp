/*
 * Plays the money reward effect each time its object is enabled: coins burst out from the centre,
 * then fly one after another to the money icon, and the money text pulses as they land. One
 * routine drives the phases by timed waits, with list_Item carrying the coins from spawning to
 * flight and hiding. It ends by deactivating its own object, so activating that object again
 * replays the effect.
 */
#include "ui/AddMoneyTween.h"

#include "battle/GameObjectPool.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/random/Random.h"
#include "engine/routine/Waits.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UIController.h"

using engine::GameObject;
using engine::Vector3;

void AddMoneyTween::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("item_Money", item_Money);
  r.Field("itemCount", itemCount);
  r.Field("list_Item", list_Item);
}

void AddMoneyTween::OnEnable() { StartCoroutine(Run()); }

engine::Routine AddMoneyTween::Run() {
  // Coins left in the list by an earlier run must not fly with the new ones.
  list_Item.clear();
  // Each coin is followed by its interval, the last one too: ten coins take 0.4 s to appear.
  for (int i = 0; i < itemCount; ++i) {
    SpawnCoin();
    co_await engine::WaitForSeconds(kSpawnInterval);
  }
  co_await engine::WaitForSeconds(0.1f);
  for (size_t i = 0; i < list_Item.size(); ++i) {
    // A coin destroyed meanwhile comes through as null; FlyCoin ignores it and the rhythm of the
    // others is kept.
    FlyCoin(list_Item[i].Get());
    co_await engine::WaitForSeconds(kFlyInterval);
  }
  // Covers the last coin's 0.5 s flight and the 0.2 s text pulse after it.
  co_await engine::WaitForSeconds(1.0f);
  for (auto& h : list_Item) {
    if (GameObject* coin = h.Get()) coin->SetActive(false);
  }
  list_Item.clear();
  gameObject()->SetActive(false);
}

void AddMoneyTween::SpawnCoin() {
  GameObject* tmpl = item_Money.Get();
  GameObject* coin = tmpl ? GameObjectPool::Instance()->CreateObject(tmpl, transform()) : nullptr;
  if (!coin) return;
  // A reused copy may still stand where its last flight ended.
  coin->transform()->SetLocalPosition(Vector3::zero());
  coin->transform()->SetLocalRotation(engine::Quaternion::identity());
  coin->transform()->SetLocalScale(Vector3::one());
  coin->SetActive(true);
  list_Item.emplace_back(coin);
  const float x = static_cast<float>(engine::Random::Range(-100, 100));
  const float y = static_cast<float>(engine::Random::Range(-100, 100));
  engine::LocalMoveTo(coin->transform(), Vector3(x, y, 0), 0.2f);
}

void AddMoneyTween::FlyCoin(GameObject* coin) {
  UIController* hub = UIController::Instance();
  engine::Image* icon = hub ? hub->image_Money.Get() : nullptr;
  if (!coin || !icon) return;
  // Stops the spread from SpawnCoin, which would pull against the flight. A single coin takes off
  // after 0.04 + 0.1 = 0.14 s, before its 0.2 s spread is over.
  engine::Tweens::Kill(coin->transform());
  engine::MoveTo(coin->transform(), icon->transform()->position(), 0.5f)
      .SetEase(engine::Ease::InQuart)
      .OnComplete([h = engine::Handle<UIController>(hub)] {
        // Resolved again on landing, since the controller may have gone during the flight.
        UIController* c = h.Get();
        engine::Text* text = c ? c->text_Money.Get() : nullptr;
        if (!text) return;
        engine::Sequence s = engine::Tweens::Sequence();
        s.Append(engine::ScaleTo(text->transform(), 1.2f, 0.1f));
        s.Append(engine::ScaleTo(text->transform(), 1.0f, 0.1f));
      });
}
