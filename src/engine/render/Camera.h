#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/render/AssetOwner.h"
#include "engine/render/RenderTexture.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// A view into the scene. Cameras draw in increasing `depth`; each draws the objects whose layer
// bit is in `cullingMask`, into its viewport `rect` (normalised, from the bottom-left) of the
// screen or of its targetTexture.
//
// Screen points are pixels from the bottom-left corner of the camera's target; a screen point's
// z is the distance in world units in front of the camera along its forward axis.
class Camera final : public Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

  // The first enabled camera tagged "MainCamera" (in the order cameras were enabled), or null.
  [[nodiscard]] static Camera* main();
  // Enabled cameras on active objects, in the order they were enabled.
  [[nodiscard]] static std::vector<Camera*> allCameras();
  [[nodiscard]] static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  int cullingMask = -1;  // every layer
  float depth = 0.0f;
  Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in world units
  // Per layer (index 0..31): objects further than this are not drawn; 0 (or no entry) means the
  // far plane. For grass and other small detail.
  std::vector<float> layerCullDistances;

  [[nodiscard]] RenderTexture* targetTexture() const { return targetOwner_.Sync(targetTexture_); }
  // Keeps a shared-owned texture alive while it is the target.
  void SetTargetTexture(RenderTexture* texture) {
    targetTexture_ = texture;
    targetOwner_.Sync(targetTexture_);
  }

  // Size of the target (targetTexture, else the screen) and the viewport in it, in pixels.
  [[nodiscard]] int targetWidth() const;
  [[nodiscard]] int targetHeight() const;
  [[nodiscard]] Rect pixelRect() const;
  [[nodiscard]] int pixelWidth() const;
  [[nodiscard]] int pixelHeight() const;
  // pixelWidth / pixelHeight unless set.
  [[nodiscard]] float aspect() const;
  void SetAspect(float aspect) { aspectOverride_ = aspect; }
  void ResetAspect() { aspectOverride_ = 0.0f; }

  // World to camera space: the camera at the origin looking along -z (the GL convention).
  [[nodiscard]] Matrix4x4 worldToCameraMatrix() const;
  [[nodiscard]] Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
  [[nodiscard]] Matrix4x4 projectionMatrix() const;
  [[nodiscard]] Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  [[nodiscard]] Vector3 WorldToScreenPoint(const Vector3& world) const;
  [[nodiscard]] Vector3 WorldToViewportPoint(const Vector3& world) const;
  [[nodiscard]] Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  [[nodiscard]] Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  [[nodiscard]] Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  [[nodiscard]] Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  // From the near plane through the point.
  [[nodiscard]] Ray ScreenPointToRay(const Vector3& screen) const;
  [[nodiscard]] Ray ViewportPointToRay(const Vector3& viewport) const;

  // True when this camera draws objects of `layer` (0..31).
  [[nodiscard]] bool DrawsLayer(int layer) const { return (cullingMask & (1 << (layer & 31))) != 0; }
  // The distance past which objects of `layer` are left out (the far plane unless set).
  [[nodiscard]] float CullDistance(int layer) const;

 private:
  Handle<RenderTexture> targetTexture_;
  AssetOwner<RenderTexture> targetOwner_;
  float aspectOverride_ = 0.0f;
};

}  // namespace engine
