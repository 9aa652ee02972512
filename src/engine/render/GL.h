#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"

namespace engine {

// Immediate-mode drawing from OnRenderObject, as the engine's GL class: activate a material with
// Material::SetPass(0), then Begin(GL::LINES), Color, Vertex3 ..., End. Vertices are in world
// space (times the MultMatrix product), or in 0..1 screen space after LoadOrtho. What is drawn
// is recorded and the renderer replays it into the main view after the scene, in order.
class GL final {
 public:
  static constexpr int LINES = 1;
  static constexpr int LINE_STRIP = 2;
  static constexpr int TRIANGLES = 4;
  static constexpr int TRIANGLE_STRIP = 5;
  static constexpr int QUADS = 7;

  struct RecordedVertex {
    Vector3 position;
    engine::Color color;
  };
  // One Begin/End: primitives already expanded to lines (LINES) or triangles (TRIANGLES).
  struct Batch {
    int primitive = LINES;
    RenderState state;
    Matrix4x4 model = Matrix4x4::identity();
    bool ortho = false;
    std::vector<RecordedVertex> vertices;
  };

  static void PushMatrix();
  static void PopMatrix();
  static void LoadIdentity();
  static void MultMatrix(const Matrix4x4& m);
  // Screen space from (0, 0) bottom-left to (1, 1) top-right until PopMatrix.
  static void LoadOrtho();

  static void Begin(int mode);
  static void End();
  static void Color(const engine::Color& c);
  static void Vertex3(float x, float y, float z);
  static void Vertex(const Vector3& v) { Vertex3(v.x, v.y, v.z); }
  static void TexCoord2(float /*u*/, float /*v*/) {}

  // Material::SetPass calls this; its render state and "_Color" apply to the next batches.
  static void SetMaterial(const Material* material);

  // Renderer side: what was drawn since the last Clear. The recording is capped (about a million
  // vertices) so that drawing outside a render cannot grow without end.
  [[nodiscard]] static const std::vector<Batch>& batches();
  static void Clear();
  [[nodiscard]] static size_t vertexCount();
};

}  // namespace engine
