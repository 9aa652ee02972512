/*
 * Builds the shadow by rewriting the mesh's quad list: tinted, shifted copies go in first and the
 * unchanged originals after them, so the originals draw on top.
 */
#include "engine/ui/Shadow.h"

#include <cmath>

#include "engine/core/Reflect.h"

namespace engine {

void Shadow::Reflect(Reflector& r) {
  BaseMeshEffect::Reflect(r);
  r.Field("effectColor", effectColor);
  r.Field("effectDistance", effectDistance);
  r.Field("useGraphicAlpha", useGraphicAlpha);
}

void Shadow::AddCopies(const UiMesh& source, size_t count, const Vector2& offset,
                       std::vector<UiQuad>& out) const {
  for (size_t i = 0; i < count; ++i) {
    UiQuad q = source.quads[i];
    for (auto& c : q.corners) c += offset;
    Color col = effectColor;
    // Scales with the quad's own alpha: an effect alpha of 0.5 on a quad at 0.5 gives 0.25.
    if (useGraphicAlpha) col.a *= q.color.a;
    q.color = col;
    out.push_back(q);
  }
}

void Shadow::ModifyMesh(UiMesh& mesh) {
  std::vector<UiQuad> out;
  out.reserve(mesh.quads.size() * 2);
  AddCopies(mesh, mesh.quads.size(), effectDistance, out);
  out.insert(out.end(), mesh.quads.begin(), mesh.quads.end());
  mesh.quads = std::move(out);
}

}  // namespace engine
