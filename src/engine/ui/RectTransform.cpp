/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle and a local position,
 * working from the root down because each rectangle depends on its parent's size. Setters sync
 * first, then edit their fields and end in Changed, which reapplies the position and, when the
 * size may differ, updates the descendants. appliedLocal_ remembers the last position applied
 * here, and a difference from it is how a move made directly on the transform is noticed.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

Vector2 Lerp2(const Vector2& a, const Vector2& b, const Vector2& t) {
  return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

}  // namespace

RectTransform* RectTransform::parentRect() const { return Of(parent()); }

// The result is in local space with the pivot at the origin. Under a 200 wide parent, anchors 0 to
// 1 with a size delta of -20 give width 180, and pivot 0.5 puts the left edge at -90.
Rect RectTransform::RectFor(const Rect* parent) const {
  const Vector2 parentSize = parent ? parent->size() : Vector2::zero();
  const Vector2 size{parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                     parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

// The point in the parent's rectangle that anchoredPosition is measured from; when the anchors are
// apart, the pivot picks the spot between them.
Vector2 RectTransform::AnchorReference(const Rect* parent) const {
  if (!parent) return Vector2::zero();
  const Vector2 mid = Lerp2(anchorMin_, anchorMax_, pivot_);
  return {parent->x + parent->width * mid.x, parent->y + parent->height * mid.y};
}

// Worked out from the root on each call. Sizes don't depend on positions, so no transform in the
// chain is synced here.
Rect RectTransform::rect() const {
  std::vector<const RectTransform*> chain;
  for (const RectTransform* r = this; r; r = r->parentRect()) chain.push_back(r);
  Canvas::UpdateRootOf(const_cast<RectTransform*>(chain.back()));
  Rect current = chain.back()->RectFor(nullptr);
  // Starts at the root's child, and makes no pass when this transform is itself the root.
  for (size_t i = chain.size() - 1; i-- > 0;) current = chain[i]->RectFor(&current);
  return current;
}

Rect RectTransform::SyncWithParent(const Rect* parent) {
  const Vector3 lp = localPosition();
  const Vector2 ref = AnchorReference(parent);
  // A position changed from outside wins over the stored one: with the reference at (50, 0) and
  // the transform moved to (70, 0), anchoredPosition_ becomes (20, 0). Otherwise the local
  // position follows the anchors.
  if (Vector2(lp.x, lp.y) != appliedLocal_) anchoredPosition_ = Vector2(lp.x, lp.y) - ref;
  const Vector2 want = ref + anchoredPosition_;
  if (want != Vector2(lp.x, lp.y)) SetLocalPosition(Vector3(want.x, want.y, lp.z));
  appliedLocal_ = want;
  return RectFor(parent);
}

// Ancestors are synced first, since each step needs the parent's rectangle. Though const, it can
// write positions along the whole chain.
void RectTransform::EnsureSynced() const {
  std::vector<RectTransform*> chain;
  for (RectTransform* r = const_cast<RectTransform*>(this); r; r = r->parentRect()) chain.push_back(r);
  Canvas::UpdateRootOf(chain.back());
  chain.back()->SyncWithParent(nullptr);
  Rect current = chain.back()->RectFor(nullptr);
  for (size_t i = chain.size() - 1; i-- > 0;) {
    chain[i]->SyncWithParent(&current);
    current = chain[i]->RectFor(&current);
  }
}

void RectTransform::SyncSubtree(const Rect& myRect) {
  GameObject* go = gameObject();
  if (!go) return;
  for (const auto& child : go->children()) {
    RectTransform* rt = Of(child->transform());
    if (!rt) continue;
    rt->SyncSubtree(rt->SyncWithParent(&myRect));
  }
}

void RectTransform::SyncChangedSubtree(const Rect& myRect, bool rectChanged) {
  GameObject* go = gameObject();
  if (!go) return;
  for (const auto& child : go->children()) {
    RectTransform* rt = Of(child->transform());
    // An unflagged child under an unchanged rectangle is skipped with everything below it.
    if (!rt || (!rectChanged && !rt->rectSyncDirty())) continue;
    const Rect r = rt->SyncWithParent(&myRect);
    // passRect_ is the rectangle seen by the previous pass; if it differs, the next level is
    // visited whatever its flags say.
    const bool changed = !(r == rt->passRect_);
    rt->passRect_ = r;
    rt->SyncChangedSubtree(r, changed);
    // Last: syncing below may have marked it again.
    rt->ClearRectSyncDirty();
  }
}

void RectTransform::SyncChangedRectTransforms() {
  EnsureSynced();
  const Rect r = rect();
  const bool changed = !(r == passRect_);
  passRect_ = r;
  if (changed || rectSyncDirty()) SyncChangedSubtree(r, changed);
  ClearRectSyncDirty();
}

// Does nothing while held, and releasing the hold doesn't run the skipped update.
void RectTransform::SyncChildren() {
  if (holdPropagation_ > 0) return;
  SyncSubtree(rect());
}

// Holds nest by count; a surplus release stops at zero, so it can't cancel a later hold.
void RectTransform::HoldPropagation(bool hold) {
  holdPropagation_ += hold ? 1 : -1;
  if (holdPropagation_ < 0) holdPropagation_ = 0;
}

void RectTransform::ForceUpdateRectTransforms() {
  EnsureSynced();
  SyncSubtree(rect());
}

// Callers must have synced before editing fields. The local position then still equals
// appliedLocal_, so SyncWithParent applies the new values rather than overwriting
// anchoredPosition_ from the old position.
void RectTransform::Changed(bool sizeMayChange) {
  MarkRectSyncDirty();
  RectTransform* p = parentRect();
  if (p) {
    const Rect pr = p->rect();
    SyncWithParent(&pr);
  } else {
    SyncWithParent(nullptr);
  }
  if (sizeMayChange) SyncChildren();
}

Vector2 RectTransform::anchoredPosition() const {
  EnsureSynced();
  return anchoredPosition_;
}

Vector3 RectTransform::anchoredPosition3D() const {
  EnsureSynced();
  return Vector3(anchoredPosition_.x, anchoredPosition_.y, localPosition().z);
}

Vector2 RectTransform::offsetMin() const {
  const Vector2 ap = anchoredPosition();
  return {ap.x - sizeDelta_.x * pivot_.x, ap.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::offsetMax() const {
  const Vector2 ap = anchoredPosition();
  return {ap.x + sizeDelta_.x * (1 - pivot_.x), ap.y + sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::SetAnchorMin(const Vector2& v) {
  EnsureSynced();
  if (anchorMin_ == v) return;
  anchorMin_ = v;
  Changed(true);
}

void RectTransform::SetAnchorMax(const Vector2& v) {
  EnsureSynced();
  if (anchorMax_ == v) return;
  anchorMax_ = v;
  Changed(true);
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
  EnsureSynced();
  if (anchorMin_ == min && anchorMax_ == max) return;
  anchorMin_ = min;
  anchorMax_ = max;
  Changed(true);
}

void RectTransform::SetPivot(const Vector2& v) {
  EnsureSynced();
  if (pivot_ == v) return;
  pivot_ = v;
  Changed(true);
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
  EnsureSynced();
  anchoredPosition_ = v;
  Changed(false);
}

void RectTransform::SetAnchoredPosition3D(const Vector3& v) {
  EnsureSynced();
  anchoredPosition_ = Vector2(v.x, v.y);
  const Vector3 lp = localPosition();
  if (lp.z != v.z) {
    // Only z changes here; x and y must stay, or the sync in Changed would take them for an
    // outside move.
    SetLocalPosition(Vector3(lp.x, lp.y, v.z));
  }
  Changed(false);
}

void RectTransform::SetSizeDelta(const Vector2& v) {
  EnsureSynced();
  if (sizeDelta_ == v) return;
  sizeDelta_ = v;
  Changed(true);
}

// Moves the lower-left corner and keeps the upper-right one: with size delta 100 and pivot 0.5,
// raising the offset by 10 gives size delta 90 and shifts the anchored position by 5.
void RectTransform::SetOffsetMin(const Vector2& v) {
  const Vector2 offset = v - offsetMin();
  sizeDelta_ -= offset;
  anchoredPosition_ += Vector2(offset.x * (1 - pivot_.x), offset.y * (1 - pivot_.y));
  Changed(true);
}

void RectTransform::SetOffsetMax(const Vector2& v) {
  const Vector2 offset = v - offsetMax();
  sizeDelta_ += offset;
  anchoredPosition_ += Vector2(offset.x * pivot_.x, offset.y * pivot_.y);
  Changed(true);
}

// Clockwise from the bottom left, so corners 0 and 2 are opposite, which worldCenter relies on.
void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
  const Rect r = rect();
  corners[0] = Vector3(r.xMin(), r.yMin(), 0);
  corners[1] = Vector3(r.xMin(), r.yMax(), 0);
  corners[2] = Vector3(r.xMax(), r.yMax(), 0);
  corners[3] = Vector3(r.xMax(), r.yMin(), 0);
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  EnsureSynced();
  GetLocalCorners(corners);
  const Matrix4x4 m = localToWorldMatrix();
  for (int i = 0; i < 4; ++i) corners[i] = m.MultiplyPoint3x4(corners[i]);
}

Vector3 RectTransform::worldCenter() const {
  Vector3 c[4];
  GetWorldCorners(c);
  return (c[0] + c[2]) * 0.5f;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  EnsureSynced();
  const int i = static_cast<int>(axis);
  RectTransform* p = parentRect();
  const Vector2 parentSize = p ? p->rect().size() : Vector2::zero();
  Vector2 sd = sizeDelta_;
  // RectFor's size formula solved for sizeDelta: size 150 under a 200 wide parent with anchors 0
  // to 1 gives -50.
  sd[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
  SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  EnsureSynced();
  const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  const bool end = edge == Edge::Top || edge == Edge::Right;
  const float anchor = end ? 1.0f : 0.0f;
  anchorMin_[axis] = anchor;
  anchorMax_[axis] = anchor;
  sizeDelta_[axis] = size;
  // Both anchors now sit on the chosen edge. Inset 10, size 100 and pivot 0.5 give 60 from the
  // left or bottom, and -60 from the right or top.
  anchoredPosition_[axis] = end ? -inset - size * (1 - pivot_[axis]) : inset + size * pivot_[axis];
  Changed(true);
}

void RectTransform::Reflect(Reflector& r) {
  Transform::Reflect(r);
  r.Field("anchorMin", anchorMin_);
  r.Field("anchorMax", anchorMax_);
  r.Field("pivot", pivot_);
  r.Field("anchoredPosition", anchoredPosition_);
  r.Field("sizeDelta", sizeDelta_);
  // Kept with the other fields because, without it, restored values could look like an outside
  // move at the next sync.
  r.Field("appliedLocalPosition", appliedLocal_);
}

}  // namespace engine
