/*
 * Copies the game manager's OnlineRevenue into the badge text every frame, skipping the update
 * while either is missing.
 */
#include "screens/OnlineRevenueBadge.h"

#include <string>

#include "battle/GameManager.h"
#include "engine/core/Reflect.h"

void OnlineRevenueBadge::Update() {
  engine::Text* t = text.Get();
  GameManager* gm = GameManager::Instance();
  if (t && gm) t->SetText(std::to_string(gm->OnlineRevenue));
}

void OnlineRevenueBadge::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("text", text);
}
