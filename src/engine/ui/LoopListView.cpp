/*
 * Shows a long list with only the items in view, reusing objects as it scrolls. The position is
 * one number, scroll_, measured from the list's start in the arrange direction; drags, the wheel,
 * inertia, springs and snapping all change it, and UpdateShownItems turns it into a run of
 * consecutive indices. Items that leave the run go to a pool keyed by template name, and the
 * provider, normally through NewListViewItem, supplies those that enter. InitListView must run
 * first, as nothing is shown or moved before it. LateUpdate advances the motion and then refreshes
 * the items.
 */
#include "engine/ui/LoopListView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/time/Time.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {
namespace {

// More shown items than this means a wrong item size; the rest are left out rather than made.
constexpr int64_t kMaxShownItems = 512;

// A critically damped spring on doubles (positions of long lists need the precision).
double SmoothDamp(double current, double target, double& velocity, double smoothTime, double dt) {
  // The floor keeps omega finite when the smooth time is zero.
  smoothTime = std::max(0.0001, smoothTime);
  const double omega = 2.0 / smoothTime;
  const double x = omega * dt;
  // A rational approximation of exp(-x): at x = 1 it gives 1 / 2.715, about 0.368.
  const double decay = 1.0 / (1.0 + x + 0.48 * x * x + 0.235 * x * x * x);
  const double change = current - target;
  const double temp = (velocity + omega * change) * dt;
  // The velocity belongs to the caller and carries over between frames, so it has to be set anew
  // when a different motion starts.
  velocity = (velocity - omega * temp) * decay;
  double result = target + (change + temp) * decay;
  // Never past the target.
  if ((target - current > 0) == (result > target)) {
    result = target;
    velocity = 0;
  }
  return result;
}

// Resistance grows with the overshoot and the result stays below length: 100 past the end of a 100
// long view shows as about 35.
double Rubber(double over, double length) {
  if (length <= 0) return 0;
  return (1.0 - 1.0 / (over * 0.55 / length + 1.0)) * length;
}

}  // namespace

void LoopListView::Awake() {
  if (!RectTransform::Of(transform())) gameObject()->AddComponent<RectTransform>();
  EnsureContent();
}

// Ends a drag without onEndDrag and without arming the automatic snap. A snap already running is
// not cancelled.
void LoopListView::OnDisable() {
  dragging_ = false;
  velocity_ = 0;
}

void LoopListView::Reflect(Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("arrangeType", arrangeType);
  r.Field("content", content);
  r.Field("itemSize", itemSize);
  r.Field("itemPadding", itemPadding);
  r.Field("itemSnapEnable", itemSnapEnable);
  r.Field("viewPortSnapPivot", viewPortSnapPivot);
  r.Field("itemSnapPivot", itemSnapPivot);
  r.Field("snapSmoothTime", snapSmoothTime);
  r.Field("snapFinishThreshold", snapFinishThreshold);
  r.Field("snapVelocityThreshold", snapVelocityThreshold);
  r.Field("inertia", inertia);
  r.Field("decelerationRate", decelerationRate);
  r.Field("elastic", elastic);
  r.Field("elasticity", elasticity);
  r.Field("scrollWheelSensitivity", scrollWheelSensitivity);
  r.Field("scrollEnabled", scrollEnabled);
  r.Field("templates", templates_);
  onSnapItemFinished.Reflect(r, "onSnapItemFinished");
  onSnapNearestChanged.Reflect(r, "onSnapNearestChanged");
  onBeginDrag.Reflect(r, "onBeginDrag");
  onDragging.Reflect(r, "onDragging");
  onEndDrag.Reflect(r, "onEndDrag");
}

// Stretches the content over the whole view, overwriting any other placement. The content itself
// does not scroll; Place moves the items inside it.
void LoopListView::EnsureContent() {
  RectTransform* c = content.Get();
  if (!c) {
    GameObject* go = GameObject::Create("Content", transform());
    c = go->AddComponent<RectTransform>();
    content = c;
  }
  c->SetAnchors(Vector2::zero(), Vector2::one());
  c->SetPivot(Vector2(0.5f, 0.5f));
  c->SetSizeDelta(Vector2::zero());
  c->SetAnchoredPosition(Vector2::zero());
}

void LoopListView::AddItemTemplate(GameObject* prefab) {
  if (!prefab) return;
  for (const auto& t : templates_) {
    if (t.Get() == prefab) return;
  }
  templates_.emplace_back(prefab);
  // A template kept in the scene is not an item of its own.
  if (!prefab->isTemplate() && prefab->activeSelf()) prefab->SetActive(false);
}

// Registered templates take precedence over a child of the content with the same name.
GameObject* LoopListView::FindTemplate(const std::string& name) const {
  for (const auto& t : templates_) {
    if (GameObject* g = t.Get(); g && g->name() == name) return g;
  }
  if (const RectTransform* c = content.Get()) {
    if (Transform* t = c->Find(name)) return t->gameObject();
  }
  return nullptr;
}

bool LoopListView::vertical() const {
  return arrangeType == ListItemArrangeType::TopToBottom || arrangeType == ListItemArrangeType::BottomToTop;
}

// Converts a pivot to a fraction measured from the edge where the list starts: for TopToBottom, y
// = 1 gives 0 and y = 0.25 gives 0.75.
float LoopListView::AlongPivot(const Vector2& pivot) const {
  switch (arrangeType) {
    case ListItemArrangeType::TopToBottom:
      return 1.0f - pivot.y;
    case ListItemArrangeType::BottomToTop:
      return pivot.y;
    case ListItemArrangeType::LeftToRight:
      return pivot.x;
    case ListItemArrangeType::RightToLeft:
      return 1.0f - pivot.x;
  }
  return 0.5f;
}

float LoopListView::viewportLength() const {
  const auto* rt = RectTransform::Of(transform());
  if (!rt) return 0.0f;
  const Rect r = rt->rect();
  return std::fabs(vertical() ? r.height : r.width);
}

// One size serves for all items: the explicit itemSize, else the first live template's rectangle,
// else that of a shown item. Items of differing lengths are therefore still spaced evenly.
float LoopListView::resolvedItemSize() const {
  if (itemSize > 0) return itemSize;
  for (const auto& t : templates_) {
    if (const GameObject* g = t.Get()) {
      if (const auto* rt = RectTransform::Of(g->transform())) {
        const Rect r = rt->rect();
        return std::fabs(vertical() ? r.height : r.width);
      }
    }
  }
  for (const auto& s : shown_) {
    if (const LoopListViewItem* item = s.item.Get()) {
      if (const RectTransform* rt = item->cachedRectTransform()) {
        const Rect r = rt->rect();
        return std::fabs(vertical() ? r.height : r.width);
      }
    }
  }
  return 0.0f;
}

double LoopListView::stride() const { return static_cast<double>(resolvedItemSize()) + itemPadding; }

// The scroll at which the item's snap point meets the view's. With size 100, padding 10, view 300
// and both pivots centred, index 2 gives 220 + 50 - 150 = 120.
double LoopListView::SnapScrollFor(int index) const {
  return static_cast<double>(index) * stride() +
         static_cast<double>(resolvedItemSize()) * AlongPivot(itemSnapPivot) -
         static_cast<double>(viewportLength()) * AlongPivot(viewPortSnapPivot);
}

// Snapping may need room before the list's start: in the same setup index 0 snaps at -100. The
// result is never above 0 and maxScroll is never below 0, which keeps the bounds passed to
// std::clamp in order.
double LoopListView::minScroll() const {
  double lo = 0.0;
  if (itemSnapEnable && count_ > 0) lo = std::min(lo, SnapScrollFor(0));
  return lo;
}

double LoopListView::maxScroll() const {
  if (count_ <= 0) return 0.0;
  // The last item has no padding after it. Five items of 100 with padding 10 are 540 long, so a
  // view of 300 ends at 240, or at 340 when the last item must reach a centred snap point.
  const double length = static_cast<double>(count_) * stride() - itemPadding;
  double hi = std::max(0.0, length - viewportLength());
  if (itemSnapEnable) hi = std::max(hi, SnapScrollFor(count_ - 1));
  return hi;
}

void LoopListView::InitListView(int itemTotalCount, ItemProvider onGetItemByIndex) {
  EnsureContent();
  RecycleAllShown();
  provider_ = std::move(onGetItemByIndex);
  count_ = std::max(0, itemTotalCount);
  scroll_ = 0.0;
  velocity_ = 0.0;
  snapping_ = false;
  autoSnapPending_ = false;
  // No real index is -1, so the refresh below reports the nearest item even if it is the same as
  // before; an empty list stays at -1 and reports nothing.
  lastNearest_ = -1;
  initialized_ = true;
  UpdateShownItems();
}

// Meant to be called from the provider, since the list tracks only the items the provider returns.
// A pooled item comes back with its old content, so the provider has to fill it again.
LoopListViewItem* LoopListView::NewListViewItem(const std::string& templateName) {
  auto& free = pool_[templateName];
  while (!free.empty()) {
    Handle<LoopListViewItem> h = free.back();
    free.pop_back();
    // A pooled object may have been destroyed meanwhile; its handle is dropped and the next one
    // tried.
    if (LoopListViewItem* item = h.Get()) {
      item->gameObject()->SetActive(true);
      return item;
    }
  }
  GameObject* tmpl = FindTemplate(templateName);
  if (!tmpl) {
    Log::Error("LoopListView '{}': no item template named '{}'", gameObject()->name(), templateName);
    return nullptr;
  }
  EnsureContent();
  GameObject* go = Object::Instantiate(tmpl, content->transform(), false);
  if (!go) return nullptr;
  LoopListViewItem* item = go->GetComponent<LoopListViewItem>();
  if (!item) item = go->AddComponent<LoopListViewItem>();
  item->Assign(this, templateName, nextItemId_++);
  // Cleared only on creation, so one-time setup that sets this flag is not repeated when the item
  // is reused.
  item->isInitHandlerCalled = false;
  ++created_;
  go->SetActive(true);
  return item;
}

// Files the item under the template it came from. Nothing checks for duplicates, so an item must
// be recycled once per use, or the pool would hand it out twice. Null is accepted because a
// provider may return no item.
void LoopListView::Recycle(LoopListViewItem* item) {
  if (!item) return;
  item->SetItemIndex(-1);
  item->gameObject()->SetActive(false);
  pool_[item->itemPrefabName()].emplace_back(item);
}

void LoopListView::RecycleAllShown() {
  for (auto& s : shown_) Recycle(s.item.Get());
  shown_.clear();
}

void LoopListView::SetListItemCount(int itemCount, bool resetPos) {
  count_ = std::max(0, itemCount);
  if (resetPos) {
    scroll_ = 0.0;
    velocity_ = 0.0;
    snapping_ = false;
  }
  scroll_ = std::clamp(scroll_, minScroll(), maxScroll());
  // The inner max keeps the upper bound at 0 for an empty list.
  if (snapping_) snapTarget_ = std::clamp(snapTarget_, 0, std::max(0, count_ - 1));
  // Recycling everything makes the provider run again for each visible index, as the data behind
  // an unchanged index may be different.
  RecycleAllShown();
  UpdateShownItems();
}

void LoopListView::RefreshAllShownItem() {
  RecycleAllShown();
  UpdateShownItems();
}

// Does nothing for an index out of view. The old item is recycled first so the provider can reuse
// it, and the entry stays in shown_ even without an item, because the indices there must remain
// consecutive.
void LoopListView::RefreshItemByItemIndex(int index) {
  for (auto& s : shown_) {
    if (s.index != index) continue;
    Recycle(s.item.Get());
    s.item = nullptr;
    if (provider_) s.item = provider_(*this, index);
    if (LoopListViewItem* item = s.item.Get()) Place(item, index);
    return;
  }
}

// The position is not clamped here; a value beyond the limits is brought back by Step.
void LoopListView::SetScrollPosition(double position) {
  scroll_ = position;
  velocity_ = 0.0;
  snapping_ = false;
  UpdateShownItems();
}

void LoopListView::MovePanelToItemIndex(int index, float offset) {
  if (count_ <= 0) return;
  index = std::clamp(index, 0, count_ - 1);
  // offset is the gap left before the item: index 3 with a stride of 110 and offset 20 scrolls to
  // 310, before clamping.
  double target = static_cast<double>(index) * stride() - offset;
  scroll_ = std::clamp(target, minScroll(), maxScroll());
  velocity_ = 0.0;
  snapping_ = false;
  autoSnapPending_ = false;
  UpdateShownItems();
}

void LoopListView::SetSnapTargetItemIndex(int index) {
  if (count_ <= 0) return;
  index = std::clamp(index, 0, count_ - 1);
  // Repeating the current target must not reset the spring, so this can be called every frame.
  if (snapping_ && snapTarget_ == index) return;
  snapping_ = true;
  snapTarget_ = index;
  snapVelocity_ = 0.0;
  velocity_ = 0.0;
  autoSnapPending_ = false;
}

void LoopListView::ClearSnapData() {
  snapping_ = false;
  autoSnapPending_ = false;
}

void LoopListView::FinishSnapImmediately() {
  if (count_ <= 0) return;
  const int index = snapping_ ? snapTarget_ : CurSnapNearestItemIndex();
  FinishSnap(index);
}

void LoopListView::FinishSnap(int index) {
  // State is cleared and the items are placed before the event, so a handler sees the final layout
  // and may start another snap. The item passed is null if that index is not shown.
  snapping_ = false;
  autoSnapPending_ = false;
  scroll_ = SnapScrollFor(index);
  velocity_ = 0.0;
  snapVelocity_ = 0.0;
  UpdateShownItems();
  onSnapItemFinished.Invoke(this, GetShownItemByItemIndex(index));
}

int LoopListView::CurSnapNearestItemIndex() const {
  if (count_ <= 0) return -1;
  const double s = stride();
  if (s <= 0) return 0;
  // Solves SnapScrollFor for the index: scroll 130 in the setup described there gives (130 + 150 -
  // 50) / 110 = 2.09, so 2.
  const double at = scroll_ + static_cast<double>(viewportLength()) * AlongPivot(viewPortSnapPivot) -
                    static_cast<double>(resolvedItemSize()) * AlongPivot(itemSnapPivot);
  const double i = std::nearbyint(at / s);
  // The range is tested on the double, before the cast to int could overflow.
  if (i < 0) return 0;
  if (i > static_cast<double>(count_ - 1)) return count_ - 1;
  return static_cast<int>(i);
}

int LoopListView::ShownItemCount() const { return static_cast<int>(shown_.size()); }

// i counts from the first shown item, unlike the list index used below: with items 7 to 10 shown,
// 0 returns item 7.
LoopListViewItem* LoopListView::GetShownItemByIndex(int i) const {
  if (i < 0 || i >= static_cast<int>(shown_.size())) return nullptr;
  return shown_[static_cast<size_t>(i)].item.Get();
}

LoopListViewItem* LoopListView::GetShownItemByItemIndex(int itemIndex) const {
  for (const auto& s : shown_) {
    if (s.index == itemIndex) return s.item.Get();
  }
  return nullptr;
}

void LoopListView::Place(LoopListViewItem* item, int index) {
  RectTransform* rt = item->cachedRectTransform();
  if (!rt) return;
  item->SetItemIndex(index);
  // Subtracting in double and narrowing afterwards keeps far items precise, since only the small
  // distance from the view's start becomes a float. Index 3, stride 110 and scroll 250 give 80.
  const double start = static_cast<double>(index) * stride() - scroll_;
  const float pos = static_cast<float>(start);
  Vector2 amin = rt->anchorMin(), amax = rt->anchorMax(), pivot = rt->pivot(), ap = rt->anchoredPosition();
  // Anchor and pivot both go to the starting edge, so pos is the gap between that edge and the
  // item. The cross axis is left as the template set it.
  switch (arrangeType) {
    case ListItemArrangeType::TopToBottom:
      amin.y = amax.y = 1.0f;
      pivot.y = 1.0f;
      ap.y = -pos;
      break;
    case ListItemArrangeType::BottomToTop:
      amin.y = amax.y = 0.0f;
      pivot.y = 0.0f;
      ap.y = pos;
      break;
    case ListItemArrangeType::LeftToRight:
      amin.x = amax.x = 0.0f;
      pivot.x = 0.0f;
      ap.x = pos;
      break;
    case ListItemArrangeType::RightToLeft:
      amin.x = amax.x = 1.0f;
      pivot.x = 1.0f;
      ap.x = -pos;
      break;
  }
  rt->SetAnchors(amin, amax);
  rt->SetPivot(pivot);
  rt->SetAnchoredPosition(ap);
  // Signed distance between the two snap points, 0 when the item is exactly snapped: a start of 80
  // gives 80 + 50 - 150 = -20.
  const double snapPoint = start + static_cast<double>(resolvedItemSize()) * AlongPivot(itemSnapPivot);
  item->SetDistance(
      static_cast<float>(snapPoint - static_cast<double>(viewportLength()) * AlongPivot(viewPortSnapPivot)));
}

void LoopListView::UpdateShownItems() {
  // updating_ keeps a call made by the provider from entering again while shown_ is being changed.
  if (!initialized_ || updating_) return;
  updating_ = true;
  const double s = stride();
  const double len = viewportLength();
  int64_t first = 0, last = -1;
  if (count_ > 0 && s > 0) {
    // With a stride of 110, a view of 300 and scroll 240, the indices are floor(2.18) = 2 to
    // floor(4.9) = 4.
    first = static_cast<int64_t>(std::floor(scroll_ / s));
    last = static_cast<int64_t>(std::floor((scroll_ + len) / s));
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, count_ - 1);
    if (last - first + 1 > kMaxShownItems) {
      Log::Error("LoopListView '{}': {} items in view; item size {} looks wrong", gameObject()->name(),
                 last - first + 1, resolvedItemSize());
      last = first + kMaxShownItems - 1;
    }
  }
  // Also reached with an empty list, a stride of 0 or less, or a scroll position far outside the
  // list.
  if (first > last) {
    RecycleAllShown();
  } else {
    // Leaving items are recycled before new ones are fetched, so the provider can reuse them at
    // once. Testing both bounds lets a long jump empty the deque.
    while (!shown_.empty() && (shown_.front().index < first || shown_.front().index > last)) {
      Recycle(shown_.front().item.Get());
      shown_.pop_front();
    }
    while (!shown_.empty() && (shown_.back().index > last || shown_.back().index < first)) {
      Recycle(shown_.back().item.Get());
      shown_.pop_back();
    }
    auto fetch = [&](int index) {
      Shown entry{index, nullptr};
      if (provider_) entry.item = provider_(*this, index);
      return entry;
    };
    if (shown_.empty()) {
      for (int64_t i = first; i <= last; ++i) shown_.push_back(fetch(static_cast<int>(i)));
    } else {
      // What remains is one consecutive run, so it only needs extending at its ends.
      for (int64_t i = shown_.front().index - 1; i >= first; --i)
        shown_.push_front(fetch(static_cast<int>(i)));
      for (int64_t i = shown_.back().index + 1; i <= last; ++i) shown_.push_back(fetch(static_cast<int>(i)));
    }
    // Kept items are placed again too, because their positions depend on scroll_.
    for (const auto& e : shown_) {
      if (LoopListViewItem* item = e.item.Get()) Place(item, e.index);
    }
  }
  updating_ = false;
  const int nearest = CurSnapNearestItemIndex();
  if (nearest != lastNearest_) {
    // Stored before the event, with updating_ already cleared, so a handler may scroll the list
    // without the same change being reported again.
    lastNearest_ = nearest;
    onSnapNearestChanged.Invoke(this, GetShownItemByItemIndex(nearest));
  }
}

// Advances one frame by the first case that applies: drag, snap, return from outside the limits,
// then inertia.
void LoopListView::Step(float dt) {
  if (!initialized_ || count_ <= 0) return;
  if (dragging_) {
    if (dt > 0) {
      const double v = (scroll_ - lastScroll_) / dt;
      // During a drag OnDrag moves the list and this only measures speed, smoothed over frames: dt
      // = 0.02 moves the estimate 20% of the way to the latest value.
      velocity_ += (v - velocity_) * std::min(1.0, static_cast<double>(dt) * 10.0);
    }
    lastScroll_ = scroll_;
    return;
  }
  if (dt <= 0) return;
  const double lo = minScroll(), hi = maxScroll();
  const bool outside = scroll_ < lo || scroll_ > hi;
  // After a drag or wheel turn the list coasts until it is slow enough or leaves its limits, then
  // snaps. The remaining velocity passes to the spring so the motion has no break.
  if (autoSnapPending_ && itemSnapEnable && (outside || std::fabs(velocity_) < snapVelocityThreshold)) {
    autoSnapPending_ = false;
    snapping_ = true;
    snapTarget_ = CurSnapNearestItemIndex();
    snapVelocity_ = velocity_;
    velocity_ = 0.0;
  }
  if (snapping_) {
    const double target = SnapScrollFor(snapTarget_);
    scroll_ = SmoothDamp(scroll_, target, snapVelocity_, snapSmoothTime, dt);
    if (std::fabs(scroll_ - target) < snapFinishThreshold) FinishSnap(snapTarget_);
    return;
  }
  if (outside) {
    const double bound = std::clamp(scroll_, lo, hi);
    if (elastic) {
      scroll_ = SmoothDamp(scroll_, bound, velocity_, std::max(0.001f, elasticity), dt);
      // The spring only approaches the bound, so the last hundredth is closed here and the motion
      // ends.
      if (std::fabs(scroll_ - bound) < 0.01) {
        scroll_ = bound;
        velocity_ = 0.0;
      }
    } else {
      scroll_ = bound;
      velocity_ = 0.0;
    }
    return;
  }
  if (inertia && velocity_ != 0.0) {
    // The power makes braking independent of frame rate: a rate of 0.135 leaves 13.5% of the speed
    // after one second, however many steps that took.
    velocity_ *= std::pow(static_cast<double>(decelerationRate), static_cast<double>(dt));
    if (std::fabs(velocity_) < 1.0) velocity_ = 0.0;
    scroll_ += velocity_ * dt;
    // An elastic list may cross the limit here; the branch above pulls it back from the next step.
    if (!elastic) {
      const double clamped = std::clamp(scroll_, lo, hi);
      if (clamped != scroll_) velocity_ = 0.0;
      scroll_ = clamped;
    }
  } else {
    velocity_ = 0.0;
  }
}

void LoopListView::LateUpdate() {
  // Unscaled time keeps the list moving when game time is slowed or paused. The refresh after it
  // runs even without motion, which picks up a changed view size.
  Step(Time::unscaledDeltaTime());
  UpdateShownItems();
}

// Pointer distance from the list's starting edge, growing in the arrange direction. It is 0 when
// the screen point cannot be converted.
float LoopListView::PointerAlong(const PointerEventData& eventData) const {
  const auto* rt = RectTransform::Of(transform());
  Vector2 local;
  if (!rt || !RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, eventData.position, local))
    return 0.0f;
  const Rect r = rt->rect();
  switch (arrangeType) {
    case ListItemArrangeType::TopToBottom:
      return r.yMax() - local.y;
    case ListItemArrangeType::BottomToTop:
      return local.y - r.yMin();
    case ListItemArrangeType::LeftToRight:
      return local.x - r.xMin();
    case ListItemArrangeType::RightToLeft:
      return r.xMax() - local.x;
  }
  return 0.0f;
}

void LoopListView::OnInitializePotentialDrag(PointerEventData& /*eventData*/) {
  // A press stops a coasting list even if no drag follows.
  if (scrollEnabled) velocity_ = 0.0;
}

void LoopListView::OnBeginDrag(PointerEventData& eventData) {
  if (!scrollEnabled || eventData.button != InputButton::Left || !isActiveAndEnabled()) return;
  dragging_ = true;
  snapping_ = false;
  autoSnapPending_ = false;
  velocity_ = 0.0;
  dragStartScroll_ = scroll_;
  lastScroll_ = scroll_;
  dragStartPointer_ = PointerAlong(eventData);
  onBeginDrag.Invoke();
}

void LoopListView::OnDrag(PointerEventData& eventData) {
  if (!dragging_) return;
  // Measured from the start of the drag rather than the previous event, so the rubber effect does
  // not build up. Moving the pointer from 200 to 150 takes a scroll of 40 to 90.
  double next = dragStartScroll_ - (static_cast<double>(PointerAlong(eventData)) - dragStartPointer_);
  const double lo = minScroll(), hi = maxScroll(), len = viewportLength();
  if (next < lo) next = elastic ? lo - Rubber(lo - next, len) : lo;
  if (next > hi) next = elastic ? hi + Rubber(next - hi, len) : hi;
  scroll_ = next;
  UpdateShownItems();
  onDragging.Invoke();
}

void LoopListView::OnEndDrag(PointerEventData& /*eventData*/) {
  if (!dragging_) return;
  dragging_ = false;
  // velocity_ keeps the speed measured during the drag, so Step can coast before it snaps.
  autoSnapPending_ = itemSnapEnable;
  onEndDrag.Invoke();
}

void LoopListView::OnScroll(PointerEventData& eventData) {
  if (!scrollEnabled || !isActiveAndEnabled()) return;
  const Vector2 d = eventData.scrollDelta;
  // The stronger axis wins, with y on a tie; x counts with the opposite sign. An amount of 1 at
  // sensitivity 30 lowers the scroll by 30, and the wheel does not pass the limits even when
  // elastic.
  const float amount = std::fabs(d.y) >= std::fabs(d.x) ? d.y : -d.x;
  scroll_ =
      std::clamp(scroll_ - static_cast<double>(amount) * scrollWheelSensitivity, minScroll(), maxScroll());
  velocity_ = 0.0;
  snapping_ = false;
  autoSnapPending_ = itemSnapEnable;
  UpdateShownItems();
}

}  // namespace engine
