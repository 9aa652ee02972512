/*
 * Gives backend tests a fixture that draws into a hidden 160x120 window and hands back the pixels.
 * SetUp installs the SDL backend into the engine of the base fixture, and gl() reaches the
 * renderer through it. A test builds objects with MakeCamera and MakeBox, calls Frame to step the
 * engine and collect the picture, then reads it with Pixel and compares with ColorNear. Render,
 * quality, screen and application settings are shared static state, so TearDown puts them back for
 * the next test.
 */
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/backend/gl/GlRenderer.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshKit.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "support/SceneTest.h"

// Keeps the GL driver loaded for the rest of the run (see DriverLeaks.cpp).
void PinGlDriver();

// A real offscreen window and GL renderer per test (skipped, with the reason, when this machine
// cannot make an OpenGL 3.3 context at all), and helpers to build small scenes and read pixels.
class GlTest : public SceneTest {
 protected:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 120;

  void SetUp() override {
    SceneTest::SetUp();
    engine::SdlWindowOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    sdl_ = engine::SdlBackend::Install(engine(), o, &error);
    // A skip here keeps the test body from running, but googletest still calls TearDown, so
    // TearDown must not use sdl_, which is null in that case.
    if (!sdl_) GTEST_SKIP() << "no OpenGL 3.3 context can be created here: " << error;
    PinGlDriver();
    engine::RenderSettings::ResetToDefaults();
  }
  void TearDown() override {
    SceneTest::TearDown();
    engine::RenderSettings::ResetToDefaults();
    engine::QualitySettings::ResetForTesting();
    engine::Screen::ResetForTesting();
    engine::Application::ResetForTesting();
  }

  engine::GlRenderer& gl() { return sdl_->renderer(); }

  // Renders one frame and returns it.
  engine::FrameCapture Frame() {
    std::optional<engine::FrameCapture> shot;
    // The callback writes to a local by reference, so the capture has to be delivered during the
    // Step below. If none arrives, the caller gets a default-constructed capture.
    gl().RequestCapture([&](engine::FrameCapture&& c) { shot = std::move(c); });
    Step();
    return shot ? std::move(*shot) : engine::FrameCapture{};
  }

  engine::Camera* MakeCamera(const engine::Vector3& pos = {0, 0, 0}, const engine::Vector3& euler = {0, 0, 0},
                             engine::CameraClearFlags clear = engine::CameraClearFlags::SolidColor,
                             engine::Color background = engine::Color::black()) {
    engine::GameObject* go = engine::GameObject::Create("Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition(pos);
    go->transform()->SetEulerAngles(euler);
    auto* cam = go->AddComponent<engine::Camera>();
    cam->clearFlags = clear;
    cam->backgroundColor = background;
    return cam;
  }

  engine::GameObject* MakeBox(const engine::Vector3& pos, const engine::Vector3& size,
                              const engine::Color& color, const char* shader = "Unlit/Color") {
    engine::GameObject* go = engine::GameObject::Create("Box");
    go->transform()->SetPosition(pos);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::MeshKit::Box(size).ToMesh("box"));
    auto mat = engine::Material::Create(shader);
    mat->SetColor(color);
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(mat);
    return go;
  }

  static engine::Color Pixel(const engine::FrameCapture& f, int x, int y) {
    // Four bytes per pixel in the order red, green, blue, alpha, scaled from 0..255 to 0..1: a
    // byte of 51 becomes 0.2. Row 0 is the bottom of the picture.
    const uint8_t* p = f.At(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  }

  // Borrowed: nothing in this fixture deletes it.
  engine::SdlBackend* sdl_ = nullptr;
};

// Colour channels within `tol` (default: a few 8-bit steps).
inline ::testing::AssertionResult ColorNear(const engine::Color& actual, const engine::Color& expected,
                                            float tol = 0.03f) {
  // Alpha is not compared. The default 0.03 lets a channel be 7 steps of 255 off (0.0275) but not
  // 8 (0.0314).
  if (std::fabs(actual.r - expected.r) <= tol && std::fabs(actual.g - expected.g) <= tol &&
      std::fabs(actual.b - expected.b) <= tol) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "colour (" << actual.r << ", " << actual.g << ", " << actual.b << ") is not near (" << expected.r
         << ", " << expected.g << ", " << expected.b << ")";
}
