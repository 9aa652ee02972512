/*
 * Keeps each pose relative to the parent and works out world values on demand by recursing up the
 * parent chain, so a world read costs more the deeper the object sits. World setters convert to
 * local values first and end in SetLocalPosition or SetLocalRotation, which bump version_ and
 * stamp the pose clock. Hierarchy changes move the GameObject's unique_ptr between sibling lists;
 * SetParent reads the world pose before the move and applies it again afterwards when asked. Code
 * that writes the local fields directly must do the same marking, as Reflect does.
 */
#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// An axis with zero scale gives 0 instead of infinity or NaN: (6, 4, 5) by (2, 0, 5) is (3, 0, 1).
Vector3 Divide(const Vector3& a, const Vector3& b) {
  auto safe = [](float x, float y) { return y == 0 ? 0.0f : x / y; };
  return Vector3(safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z));
}

// The list that owns go: its parent's children, or its scene's roots when it has no parent. Null
// when it has neither.
std::vector<std::unique_ptr<GameObject>>* SiblingList(GameObject* go) {
  if (GameObject* p = go->parent()) return &p->mutableChildren();
  if (Scene* s = go->scene()) return &s->roots();
  return nullptr;
}

}  // namespace

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  ++version_;
  MarkMoved();
  MarkRectSyncDirty();
}

void Transform::MarkMoved() {
  const uint64_t now = ++poseClock_;
  movedAt_ = now;
  // Up to the first ancestor already stamped since the clock was last taken: its own ancestors
  // were stamped then too.
  GameObject* go = gameObject();
  for (GameObject* g = go ? go->parent() : nullptr; g; g = g->parent()) {
    Transform* t = g->transform();
    // With the clock last taken at 5, a first change stamps the whole chain 6. A second one below
    // the same parent takes 7 and stops at that parent, whose 6 is still enough for MovedSince(5).
    if (t->movedAt_ > stampedUpTo_) break;
    t->movedAt_ = now;
  }
}

// Its own flag is set without being tested, so a transform that is already marked still marks the
// new chain above it after SetParent.
void Transform::MarkRectSyncDirty() {
  rectSyncDirty_ = true;
  GameObject* go = gameObject();
  for (GameObject* g = go ? go->parent() : nullptr; g && !g->transform()->rectSyncDirty_; g = g->parent())
    g->transform()->rectSyncDirty_ = true;
}

// Leaves the rectangle mark alone, which follows only localPosition and the parent.
void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = q;
  ++version_;
  MarkMoved();
}

void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  ++version_;
  MarkMoved();
}

Transform* Transform::parent() const {
  GameObject* go = gameObject();
  return go && go->parent() ? go->parent()->transform() : nullptr;
}

// Scales, rotates, then moves, one level at a time: with position (1, 0, 0), scale 2 and no
// rotation, (3, 0, 0) becomes (7, 0, 0) in the parent's space.
Vector3 Transform::TransformPoint(const Vector3& p) const {
  const Vector3 local = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
  const Transform* par = parent();
  return par ? par->TransformPoint(local) : local;
}

// Undoes TransformPoint from the root downwards, so the parent's inverse comes first; in the
// example there, (7 - 1) / 2 gives 3 back. A zero-scale axis cannot be undone and gives 0.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  const Transform* par = parent();
  const Vector3 inParent = par ? par->InverseTransformPoint(p) : p;
  return Divide(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
  return Quaternion::Inverse(rotation()) * d;
}

Vector3 Transform::TransformVector(const Vector3& v) const {
  const Vector3 local = localRotation_ * Vector3::Scale(localScale_, v);
  const Transform* par = parent();
  return par ? par->TransformVector(local) : local;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  const Transform* par = parent();
  const Vector3 inParent = par ? par->InverseTransformVector(v) : v;
  return Divide(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

Vector3 Transform::position() const {
  const Transform* par = parent();
  return par ? par->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
  const Transform* par = parent();
  return par ? par->rotation() * localRotation_ : localRotation_;
}

// Multiplies the scales per axis and ignores rotation, so under a rotated parent with uneven scale
// it is only approximate; localToWorldMatrix keeps the resulting skew.
Vector3 Transform::lossyScale() const {
  const Transform* par = parent();
  return par ? Vector3::Scale(par->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(const Vector3& p) {
  const Transform* par = parent();
  SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
  const Transform* par = parent();
  SetLocalRotation(par ? Quaternion::Inverse(par->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

Matrix4x4 Transform::localToWorldMatrix() const {
  const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  const Transform* par = parent();
  return par ? par->localToWorldMatrix() * local : local;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
  } else {
    SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
  }
}

void Transform::Rotate(const Vector3& eulers, Space space) {
  const Quaternion e = Quaternion::Euler(eulers);
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * e);
  } else {
    const Quaternion r = rotation();
    // r and its inverse cancel, leaving e * r: a turn about the world axes, as in the overload
    // above.
    SetRotation(r * Quaternion::Inverse(r) * e * r);
  }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
  const Quaternion q = Quaternion::AngleAxis(angle, axis);
  // Turns the offset from the pivot: from (3, 0, 0) about (1, 0, 0), 180 degrees around y takes
  // the offset (2, 0, 0) to (-2, 0, 0) and lands on (-1, 0, 0).
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::Translate(const Vector3& t, Space space) {
  SetPosition(position() + (space == Space::Self ? TransformDirection(t) : t));
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
  const Vector3 dir = worldPosition - position();
  // Closer than about a millionth of a unit there is no usable direction, so the rotation stays.
  if (dir.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
  if (target) LookAt(target->position(), worldUp);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return const_cast<Transform*>(t);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* go = gameObject();
  if (!go) return;
  if (newParent == parent()) return;
  // An object cannot become a child of itself or of its own descendant.
  for (Transform* p = newParent; p; p = p->parent()) {
    if (p == this) return;
  }
  // A child leaving a tree that is being freed would keep its marks but never be freed; one
  // joining it would be freed without its destroy callbacks.
  if (go->beingDestroyed() || (newParent && newParent->gameObject()->beingDestroyed())) {
    Log::Error("Cannot change the parent of '{}' while it or its new parent is being destroyed", go->name());
    return;
  }
  // Read before detaching, since these values depend on the old parent chain.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  const bool wasActive = go->activeInHierarchy();
  Scene* oldScene = go->scene();

  std::unique_ptr<GameObject> owned = go->DetachFromParent();
  if (!owned) return;
  if (newParent) {
    newParent->gameObject()->AttachChild(std::move(owned));
  } else {
    Scene* scene = oldScene ? oldScene : &Engine::Current().activeScene();
    go->SetSceneOfRoot(scene);
    scene->roots().push_back(std::move(owned));
  }
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Transform* par = parent();
    // A world scale of 6 under a parent of 3 becomes a local 2.
    SetLocalScale(par ? Divide(worldScale, par->lossyScale()) : worldScale);
  }
  if (go->FollowAncestorDestroyMark()) {
    // No longer going: scripts the mark kept from being enabled come back.
    const HandleBase self(go);
    go->RefreshAfterHierarchyChange(wasActive);
    if (self.GetObject()) go->RefreshLifecycleTree();
    MarkRectSyncDirty();
    MarkMoved();
    ++parentChanges_;
    return;
  }
  // A new parent rectangle, or none; a new chain above, and perhaps a new root.
  MarkRectSyncDirty();
  MarkMoved();
  ++parentChanges_;
  go->RefreshAfterHierarchyChange(wasActive);
}

int Transform::childCount() const {
  GameObject* go = gameObject();
  return go ? static_cast<int>(go->children().size()) : 0;
}

Transform* Transform::GetChild(int index) const {
  GameObject* go = gameObject();
  if (!go || index < 0 || index >= childCount()) return nullptr;
  return go->children()[index]->transform();
}

// Takes the first child in sibling order for each name and does not go back, so with two children
// called "a", "a/b" looks only in the first. An empty path gives null, not this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty() && t) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const auto& child : t->gameObject()->children()) {
      if (child->name() == part) {
        next = child->transform();
        break;
      }
    }
    t = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t == this ? nullptr : t);
}

// Counts a transform as a child of itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent()) {
    if (t == ancestor) return true;
  }
  return false;
}

int Transform::GetSiblingIndex() const {
  GameObject* go = gameObject();
  auto* list = go ? SiblingList(go) : nullptr;
  if (!list) return 0;
  for (size_t i = 0; i < list->size(); ++i) {
    if ((*list)[i].get() == go) return static_cast<int>(i);
  }
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  GameObject* go = gameObject();
  auto* list = go ? SiblingList(go) : nullptr;
  if (!list || list->empty()) return;
  const int from = GetSiblingIndex();
  const int last = static_cast<int>(list->size()) - 1;
  const int to = index < 0 ? 0 : (index > last ? last : index);
  if (from == to) return;
  auto owned = std::move((*list)[from]);
  list->erase(list->begin() + from);
  // The index is the final place, counted after the removal: moving A to 2 in A B C D goes through
  // B C D to B C A D.
  list->insert(list->begin() + to, std::move(owned));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

void Transform::DetachChildren() {
  while (childCount() > 0) GetChild(0)->SetParent(nullptr, true);
}

// A visitor writes through pointers, past the setters, so every pass counts as a change, even one
// that only reads.
void Transform::Reflect(Reflector& r) {
  Component::Reflect(r);
  // Fields may be written through here (the protocol's set, cloning): let the canvas pass and
  // the physics world look.
  MarkRectSyncDirty();
  ++version_;
  MarkMoved();
  r.Field("localPosition", localPosition_);
  r.Field("localRotation", localRotation_);
  r.Field("localScale", localScale_);
}

}  // namespace engine
