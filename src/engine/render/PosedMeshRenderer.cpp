/*
 * Holds a tree of rigid mesh parts in parallel lists that share one part index, and derives
 * matrices, a world box and a triangle count from them. AddPart grows the lists together and the
 * setters overwrite single entries. Matrices are composed from the lists on each call, so a
 * changed pose shows in the next query. An index out of range is ignored by the setters and gives
 * a neutral value from the getters.
 */
#include "engine/render/PosedMeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/render/BoundsUtil.h"

namespace engine {

// owners_ is not reflected; partMesh sizes and syncs it from meshes_ on demand.
void PosedMeshRenderer::Reflect(Reflector& r) {
  Renderer::Reflect(r);
  r.Field("partMeshes", meshes_);
  r.Field("partParents", parents_);
  r.Field("partPositions", positions_);
  r.Field("partRotations", rotations_);
  r.Field("partScales", scales_);
  r.Field("partMaterials", materials_);
  r.Field("partVisible", visible_);
}

// Meshes that arrive through the reflected fields never pass through AddPart, so each part is
// touched once here to bring owners_ in line with meshes_.
void PosedMeshRenderer::OnEnable() {
  Renderer::OnEnable();
  for (int i = 0; i < partCount(); ++i) (void)partMesh(i);
}

int PosedMeshRenderer::AddPart(Mesh* mesh, int parent, const Vector3& position, const Quaternion& rotation,
                               const Vector3& scale, int materialIndex) {
  // The new part's index equals the current count. With three parts present, parents 0 to 2 are
  // accepted, while 3 would be the part itself, so it is logged and the part becomes a root.
  if (parent >= partCount()) {
    Log::Error("PosedMeshRenderer.AddPart: parent {} is not an earlier part", parent);
    parent = -1;
  }
  meshes_.emplace_back(mesh);
  parents_.push_back(parent < 0 ? -1 : parent);
  positions_.push_back(position);
  rotations_.push_back(rotation);
  scales_.push_back(scale);
  materials_.push_back(materialIndex);
  visible_.push_back(1);
  // Sizing from meshes_ keeps back() on the new part even if owners_ had fallen behind.
  owners_.resize(meshes_.size());
  owners_.back().Sync(meshes_.back());
  return partCount() - 1;
}

void PosedMeshRenderer::ClearParts() {
  meshes_.clear();
  parents_.clear();
  positions_.clear();
  rotations_.clear();
  scales_.clear();
  materials_.clear();
  visible_.clear();
  owners_.clear();
}

void PosedMeshRenderer::SetPartPose(int part, const Vector3& position, const Quaternion& rotation) {
  if (!Valid(part)) return;
  positions_[static_cast<size_t>(part)] = position;
  rotations_[static_cast<size_t>(part)] = rotation;
}
void PosedMeshRenderer::SetPartPosition(int part, const Vector3& position) {
  if (Valid(part)) positions_[static_cast<size_t>(part)] = position;
}
void PosedMeshRenderer::SetPartRotation(int part, const Quaternion& rotation) {
  if (Valid(part)) rotations_[static_cast<size_t>(part)] = rotation;
}
void PosedMeshRenderer::SetPartScale(int part, const Vector3& scale) {
  if (Valid(part)) scales_[static_cast<size_t>(part)] = scale;
}
void PosedMeshRenderer::SetPartVisible(int part, bool visible) {
  if (Valid(part)) visible_[static_cast<size_t>(part)] = visible ? 1 : 0;
}
void PosedMeshRenderer::SetPartMesh(int part, Mesh* mesh) {
  if (!Valid(part)) return;
  meshes_[static_cast<size_t>(part)] = mesh;
  owners_.resize(meshes_.size());
  owners_[static_cast<size_t>(part)].Sync(meshes_[static_cast<size_t>(part)]);
}

Vector3 PosedMeshRenderer::partPosition(int part) const {
  return Valid(part) ? positions_[static_cast<size_t>(part)] : Vector3::zero();
}
Quaternion PosedMeshRenderer::partRotation(int part) const {
  return Valid(part) ? rotations_[static_cast<size_t>(part)] : Quaternion::identity();
}
bool PosedMeshRenderer::partVisible(int part) const {
  // If visible_ and meshes_ differ in length, every part counts as hidden, which also keeps the
  // index in range.
  return Valid(part) && visible_.size() == meshes_.size() && visible_[static_cast<size_t>(part)] != 0;
}
Mesh* PosedMeshRenderer::partMesh(int part) const {
  if (!Valid(part)) return nullptr;
  owners_.resize(meshes_.size());
  return owners_[static_cast<size_t>(part)].Sync(meshes_[static_cast<size_t>(part)]);
}
int PosedMeshRenderer::partMaterial(int part) const {
  return Valid(part) && part < static_cast<int>(materials_.size()) ? materials_[static_cast<size_t>(part)]
                                                                   : 0;
}

Matrix4x4 PosedMeshRenderer::PartLocalMatrix(int part) const {
  if (!Valid(part)) return Matrix4x4::identity();
  Matrix4x4 m = Matrix4x4::identity();
  // Walk up the chain; a parent index not below the part would loop, so it ends the walk.
  for (int p = part, guard = 0; p >= 0 && p < partCount() && guard <= partCount(); ++guard) {
    const auto i = static_cast<size_t>(p);
    // Each ancestor multiplies from the left, so the part's own pose applies first. For a chain 0,
    // 1, 2 the result is TRS0 * TRS1 * TRS2.
    m = Matrix4x4::TRS(positions_[i], rotations_[i], scales_[i]) * m;
    const int parent = i < parents_.size() ? parents_[i] : -1;
    if (parent >= p) break;
    p = parent;
  }
  return m;
}

Matrix4x4 PosedMeshRenderer::PartWorldMatrix(int part) const {
  return transform()->localToWorldMatrix() * PartLocalMatrix(part);
}

Bounds PosedMeshRenderer::bounds() const {
  bool any = false;
  // With no visible mesh the result stays a zero-size box at the object's position.
  Bounds all(transform()->position(), Vector3::zero());
  for (int i = 0; i < partCount(); ++i) {
    const Mesh* m = partMesh(i);
    if (!m || !partVisible(i)) continue;
    const Bounds b = TransformBounds(m->bounds(), PartWorldMatrix(i));
    // The first box replaces the placeholder instead of growing it; otherwise the object's origin
    // would always be pulled into the bounds.
    if (!any) {
      all = b;
      any = true;
    } else {
      all.Encapsulate(b);
    }
  }
  return all;
}

// Counts the same parts as bounds(); a mesh used by two visible parts counts twice.
int PosedMeshRenderer::triangleCount() const {
  int n = 0;
  for (int i = 0; i < partCount(); ++i) {
    if (const Mesh* m = partMesh(i); m && partVisible(i)) n += m->triangleCount();
  }
  return n;
}

}  // namespace engine
