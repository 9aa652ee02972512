#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/Text.h"

struct MySceneData;

// One numbered level of the stage list, with its stars.
class LevelItem final : public engine::MonoBehaviour {
 public:
  void Reflect(engine::Reflector& r) override;

  void Init() {}
  // The star group shows only with at least one star; star i shows when i < count.
  void SetStarCount(int count);
  // No row: the content hides (there is no level 0). Otherwise the number and the stored stars.
  void SetItemData(const MySceneData* leveldata);

  engine::Handle<engine::Text> text_Level;
  std::vector<engine::Handle<engine::GameObject>> starList;
  engine::Handle<engine::GameObject> mContentRootObj;
  engine::Handle<engine::GameObject> bg;
};
