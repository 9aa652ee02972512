#pragma once
#include "engine/render/Renderer.h"

namespace engine {

class Mesh;

// Draws the mesh of the MeshFilter on the same object; submesh i uses material i (the last
// material when there are fewer materials than submeshes).
class MeshRenderer final : public Renderer {
 public:
  [[nodiscard]] Bounds bounds() const override;
  [[nodiscard]] Mesh* mesh() const;
};

}  // namespace engine
