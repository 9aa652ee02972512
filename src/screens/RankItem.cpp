/*
 * Fills one ranking row from its index and SaveData's totalRank. As the index grows the place
 * number falls and the stars rise, so row 0 is the last place with no stars and the final row is
 * place 1.
 */
#include "screens/RankItem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/math/NumberFormat.h"
#include "engine/random/Random.h"
#include "profile/SaveData.h"
#include "screens/RankNames.h"
#include "screens/ScreenSupport.h"
#include "ui/UIController.h"

void RankItem::Reflect(engine::Reflector& r) {
  r.Field("image_Country", image_Country);
  r.Field("text_Name", text_Name);
  r.Field("text_Rank", text_Rank);
  r.Field("image_Rank", image_Rank);
  r.Field("text_Up", text_Up);
  r.Field("text_Star", text_Star);
  r.Field("array_Name", array_Name);
}

void RankItem::Awake() {
  if (array_Name.empty()) array_Name = RankNames();
}

int RankItem::PlaceOfRow(int itemIndex, int totalRank) { return totalRank - itemIndex; }

long long RankItem::StarsOfRow(int itemIndex, int totalRank) {
  // kTotalStars is a double, so fractions survive until the rounding: with 1000 places each row is
  // worth 15 stars and row 400 gets 6000. The lower bound of 1 prevents a division by zero.
  return static_cast<long long>(std::nearbyint(kTotalStars / std::max(totalRank, 1) * itemIndex));
}

void RankItem::SetItemData(int itemIndex) {
  const int total = std::max(SaveData::Instance().totalRank, 1);
  if (engine::Text* t = text_Rank.Get()) t->SetText("NO." + std::to_string(PlaceOfRow(itemIndex, total)));
  if (engine::Text* t = text_Star.Get()) t->SetText(engine::FormatNumber(StarsOfRow(itemIndex, total)));
  if (UIController* hub = screens::Hub(); hub && !hub->list_County.empty()) {
    const auto& flags = hub->list_County;
    if (engine::Image* img = image_Country.Get()) {
      // Each call draws again, so a row refilled for the same index can change its flag and name.
      img->SetSprite(flags[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(flags.size())))].Get());
    }
  }
  if (!array_Name.empty()) {
    if (engine::Text* t = text_Name.Get()) {
      t->SetText(array_Name[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(array_Name.size())))]);
    }
  }
}
