#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "screens/TrophyItem.h"

// One row of the trophy gallery: three cards, left to right.
class TrophyListItem final : public engine::MonoBehaviour {
 public:
  void Reflect(engine::Reflector& r) override;
  void Init();

  std::vector<engine::Handle<TrophyItem>> mItemList;
};
