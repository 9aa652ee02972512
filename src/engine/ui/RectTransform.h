#pragma once
#include <limits>

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// The transform of an interface element: a rectangle placed relative to its parent's rectangle.
//
// anchorMin/anchorMax are fractions of the parent's rectangle; the element's size along an axis is
// the anchors' span times the parent's size plus sizeDelta; anchoredPosition is where the pivot
// sits relative to the anchor reference point (the anchors lerped by the pivot). The plain
// Transform's localPosition is kept in step with these values: setting anchoredPosition moves
// localPosition, and setting localPosition (through the Transform API, or reparenting with
// worldPositionStays) moves anchoredPosition, as the engine does.
//
// Local space is the parent's space; a root canvas makes its own space screen pixels, so world
// coordinates of interface elements are pixels from the bottom-left corner of the screen.
class RectTransform final : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

  RectTransform() { isRect_ = true; }

  // The transform as a RectTransform, or null for a plain one.
  [[nodiscard]] static RectTransform* Of(Transform* t) {
    return t && t->isRectTransform() ? static_cast<RectTransform*>(t) : nullptr;
  }

  [[nodiscard]] Vector2 anchorMin() const { return anchorMin_; }
  [[nodiscard]] Vector2 anchorMax() const { return anchorMax_; }
  [[nodiscard]] Vector2 pivot() const { return pivot_; }
  [[nodiscard]] Vector2 anchoredPosition() const;
  [[nodiscard]] Vector3 anchoredPosition3D() const;
  [[nodiscard]] Vector2 sizeDelta() const { return sizeDelta_; }
  // Lower-left corner relative to the lower-left anchor; upper-right relative to the upper-right one.
  [[nodiscard]] Vector2 offsetMin() const;
  [[nodiscard]] Vector2 offsetMax() const;

  void SetAnchorMin(const Vector2& v);
  void SetAnchorMax(const Vector2& v);
  void SetAnchors(const Vector2& min, const Vector2& max);
  // The pivot stays at anchoredPosition, so the rectangle moves around it (as when set from code).
  void SetPivot(const Vector2& v);
  void SetAnchoredPosition(const Vector2& v);
  void SetAnchoredPosition3D(const Vector3& v);
  void SetSizeDelta(const Vector2& v);
  void SetOffsetMin(const Vector2& v);
  void SetOffsetMax(const Vector2& v);

  // The rectangle in local space (the pivot at the origin).
  [[nodiscard]] Rect rect() const;
  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector3 corners[4]) const;
  void GetLocalCorners(Vector3 corners[4]) const;
  // Centre of the rectangle in world space (screen pixels under a screen-space canvas).
  [[nodiscard]] Vector3 worldCenter() const;

  // Sets the size along an axis, keeping the anchors and the pivot's position.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to one edge of the parent, `inset` from it, with this size along that axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // Brings localPosition up to date with the parent's rectangle now (the frame's canvas pass
  // does it for every element; queries on this class do it for the chain above them).
  void ForceUpdateRectTransforms();

  void Reflect(Reflector& r) override;

  // Engine side: updates this element's localPosition for a parent rectangle already known
  // (the canvas pass walks top-down) and returns its own rectangle. `parentRect` is null without
  // a RectTransform parent.
  Rect SyncWithParent(const Rect* parentRect);
  // Re-syncs every RectTransform below this one, top-down.
  void SyncChildren();
  // As ForceUpdateRectTransforms, but below this element it visits only what changed since the
  // last such pass (see Transform::rectSyncDirty) and what lies under a rectangle that changed:
  // the frame's canvas pass, which would otherwise walk every element of every canvas.
  void SyncChangedRectTransforms();
  // While held (holds nest), setters do not re-sync children; the holder syncs once at the end.
  static void HoldPropagation(bool hold);

 private:
  [[nodiscard]] RectTransform* parentRect() const;
  [[nodiscard]] Rect RectFor(const Rect* parentRect) const;
  [[nodiscard]] Vector2 AnchorReference(const Rect* parentRect) const;
  // Syncs the chain from the root down to this element.
  void EnsureSynced() const;
  void SyncSubtree(const Rect& myRect);
  void SyncChangedSubtree(const Rect& myRect, bool rectChanged);
  void Changed(bool sizeMayChange);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{0.0f, 0.0f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  // What the last sync wrote into localPosition. A different localPosition was set from outside
  // (Transform API, reparenting with worldPositionStays) and wins over anchoredPosition. Reflected,
  // so a clone keeps its anchoredPosition under a new parent, as Instantiate(template, parent) does.
  Vector2 appliedLocal_{0.0f, 0.0f};
  // This element's rectangle as the last changed-only pass saw it (NaN until then, so the first
  // pass sees a change).
  Rect passRect_{kNaN, kNaN, kNaN, kNaN};
  static constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  static inline int holdPropagation_ = 0;
};

}  // namespace engine
