#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/LoopListViewItem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace engine {

enum class ListItemArrangeType { TopToBottom = 0, BottomToTop = 1, LeftToRight = 2, RightToLeft = 3 };

// A recycling list of any number of items (2,147,483,640 is fine) in its own rectangle, the
// viewport. Only the items in view exist: the provider makes each shown index's item, normally
// with NewListViewItem(templateName), which hands back a recycled object of that template or
// copies the template. Items have one fixed size along the list (itemSize, or the first
// template's) and are itemPadding apart, so every position follows from the index — the scroll
// position is a double and nothing is stored per index.
//
// The player drags the list (unless scrollEnabled is off); released, it coasts with inertia and
// springs back past the ends. With itemSnapEnable, once it has slowed down it glides until the
// item nearest to the viewport's snap point sits on it, then reports onSnapItemFinished.
// SetSnapTargetItemIndex glides to a chosen item from wherever the list is.
class LoopListView final : public MonoBehaviour,
                           public IInitializePotentialDragHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler,
                           public IScrollHandler {
 public:
  using ItemProvider = std::function<LoopListViewItem*(LoopListView&, int index)>;

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

  // ---- configuration ----
  ListItemArrangeType arrangeType = ListItemArrangeType::TopToBottom;
  // Parent of the items, stretched over the viewport (made in Awake when not set).
  Handle<RectTransform> content;
  // Size of one item along the list; 0 takes the first template's.
  float itemSize = 0.0f;
  // Space between two items.
  float itemPadding = 0.0f;
  bool itemSnapEnable = false;
  // Where along the viewport and along an item their snap points lie (0.5: the middles).
  Vector2 viewPortSnapPivot{0.5f, 0.5f};
  Vector2 itemSnapPivot{0.5f, 0.5f};
  // Seconds a snap glide takes to settle (roughly), how close counts as arrived, and the coasting
  // speed (units per second) below which a released list starts snapping.
  float snapSmoothTime = 0.3f;
  float snapFinishThreshold = 0.1f;
  float snapVelocityThreshold = 145.0f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  // Past the ends the list stretches and springs back; off, it stops at them.
  bool elastic = true;
  float elasticity = 0.1f;
  float scrollWheelSensitivity = 30.0f;
  // Whether the player can drag or wheel it; code can always move it.
  bool scrollEnabled = true;

  // Templates by their object's name. A template is usually an inactive child of content.
  void AddItemTemplate(GameObject* prefab);
  [[nodiscard]] GameObject* FindTemplate(const std::string& name) const;

  // ---- use ----
  void InitListView(int itemTotalCount, ItemProvider onGetItemByIndex);
  [[nodiscard]] bool initialized() const { return initialized_; }
  // A fresh or recycled item of the template, active, under content; null (logged) for an unknown name.
  LoopListViewItem* NewListViewItem(const std::string& templateName);
  // New item count; resetPos scrolls back to the start, else the position is kept within range.
  void SetListItemCount(int itemCount, bool resetPos = true);
  [[nodiscard]] int ItemTotalCount() const { return count_; }
  // Asks the provider again for every shown index.
  void RefreshAllShownItem();
  void RefreshItemByItemIndex(int index);
  // Scrolls at once so that item `index` starts `offset` units after the viewport's leading edge
  // (its top for vertical lists, its left for left-to-right ones); stops any movement or snap.
  void MovePanelToItemIndex(int index, float offset);
  // Glides to item `index` (clamped to the list) and snaps it.
  void SetSnapTargetItemIndex(int index);
  void ClearSnapData();
  // Jumps to the pending snap target (or the nearest item) and reports the snap as finished.
  void FinishSnapImmediately();
  // The item whose snap point is nearest the viewport's (-1 when the list is empty).
  [[nodiscard]] int CurSnapNearestItemIndex() const;
  [[nodiscard]] int snapTargetIndex() const { return snapping_ ? snapTarget_ : -1; }
  [[nodiscard]] bool isSnapping() const { return snapping_; }
  [[nodiscard]] bool isDragging() const { return dragging_; }

  [[nodiscard]] int ShownItemCount() const;
  // Shown items in index order (i from 0 to ShownItemCount() - 1).
  [[nodiscard]] LoopListViewItem* GetShownItemByIndex(int i) const;
  [[nodiscard]] LoopListViewItem* GetShownItemByItemIndex(int itemIndex) const;
  // Objects made from templates so far (shown and recycled).
  [[nodiscard]] int createdItemCount() const { return created_; }

  // Distance from the start of the list to the viewport's leading edge.
  [[nodiscard]] double scrollPosition() const { return scroll_; }
  void SetScrollPosition(double position);
  [[nodiscard]] double velocity() const { return velocity_; }
  [[nodiscard]] float viewportLength() const;
  [[nodiscard]] float resolvedItemSize() const;

  UIEvent<LoopListView*, LoopListViewItem*> onSnapItemFinished;
  UIEvent<LoopListView*, LoopListViewItem*> onSnapNearestChanged;
  UIEvent<> onBeginDrag;
  UIEvent<> onDragging;
  UIEvent<> onEndDrag;

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

  // Places the shown items for the current position, asking the provider for new indices
  // (LateUpdate does it; call it to see the items of a position at once).
  void UpdateShownItems();
  // One frame of movement (coasting, springing back, snapping) over `dt` seconds.
  void Step(float dt);

 private:
  struct Shown {
    int index;
    Handle<LoopListViewItem> item;
  };

  [[nodiscard]] bool vertical() const;
  [[nodiscard]] double stride() const;
  [[nodiscard]] double SnapScrollFor(int index) const;
  [[nodiscard]] double minScroll() const;
  [[nodiscard]] double maxScroll() const;
  [[nodiscard]] float AlongPivot(const Vector2& pivot) const;
  [[nodiscard]] float PointerAlong(const PointerEventData& eventData) const;
  void Place(LoopListViewItem* item, int index);
  void Recycle(LoopListViewItem* item);
  void RecycleAllShown();
  void FinishSnap(int index);
  void EnsureContent();

  std::vector<Handle<GameObject>> templates_;
  ItemProvider provider_;
  std::deque<Shown> shown_;
  std::map<std::string, std::vector<Handle<LoopListViewItem>>> pool_;
  int count_ = 0;
  double scroll_ = 0.0;
  double velocity_ = 0.0;
  double dragStartScroll_ = 0.0;
  float dragStartPointer_ = 0.0f;
  double lastScroll_ = 0.0;
  bool dragging_ = false;
  bool snapping_ = false;
  // A released drag (or a wheel turn) snaps once the list has slowed down.
  bool autoSnapPending_ = false;
  int snapTarget_ = 0;
  double snapVelocity_ = 0.0;
  int lastNearest_ = -1;
  int created_ = 0;
  int nextItemId_ = 0;
  bool initialized_ = false;
  bool updating_ = false;
};

}  // namespace engine
