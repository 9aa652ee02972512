/*
 * Checks how a camera maps between world and screen, how its viewport rectangle and target decide
 * its pixel size, how the main camera is chosen and what a clone carries over. The fixture fixes
 * the screen at 1280 by 720, and the expected pixels follow from that size with the origin at the
 * bottom left. Projection tests compare single points with hand-worked values or send a point
 * there and back. Tests that destroy an object step the engine once before they look at the
 * result.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "support/SceneTest.h"

using namespace engine;

namespace {

class CameraTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Screen::SetSize(1280, 720);
  }
  // The reverse order of SetUp: the screen size is put back while the base fixture is still set
  // up, so it does not carry over into other tests.
  void TearDown() override {
    Screen::ResetForTesting();
    SceneTest::TearDown();
  }
  Camera* MakeCamera(const char* name, const Vector3& pos, const Vector3& euler) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->transform()->SetEulerAngles(euler);
    return go->AddComponent<Camera>();
  }
};

// The tolerance applies to x, y and z alike, so one value has to suit both pixels and depth.
void ExpectNear(const Vector3& a, const Vector3& b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraTest, WorldToScreenPointCountsFromBottomLeftWithDistanceAsZ) {
  Camera* cam = MakeCamera("c", {1, 2, 3}, {0, 0, 0});
  // Straight ahead lands in the centre; z is the distance along the view.
  ExpectNear(cam->WorldToScreenPoint({1, 2, 13}), {640, 360, 10}, 1e-3f);
  // Up and right on screen are +y and +x in the world for an unrotated camera.
  const Vector3 upRight = cam->WorldToScreenPoint({2, 3, 13});
  EXPECT_GT(upRight.x, 640);
  EXPECT_GT(upRight.y, 360);
  // The top edge of a 60° view is 30° up.
  const float t = std::tan(30.0f * Mathf::Deg2Rad) * 10.0f;
  ExpectNear(cam->WorldToScreenPoint({1, 2 + t, 13}), {640, 720, 10}, 1e-2f);
  // Behind the camera the distance is negative.
  EXPECT_LT(cam->WorldToScreenPoint({1, 2, -5}).z, 0.0f);
}

// Runs the round trip at the centre, at two opposite corners and at two points off centre, where a
// wrong aspect or axis sign would show.
class ScreenRoundTrip : public CameraTest, public ::testing::WithParamInterface<Vector3> {};

TEST_P(ScreenRoundTrip, RayAndScreenPointAgree) {
  Camera* cam = MakeCamera("c", {5, 10, -20}, {20, 35, 0});
  const Vector3 screen = GetParam();
  const Ray ray = cam->ScreenPointToRay(screen);
  // The ray starts on the near plane and passes through the screen point at every depth.
  EXPECT_NEAR(cam->WorldToScreenPoint(ray.origin).z, cam->nearClipPlane, 1e-3f);
  for (float d : {1.0f, 25.0f, 400.0f}) {
    // The distance counts along the ray from the near plane, not along the view axis, so z differs
    // from d and is left out of the comparison.
    const Vector3 back = cam->WorldToScreenPoint(ray.GetPoint(d));
    EXPECT_NEAR(back.x, screen.x, 0.05f);
    EXPECT_NEAR(back.y, screen.y, 0.05f);
  }
  // Here z is the depth along the view, so all three components must come back.
  const Vector3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 42.0f});
  ExpectNear(cam->WorldToScreenPoint(world), {screen.x, screen.y, 42.0f}, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Points, ScreenRoundTrip,
                         ::testing::Values(Vector3(640, 360, 0), Vector3(0, 0, 0), Vector3(1280, 720, 0),
                                           Vector3(100, 650, 0), Vector3(1200, 20, 0)));

TEST_F(CameraTest, ViewportRectAndTargetTextureSetPixelSizes) {
  Camera* cam = MakeCamera("c", {0, 0, 0}, {0, 0, 0});
  // The rectangle is in fractions of the target: half of 1280 by half of 720 gives 640 by 360
  // pixels starting at (640, 0), so its centre is at (640 + 320, 180).
  cam->rect = Rect(0.5f, 0.0f, 0.5f, 0.5f);
  EXPECT_EQ(cam->pixelWidth(), 640);
  EXPECT_EQ(cam->pixelHeight(), 360);
  EXPECT_FLOAT_EQ(cam->aspect(), 640.0f / 360.0f);
  // The centre of the viewport is the centre of the right-bottom quarter.
  ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {960, 180, 10}, 1e-2f);
  auto rt = RenderTexture::Create(256, 128);
  cam->rect = Rect(0, 0, 1, 1);
  // With a target set, the pixel size comes from the texture and no longer from the screen.
  cam->SetTargetTexture(rt.get());
  EXPECT_EQ(cam->pixelWidth(), 256);
  EXPECT_EQ(cam->pixelHeight(), 128);
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
  // A viewport past the target is clipped to it.
  cam->rect = Rect(0.5f, 0.5f, 1.0f, 1.0f);
  // The rectangle runs from 0.5 to 1.5 in x, and the part up to 1 is kept: half of 256 is 128.
  EXPECT_EQ(cam->pixelWidth(), 128);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* other = MakeCamera("other", {}, {});
  // A camera without the tag is not chosen, even when it is the sole one.
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* first = MakeCamera("first", {}, {});
  first->gameObject()->SetTag("MainCamera");
  Camera* second = MakeCamera("second", {}, {});
  second->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), first);
  // Disabling the component and deactivating its object both take a camera out of the choice and
  // out of allCameras.
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  second->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{other});
  first->SetEnabled(true);
  EXPECT_EQ(Camera::main(), first);
  EXPECT_EQ(Camera::allCamerasCount(), 2);
  // second is still inactive, so once first is gone there is no tagged camera left to take over.
  Object::Destroy(first->gameObject());
  Step();
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, OrthographicRaysAreParallel) {
  Camera* cam = MakeCamera("c", {0, 0, 0}, {0, 0, 0});
  cam->orthographic = true;
  // The size is half the view height: 5 gives 10 units from bottom to top, and half the width is 5
  // * 1280 / 720, about 8.89.
  cam->orthographicSize = 5.0f;
  const Ray a = cam->ScreenPointToRay({0, 0, 0});
  const Ray b = cam->ScreenPointToRay({1280, 720, 0});
  ExpectNear(a.direction, {0, 0, 1}, 1e-4f);
  ExpectNear(b.direction, {0, 0, 1}, 1e-4f);
  EXPECT_NEAR(b.origin.y - a.origin.y, 10.0f, 1e-3f);
  ExpectNear(cam->WorldToScreenPoint({5.0f * 1280 / 720, 5, 7}), {1280, 720, 7}, 1e-2f);
}

TEST_F(CameraTest, CullingMaskAndLayerDistances) {
  Camera* cam = MakeCamera("c", {}, {});
  // The mask has one bit per layer. This clears bit 13, and 8192 below is 1 << 13, which sets it
  // again.
  cam->cullingMask = ~(1 << 13);
  EXPECT_TRUE(cam->DrawsLayer(0));
  EXPECT_FALSE(cam->DrawsLayer(13));
  cam->cullingMask |= 8192;
  EXPECT_TRUE(cam->DrawsLayer(13));
  EXPECT_FLOAT_EQ(cam->CullDistance(11), cam->farClipPlane);
  // The list has to be sized before a layer is written by index; while it has not been filled, the
  // far clip plane is the limit.
  cam->layerCullDistances.assign(32, 0.0f);
  cam->layerCullDistances[11] = 50.0f;
  EXPECT_FLOAT_EQ(cam->CullDistance(11), 50.0f);
}

TEST_F(CameraTest, CloneKeepsSettingsAndTarget) {
  Camera* cam = MakeCamera("c", {}, {});
  auto rt = RenderTexture::Create(64, 64);
  cam->fieldOfView = 54.0f;
  cam->cullingMask = 32;
  cam->rect = Rect(0.1f, 0.2f, 0.3f, 0.4f);
  // A raw pointer is passed, yet the texture has to outlive rt further down, so the camera must
  // take its own share of the ownership.
  cam->SetTargetTexture(rt.get());
  GameObject* copy = Object::Instantiate(cam->gameObject());
  auto* c2 = copy->GetComponent<Camera>();
  ASSERT_NE(c2, nullptr);
  EXPECT_FLOAT_EQ(c2->fieldOfView, 54.0f);
  EXPECT_EQ(c2->cullingMask, 32);
  EXPECT_FLOAT_EQ(c2->rect.height, 0.4f);
  EXPECT_EQ(c2->targetTexture(), rt.get());
  // The clone keeps the shared texture alive on its own.
  RenderTexture* raw = rt.get();
  Object::Destroy(cam->gameObject());
  rt.reset();
  Step();
  EXPECT_EQ(c2->targetTexture(), raw);
  EXPECT_EQ(c2->targetTexture()->width(), 64);
}

}  // namespace
