/*
 * Records where an object has been as timed points, oldest at the front, and derives a bounding
 * box from them. Enabling lists it both as a renderer and as a trail; RenderWorld then calls
 * Record, which drops old points at the front and adds new ones at the back.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void TrailRenderer::OnEnable() {
  Renderer::OnEnable();
  if (RenderWorld* w = RenderWorld::Current()) w->AddTrail(this);
  // A pooled bullet that reappears elsewhere must not draw a streak from its old place.
  points_.clear();
}

void TrailRenderer::OnDisable() {
  Renderer::OnDisable();
  if (RenderWorld* w = RenderWorld::Existing()) w->RemoveTrail(this);
}

void TrailRenderer::Reflect(Reflector& r) {
  Renderer::Reflect(r);
  r.Field("time", time);
  r.Field("startWidth", startWidth);
  r.Field("endWidth", endWidth);
  r.Field("startColor", startColor);
  r.Field("endColor", endColor);
  r.Field("minVertexDistance", minVertexDistance);
  r.Field("emitting", emitting);
}

void TrailRenderer::Record(float now) {
  while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
  // Expiry comes before this return, so a trail that has stopped emitting still shrinks away.
  if (!emitting) return;
  const Vector3 p = transform()->position();
  // Squared lengths avoid a square root: a minimum distance of 0.1 is compared as 0.01.
  if (points_.empty() ||
      (p - points_.back().position).sqrMagnitude() >= minVertexDistance * minVertexDistance) {
    points_.push_back({p, now});
  }
  // A frozen clock (time scale 0) must not let the list grow without end.
  constexpr size_t kMaxPoints = 4096;
  while (points_.size() > kMaxPoints) points_.pop_front();
}

Bounds TrailRenderer::bounds() const {
  if (points_.empty()) return Bounds(transform()->position(), Vector3::zero());
  Bounds b(points_.front().position, Vector3::zero());
  for (const auto& p : points_) b.Encapsulate(p.position);
  // The points carry no width, so the box grows by the wider end of the ribbon.
  b.Expand(std::max(startWidth, endWidth));
  return b;
}

}  // namespace engine
