/*
 * Reflects an item's four user fields, finds its rectangle on demand, and stores the list,
 * template name and id it is given.
 */
#include "engine/ui/LoopListViewItem.h"

#include "engine/core/Reflect.h"
#include "engine/ui/LoopListView.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LoopListViewItem::Reflect(Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("userIntData1", userIntData1);
  r.Field("userIntData2", userIntData2);
  r.Field("userStringData1", userStringData1);
  r.Field("userStringData2", userStringData2);
}

RectTransform* LoopListViewItem::cachedRectTransform() const { return RectTransform::Of(transform()); }

// Index and distance stay as they were; they have their own setters.
void LoopListViewItem::Assign(LoopListView* list, const std::string& prefabName, int itemId) {
  parent_ = list;
  prefabName_ = prefabName;
  itemId_ = itemId;
}

}  // namespace engine
