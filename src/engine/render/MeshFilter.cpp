/*
 * Holds the mesh assigned to an object and swaps in a private copy on request.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/Reflect.h"

namespace engine {

void MeshFilter::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("sharedMesh", mesh_);
}

void MeshFilter::SetSharedMesh(Mesh* mesh) {
  mesh_ = mesh;
  owner_.Sync(mesh_);
}

Mesh* MeshFilter::mesh() {
  Mesh* current = sharedMesh();
  // Later calls return the same copy until another mesh is assigned.
  if (current && current == instance_.get()) return current;
  instance_ = current ? std::make_shared<Mesh>(*current) : Mesh::Create();
  if (current) instance_->SetName(current->name() + " Instance");
  SetSharedMesh(instance_.get());
  return instance_.get();
}

}  // namespace engine
