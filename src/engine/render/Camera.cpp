/*
 * Turns a camera's settings and transform into matrices, pixel rectangles and conversions between
 * world, viewport and screen points. Screen points pass through the viewport form, and viewport
 * points through the combined projection and view matrix or its inverse. Sizes come from the
 * target texture when there is one, otherwise from the screen. Enabling and disabling add the
 * camera to and remove it from RenderWorld, whose list main() and allCameras() read.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"

namespace engine {

// Reading the target first makes the owner take its share of the texture, so a cloned camera holds
// it from here on.
void Camera::OnEnable() {
  (void)targetTexture();
  if (RenderWorld* w = RenderWorld::Current()) w->Add(this);
}

void Camera::OnDisable() {
  if (RenderWorld* w = RenderWorld::Existing()) w->Remove(this);
}

void Camera::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("fieldOfView", fieldOfView);
  r.Field("nearClipPlane", nearClipPlane);
  r.Field("farClipPlane", farClipPlane);
  r.Field("cullingMask", cullingMask);
  r.Field("depth", depth);
  r.Field("rect.x", rect.x);
  r.Field("rect.y", rect.y);
  r.Field("rect.width", rect.width);
  r.Field("rect.height", rect.height);
  r.Field("clearFlags", clearFlags);
  r.Field("backgroundColor", backgroundColor);
  r.Field("orthographic", orthographic);
  r.Field("orthographicSize", orthographicSize);
  r.Field("layerCullDistances", layerCullDistances);
  r.Field("targetTexture", targetTexture_);
}

Camera* Camera::main() {
  RenderWorld* w = RenderWorld::Existing();
  if (!w) return nullptr;
  for (Camera* c : w->cameras()) {
    if (c->CompareTag("MainCamera")) return c;
  }
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  RenderWorld* w = RenderWorld::Existing();
  return w ? w->cameras() : std::vector<Camera*>{};
}

float Camera::CullDistance(int layer) const {
  // The mask folds the layer into 0..31, so a negative number cannot become a huge index; layer 33
  // reads entry 1.
  const auto i = static_cast<size_t>(layer & 31);
  if (i < layerCullDistances.size() && layerCullDistances[i] > 0.0f)
    return std::min(layerCullDistances[i], farClipPlane);
  return farClipPlane;
}

int Camera::targetWidth() const {
  if (RenderTexture* t = targetTexture()) return t->width();
  return Screen::width();
}

int Camera::targetHeight() const {
  if (RenderTexture* t = targetTexture()) return t->height();
  return Screen::height();
}

Rect Camera::pixelRect() const {
  const float w = static_cast<float>(targetWidth());
  const float h = static_cast<float>(targetHeight());
  // The viewport is clipped to the target, as the engine does.
  const float x0 = std::clamp(rect.x, 0.0f, 1.0f) * w;
  const float y0 = std::clamp(rect.y, 0.0f, 1.0f) * h;
  const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f) * w;
  const float y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f) * h;
  // The edges are rounded, not the size, so viewports that share an edge meet without gap or
  // overlap: two halves of a 1001-pixel target cover 0..501 and 501..1001.
  return Rect(std::round(x0), std::round(y0), std::round(x1) - std::round(x0),
              std::round(y1) - std::round(y0));
}

// At least 1, so that aspect() does not divide by zero when the viewport is empty.
int Camera::pixelWidth() const { return std::max(1, static_cast<int>(pixelRect().width)); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(pixelRect().height)); }

float Camera::aspect() const {
  if (aspectOverride_ > 0.0f) return aspectOverride_;
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  // The transform's scale is left out so that a scaled object does not distort the view. The z
  // flip below turns the forward axis into the -z the projection expects.
  const Matrix4x4 camToWorld = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one());
  return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * camToWorld.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
  // Keeps near above zero and far beyond it, since the projection divides by their difference:
  // near 0.3 with far 0 becomes 0.3 to 0.301.
  const float n = std::max(nearClipPlane, 1e-4f);
  const float f = std::max(farClipPlane, n + 1e-3f);
  if (orthographic) {
    const float h = orthographicSize;
    const float w = h * aspect();
    return Matrix4x4::Ortho(-w, w, -h, h, n, f);
  }
  return Matrix4x4::Perspective(fieldOfView, aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector4 clip = viewProjectionMatrix() * Vector4(world.x, world.y, world.z, 1.0f);
  const Transform* t = transform();
  const float dist = Vector3::Dot(world - t->position(), t->forward());
  // A point in the eye plane of a perspective camera has w near 0 and no usable projection, so it
  // reports the centre with its real distance. Behind such a camera w is negative and x and y come
  // out mirrored, so callers must check z.
  if (std::fabs(clip.w) < 1e-12f) return {0.5f, 0.5f, dist};
  return {(clip.x / clip.w + 1.0f) * 0.5f, (clip.y / clip.w + 1.0f) * 0.5f, dist};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
  const Rect px = pixelRect();
  return {(screen.x - px.x) / std::max(1.0f, px.width), (screen.y - px.y) / std::max(1.0f, px.height),
          screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
  const Rect px = pixelRect();
  return {px.x + viewport.x * px.width, px.y + viewport.y * px.height, viewport.z};
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
  const Matrix4x4 inv = viewProjectionMatrix().inverse();
  // Viewport 0..1 becomes -1..1. The same x and y are then unprojected at depth -1 (near plane)
  // and 1 (far plane), and the ray runs from the first point to the second.
  const float nx = viewport.x * 2.0f - 1.0f;
  const float ny = viewport.y * 2.0f - 1.0f;
  const Vector3 nearPoint = inv.MultiplyPoint({nx, ny, -1.0f});
  const Vector3 farPoint = inv.MultiplyPoint({nx, ny, 1.0f});
  return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  const Ray ray = ViewportPointToRay(viewport);
  const Vector3 fwd = transform()->forward();
  if (orthographic) {
    // The ray starts on the near plane; move along forward to the asked distance.
    const float along = Vector3::Dot(ray.origin - transform()->position(), fwd);
    return ray.origin + fwd * (viewport.z - along);
  }
  // viewport.z is measured along the forward axis, not along the ray, so it is divided by the
  // cosine between them: at 60 degrees off axis a distance of 10 needs 20 along the ray. This
  // relies on ray.direction having unit length.
  const float cosine = Vector3::Dot(ray.direction, fwd);
  const Vector3 eye = transform()->position();
  return eye + ray.direction * (viewport.z / std::max(cosine, 1e-6f));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

}  // namespace engine
