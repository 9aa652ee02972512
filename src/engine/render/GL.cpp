/*
 * Records immediate-mode drawing as batches in one process-wide state. Begin opens a shape,
 * Vertex3 collects points, and End expands them into a plain line or triangle list stored with the
 * current matrix, ortho flag and material state. batches() exposes the result until Clear empties
 * it, which leaves colour and material as they were. The state has no lock, so calls must not
 * overlap between threads.
 */
#include "engine/render/GL.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr size_t kMaxVertices = 1u << 20;

struct State {
  std::vector<GL::Batch> batches;
  size_t vertexCount = 0;
  bool inBegin = false;
  int mode = GL::LINES;
  std::vector<GL::RecordedVertex> pending;
  engine::Color color = engine::Color::white();
  engine::Color materialColor = engine::Color::white();
  RenderState materialState;
  Matrix4x4 model = Matrix4x4::identity();
  bool ortho = false;
  std::vector<std::pair<Matrix4x4, bool>> stack;
  bool warned = false;
  State() {
    materialState.cull = CullMode::Off;
    materialState.queue = RenderQueue::Overlay;
  }
};

State& S() {
  static State s;
  return s;
}

engine::Color Multiply(const engine::Color& a, const engine::Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

// The ortho flag is saved with the matrix, so a LoadOrtho between push and pop is undone too.
void GL::PushMatrix() { S().stack.emplace_back(S().model, S().ortho); }

void GL::PopMatrix() {
  auto& s = S();
  if (s.stack.empty()) {
    Log::Error("GL.PopMatrix: matrix stack is empty");
    return;
  }
  s.model = s.stack.back().first;
  s.ortho = s.stack.back().second;
  s.stack.pop_back();
}

void GL::LoadIdentity() { S().model = Matrix4x4::identity(); }
// Multiplying on the right makes the newest matrix act on the vertices first, before those already
// loaded.
void GL::MultMatrix(const Matrix4x4& m) { S().model = S().model * m; }

void GL::LoadOrtho() {
  S().ortho = true;
  S().model = Matrix4x4::identity();
}

void GL::Begin(int mode) {
  auto& s = S();
  // A Begin without an End finishes the previous shape instead of losing it.
  if (s.inBegin) End();
  s.inBegin = true;
  s.mode = mode;
  s.pending.clear();
}

void GL::Color(const engine::Color& c) { S().color = c; }

void GL::Vertex3(float x, float y, float z) {
  auto& s = S();
  if (!s.inBegin) return;
  // Colour is fixed per vertex here, while matrix and render state are read in End. A SetMaterial
  // between two vertices therefore tints only the later ones but sets the render state for the
  // whole shape.
  s.pending.push_back({{x, y, z}, Multiply(s.color, s.materialColor)});
}

void GL::End() {
  auto& s = S();
  if (!s.inBegin) return;
  s.inBegin = false;
  Batch b;
  b.state = s.materialState;
  b.model = s.model;
  b.ortho = s.ortho;
  const auto& v = s.pending;
  switch (s.mode) {
    case LINES:
      b.primitive = LINES;
      // Leftover points that do not fill a primitive are dropped: 5 points give 2 lines. Writing i
      // + 1 < size avoids the unsigned wrap that size - 1 would have on an empty list.
      for (size_t i = 0; i + 1 < v.size(); i += 2) b.vertices.insert(b.vertices.end(), {v[i], v[i + 1]});
      break;
    case LINE_STRIP:
      b.primitive = LINES;
      for (size_t i = 0; i + 1 < v.size(); ++i) b.vertices.insert(b.vertices.end(), {v[i], v[i + 1]});
      break;
    case TRIANGLES:
      b.primitive = TRIANGLES;
      for (size_t i = 0; i + 2 < v.size(); i += 3)
        b.vertices.insert(b.vertices.end(), {v[i], v[i + 1], v[i + 2]});
      break;
    case TRIANGLE_STRIP:
      b.primitive = TRIANGLES;
      for (size_t i = 0; i + 2 < v.size(); ++i) {
        if (i % 2 == 0) {
          b.vertices.insert(b.vertices.end(), {v[i], v[i + 1], v[i + 2]});
        } else {
          // Every second triangle swaps its first two points to keep the winding the same: 4
          // points give 0,1,2 and 2,1,3.
          b.vertices.insert(b.vertices.end(), {v[i + 1], v[i], v[i + 2]});
        }
      }
      break;
    case QUADS:
      b.primitive = TRIANGLES;
      for (size_t i = 0; i + 3 < v.size(); i += 4) {
        // Corners go around the quad, which is split along the 0-2 diagonal, so 4 points become 6
        // vertices.
        b.vertices.insert(b.vertices.end(), {v[i], v[i + 1], v[i + 2], v[i], v[i + 2], v[i + 3]});
      }
      break;
    default:
      Log::Error("GL.Begin: unknown mode {}", s.mode);
      return;
  }
  if (b.vertices.empty()) return;
  // Counts expanded vertices, not the points passed in. A batch over the cap is dropped whole,
  // though a smaller one after it may still fit.
  if (s.vertexCount + b.vertices.size() > kMaxVertices) {
    if (!s.warned)
      Log::Warn("GL: immediate drawing exceeds {} vertices this frame; the rest is dropped", kMaxVertices);
    s.warned = true;
    return;
  }
  s.vertexCount += b.vertices.size();
  s.batches.push_back(std::move(b));
}

void GL::SetMaterial(const Material* material) {
  auto& s = S();
  if (!material) return;
  s.materialState = material->renderState();
  s.materialColor = material->GetColor("_Color");
}

const std::vector<GL::Batch>& GL::batches() { return S().batches; }

void GL::Clear() {
  auto& s = S();
  s.batches.clear();
  s.vertexCount = 0;
  s.warned = false;
  // An open shape is abandoned, and further vertices are ignored until the next Begin.
  s.inBegin = false;
  s.stack.clear();
  s.model = Matrix4x4::identity();
  s.ortho = false;
}

size_t GL::vertexCount() { return S().vertexCount; }

}  // namespace engine
