/*
 * Fills one entry of the stage list from a level row: the number comes from the row, the stars
 * from the profile's star map under the same id. SetStarCount then turns that count into visible
 * objects.
 */
#include "screens/LevelItem.h"

#include "data/MySceneData.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "profile/SaveData2.h"

void LevelItem::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("text_Level", text_Level);
  r.Field("starList", starList);
  r.Field("mContentRootObj", mContentRootObj);
  r.Field("bg", bg);
}

void LevelItem::SetStarCount(int count) {
  // The stars' common grandparent is the group that frames them.
  if (!starList.empty()) {
    if (engine::GameObject* star = starList.front().Get()) {
      engine::Transform* parent = star->transform()->parent();
      engine::Transform* group = parent ? parent->parent() : nullptr;
      if (group) group->gameObject()->SetActive(count > 0);
    }
  }
  for (size_t i = 0; i < starList.size(); ++i) {
    // With three stars and a count of 2, stars 0 and 1 show and star 2 hides. A count above the
    // list size shows them all.
    if (engine::GameObject* star = starList[i].Get()) star->SetActive(static_cast<int>(i) < count);
  }
}

void LevelItem::SetItemData(const MySceneData* leveldata) {
  engine::GameObject* content = mContentRootObj.Get();
  if (!leveldata) {
    if (content) content->SetActive(false);
    return;
  }
  if (content) content->SetActive(true);
  if (engine::Text* t = text_Level.Get()) t->SetText(std::to_string(leveldata->id));
  const auto& stars = SaveData2::Instance().List_LevelStarCount();
  const auto it = stars.find(leveldata->id);
  // A level absent from the map has no stored result and counts as 0 stars, which also hides the
  // framing group.
  SetStarCount(it == stars.end() ? 0 : it->second);
}
