#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {

class LoopListView;
class RectTransform;

// One shown item of a LoopListView: the object a template was copied into. Items are recycled:
// when one scrolls out of view it is deactivated and handed back by the next NewListViewItem of
// its template, so the same object shows many indices over its life.
class LoopListViewItem final : public MonoBehaviour {
 public:
  void Reflect(Reflector& r) override;

  [[nodiscard]] int itemIndex() const { return itemIndex_; }
  // Unique per item object of its list, in creation order.
  [[nodiscard]] int itemId() const { return itemId_; }
  [[nodiscard]] const std::string& itemPrefabName() const { return prefabName_; }
  [[nodiscard]] LoopListView* parentListView() const { return parent_.Get(); }
  [[nodiscard]] RectTransform* cachedRectTransform() const;
  // Signed distance of the item's snap point from the viewport's snap point, along the list's
  // direction, in canvas units (0 when centred).
  [[nodiscard]] float distanceWithViewPortSnapCenter() const { return distance_; }

  // Set by whoever fills the item, to run one-time setup on a fresh object only.
  bool isInitHandlerCalled = false;
  int userIntData1 = 0;
  int userIntData2 = 0;
  std::string userStringData1;
  std::string userStringData2;

  // List side.
  void Assign(LoopListView* list, const std::string& prefabName, int itemId);
  void SetItemIndex(int index) { itemIndex_ = index; }
  void SetDistance(float d) { distance_ = d; }

 private:
  Handle<LoopListView> parent_;
  std::string prefabName_;
  int itemIndex_ = -1;
  int itemId_ = -1;
  float distance_ = 0.0f;
};

}  // namespace engine
