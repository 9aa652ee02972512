#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { Self, World };

// Position, rotation and scale of a game object, relative to its parent. Every object has one,
// as its first component. The children themselves are owned by the GameObject; the transform
// gives the hierarchy view (parent, children in sibling order).
class Transform : public Component {
 public:
  [[nodiscard]] Vector3 localPosition() const { return localPosition_; }
  [[nodiscard]] Quaternion localRotation() const { return localRotation_; }
  [[nodiscard]] Vector3 localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(const Vector3& s);

  [[nodiscard]] Vector3 position() const;
  [[nodiscard]] Quaternion rotation() const;
  [[nodiscard]] Vector3 lossyScale() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  [[nodiscard]] Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  [[nodiscard]] Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

  [[nodiscard]] Vector3 forward() const { return rotation() * Vector3::forward(); }
  [[nodiscard]] Vector3 right() const { return rotation() * Vector3::right(); }
  [[nodiscard]] Vector3 up() const { return rotation() * Vector3::up(); }
  void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }

  [[nodiscard]] Matrix4x4 localToWorldMatrix() const;
  [[nodiscard]] Matrix4x4 worldToLocalMatrix() const;
  [[nodiscard]] Vector3 TransformPoint(const Vector3& p) const;
  [[nodiscard]] Vector3 InverseTransformPoint(const Vector3& p) const;
  [[nodiscard]] Vector3 TransformDirection(const Vector3& d) const;
  [[nodiscard]] Vector3 InverseTransformDirection(const Vector3& d) const;
  [[nodiscard]] Vector3 TransformVector(const Vector3& v) const;
  [[nodiscard]] Vector3 InverseTransformVector(const Vector3& v) const;

  // Self space: localRotation * AngleAxis(angle, axis); world space: AngleAxis * rotation.
  void Rotate(const Vector3& axis, float angle, Space space = Space::Self);
  void Rotate(const Vector3& eulers, Space space = Space::Self);
  void Rotate(float x, float y, float z, Space space = Space::Self) { Rotate(Vector3(x, y, z), space); }
  void RotateAround(const Vector3& point, const Vector3& axis, float angle);
  void Translate(const Vector3& translation, Space space = Space::Self);
  void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());
  void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up());

  // Hierarchy.
  [[nodiscard]] Transform* parent() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  [[nodiscard]] Transform* root() const;
  [[nodiscard]] int childCount() const;
  [[nodiscard]] Transform* GetChild(int index) const;
  // A direct child by name, or a path of names ("bg/PopPanel"); inactive children included.
  [[nodiscard]] Transform* Find(std::string_view path) const;
  [[nodiscard]] bool IsChildOf(const Transform* ancestor) const;
  [[nodiscard]] int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  void DetachChildren();

  void Reflect(Reflector& r) override;

  // Bumped on every change of this transform's local values, so caches can tell.
  [[nodiscard]] uint32_t version() const { return version_; }
  // An interface element's transform (RectTransform::Of casts without a dynamic_cast).
  [[nodiscard]] bool isRectTransform() const { return isRect_; }

  // Engine side: whether this transform's localPosition or parent, or one of a transform below
  // it, changed since the canvas pass last brought the rectangles there in line. Marking sets
  // the ancestors too, up to the first one already marked, so the pass can skip whole subtrees
  // that did not change; the pass clears what it visits.
  [[nodiscard]] bool rectSyncDirty() const { return rectSyncDirty_; }
  void MarkRectSyncDirty();
  void ClearRectSyncDirty() { rectSyncDirty_ = false; }

  // Engine side: a clock that ticks at every change of a transform's local values or parent.
  // A changed transform and its ancestors carry the tick of the latest change below them, so
  // whoever takes the clock's value can tell later whether anything in a whole tree moved by
  // looking at its root alone (MovedSince).
  [[nodiscard]] static uint64_t TakePoseClock() {
    stampedUpTo_ = poseClock_;  // later changes must climb past ticks stamped before this
    return poseClock_;
  }
  [[nodiscard]] bool MovedSince(uint64_t clock) const { return movedAt_ > clock; }
  // Stamps this transform and its ancestors with a new tick (a change of local values, or a new
  // place in the hierarchy).
  void MarkMoved();
  // Bumped whenever an object changes parent (or a transform is replaced), so cached roots can
  // tell.
  [[nodiscard]] static uint64_t ParentChanges() { return parentChanges_; }
  static void NoteParentChanged() { ++parentChanges_; }

 protected:
  bool isRect_ = false;

 private:
  Vector3 localPosition_ = Vector3::zero();
  Quaternion localRotation_ = Quaternion::identity();
  Vector3 localScale_ = Vector3::one();
  uint32_t version_ = 0;
  bool rectSyncDirty_ = true;
  uint64_t movedAt_ = 0;
  static inline uint64_t poseClock_ = 1;
  static inline uint64_t parentChanges_ = 0;
  // The clock when it was last taken: a stamp above it has all its ancestors stamped above it.
  static inline uint64_t stampedUpTo_ = 0;
};

}  // namespace engine
