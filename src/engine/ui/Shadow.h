#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Draws a copy of the graphic's quads behind it, moved by effectDistance, in effectColor
// (its alpha times the graphic's alpha when useGraphicAlpha).
class Shadow : public BaseMeshEffect {
 public:
  void Reflect(Reflector& r) override;
  void ModifyMesh(UiMesh& mesh) override;

  Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  Vector2 effectDistance{1.0f, -1.0f};
  bool useGraphicAlpha = true;

 protected:
  // Appends shifted copies of quads [0, count) to `out`.
  void AddCopies(const UiMesh& source, size_t count, const Vector2& offset, std::vector<UiQuad>& out) const;
};

}  // namespace engine
