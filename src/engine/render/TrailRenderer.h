#pragma once
#include <deque>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

// A ribbon behind a moving object: the positions of the last `time` seconds (game time), drawn
// as a camera-facing strip that narrows from startWidth to endWidth and fades from startColor
// to endColor. Points are recorded every minVertexDistance; the renderer joins the newest one to
// the object's current position.
class TrailRenderer final : public Renderer {
 public:
  struct Point {
    Vector3 position;
    float time = 0.0f;
  };

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

  // Forgets every point.
  void Clear() { points_.clear(); }
  [[nodiscard]] const std::deque<Point>& points() const { return points_; }
  [[nodiscard]] int positionCount() const { return static_cast<int>(points_.size()); }
  [[nodiscard]] Bounds bounds() const override;

  float time = 0.5f;
  float startWidth = 0.1f;
  float endWidth = 0.0f;
  Color startColor = Color::white();
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float minVertexDistance = 0.1f;
  bool emitting = true;

  // Called once per frame after LateUpdate with the game time.
  void Record(float now);

 private:
  std::deque<Point> points_;
};

}  // namespace engine
