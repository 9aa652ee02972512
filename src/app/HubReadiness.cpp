/*
 * Runs a chain of checks, from plain state tests to a raycast at the Play button's centre, and
 * stops at the first that fails, handing its reason to the caller. The order matters, since each
 * pointer is tested before a later step uses it. A true result leaves `why` as it was.
 */
#include "app/HubReadiness.h"

#include "battle/GameManager.h"
#include "battle/WaveManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "screens/StagePanel.h"

namespace startup {

bool HubInteractive(std::string* why) {
  auto no = [why](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  StagePanel* stage = StagePanel::instance();
  if (!stage) return no("there is no stage page");
  const GameManager* gm = GameManager::Instance();
  if (!gm || gm->gameState != GameState::Menu) return no("the game is not in the menu");
  if (!WaveManager::instance()) return no("no battle scene is loaded");
  // cantouchplay must be true for the page to count as ready; false is reported as loading too.
  if (stage->IsLoading() || !stage->cantouchplay) return no("the stage page is loading a scene");
  engine::Button* play = stage->btn_Play.Get();
  if (!play || !play->gameObject()->activeInHierarchy()) return no("the Play button is not shown");
  if (!play->IsInteractable()) return no("the Play button is not interactable");
  engine::EventSystem* events = engine::EventSystem::current();
  if (!events) return no("there is no event system");
  engine::Vector2 centre;
  if (!engine::EventSystem::ScreenCenterOf(play->gameObject(), centre))
    return no("the Play button has no rectangle");
  if (engine::UiSystem* ui = engine::UiSystem::Current()) ui->UpdateCanvases();
  const auto hits = events->RaycastAll(centre);
  if (hits.empty()) return no("nothing at the Play button takes a click");
  // Only the front hit counts. It may be a child of the button, so the walk climbs its parents
  // until it meets the button or runs out.
  for (engine::GameObject* go = hits.front().gameObject.Get(); go;
       go = go->transform()->parent() ? go->transform()->parent()->gameObject() : nullptr) {
    if (go == play->gameObject()) return true;
  }
  return no("something covers the Play button");
}

}  // namespace startup
