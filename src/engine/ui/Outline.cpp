/*
 * Replaces a mesh with four offset copies of its quads followed by the originals.
 */
#include "engine/ui/Outline.h"

#include <cmath>

namespace engine {

void Outline::ModifyMesh(UiMesh& mesh) {
  // Signs are dropped, so (1, -1) and (1, 1) give the same four offsets.
  const float dx = std::fabs(effectDistance.x), dy = std::fabs(effectDistance.y);
  std::vector<UiQuad> out;
  out.reserve(mesh.quads.size() * 5);
  const size_t n = mesh.quads.size();
  AddCopies(mesh, n, Vector2(dx, dy), out);
  AddCopies(mesh, n, Vector2(dx, -dy), out);
  AddCopies(mesh, n, Vector2(-dx, dy), out);
  AddCopies(mesh, n, Vector2(-dx, -dy), out);
  out.insert(out.end(), mesh.quads.begin(), mesh.quads.end());
  mesh.quads = std::move(out);
}

}  // namespace engine
