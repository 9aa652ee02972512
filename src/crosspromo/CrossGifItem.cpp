/*
 * Exposes a thumbnail's widgets, game and counters to the engine's reflection, and stores the game
 * it is given.
 */
#include "crosspromo/CrossGifItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/platform/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"

void CrossGifItem::Reflect(engine::Reflector& r) {
  r.Field("btn_Click", btn_Click);
  r.Field("Icon", Icon);
  r.Field("Select", Select);
  // The game as JSON text: the engine's fields hold no records.
  packageNeedView_ = packageNeed.game_name.empty() && packageNeed.package_name.empty()
                         ? std::string()
                         : engine::Json::Dump(packageNeed.ToJson());
  // The text is rebuilt from packageNeed on each call, so a value written to this field does not
  // reach packageNeed.
  r.Field("CrossPackageNeed", packageNeedView_);
  r.Field("gameIndex", gameIndex);
  r.Field("frameShown", frameShown);
  r.Field("framesShownTotal", framesShownTotal);
}

void CrossGifItem::GifInit(const CrossPackageNeed& need) {
  packageNeed = need;
  // An item without a button still keeps its game.
  if (engine::Button* b = btn_Click.Get()) b->gameObject()->SetActive(true);
}
