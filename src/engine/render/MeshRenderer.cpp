/*
 * Finds the mesh through the object's MeshFilter and places its bounds in the world.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/BoundsUtil.h"
#include "engine/render/MeshFilter.h"

namespace engine {

Mesh* MeshRenderer::mesh() const {
  const MeshFilter* f = GetComponent<MeshFilter>();
  return f ? f->sharedMesh() : nullptr;
}

Bounds MeshRenderer::bounds() const {
  const Mesh* m = mesh();
  // Without a mesh the bounds shrink to a point at the object's position.
  if (!m) return Bounds(transform()->position(), Vector3::zero());
  return TransformBounds(m->bounds(), transform()->localToWorldMatrix());
}

}  // namespace engine
