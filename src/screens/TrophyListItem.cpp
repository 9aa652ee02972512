/*
 * Passes Init on to each linked card of a gallery row, skipping empty handles.
 */
#include "screens/TrophyListItem.h"

#include "engine/core/Reflect.h"

void TrophyListItem::Reflect(engine::Reflector& r) { r.Field("mItemList", mItemList); }

void TrophyListItem::Init() {
  for (const auto& card : mItemList) {
    if (TrophyItem* item = card.Get()) item->Init();
  }
}
