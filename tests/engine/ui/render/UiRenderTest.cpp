#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/backend/sdl/RenderSceneToPng.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Texture2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/SceneTest.h"

namespace engine {
namespace {

RectTransform* Box(const char* name, Transform* parent, Vector2 pos, Vector2 size) {
  GameObject* go = GameObject::Create(name, parent);
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

// A canvas (1920 × 1080 reference) drawn over a black camera, rendered offscreen by the real
// renderer: a red square, a quarter of a radial fill and a large "T".
void BuildScene(Scene&) {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  auto* camera = cam->AddComponent<Camera>();
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = Color(0, 0, 0, 1);
  GameObject* canvasGo = GameObject::Create("Canvas");
  canvasGo->AddComponent<RectTransform>();
  auto* scaler = canvasGo->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = Vector2(1920, 1080);
  scaler->matchWidthOrHeight = 0.5f;
  canvasGo->AddComponent<Canvas>();
  Box("red", canvasGo->transform(), {-600, 0}, {300, 300})->gameObject()->AddComponent<Image>()->color =
      Color::red();
  auto* fill = Box("fill", canvasGo->transform(), {0, 0}, {300, 300})->gameObject()->AddComponent<Image>();
  fill->color = Color::green();
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Radial360;
  fill->fillOrigin = 0;  // from the bottom, clockwise: the lower-left quarter
  fill->SetFillAmount(0.25f);
  auto* text = Box("T", canvasGo->transform(), {600, 0}, {400, 400})->gameObject()->AddComponent<Text>();
  text->SetText("T");
  text->fontSize = 300;
  text->color = Color::white();
  text->alignment = TextAnchor::MiddleCenter;
}

class UiRenderTest : public SceneTest {
 protected:
  void TearDown() override {
    SceneTest::TearDown();
    Screen::ResetForTesting();
  }
};

TEST_F(UiRenderTest, CanvasQuadsReachTheScreen) {
#if defined(__SANITIZE_ADDRESS__)
  // Mesa's GL driver leaks its own allocations at exit, which the leak checker reports against
  // this binary; the interface code itself is checked by the other sanitized test programs.
  GTEST_SKIP() << "offscreen GL is not run under the address sanitizer";
#endif
  SceneManager::RegisterScene("UiRenderTest", BuildScene);
  const std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) / ("tw_ui_render_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string png = (dir / "ui.png").string();
  std::string error;
  ASSERT_TRUE(RenderSceneToPng("UiRenderTest", 960, 540, 3, png, &error)) << error;
  std::ifstream in(png, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  Texture2D shot;
  ASSERT_TRUE(shot.LoadImage(bytes.str(), &error)) << error;
  ASSERT_EQ(shot.width(), 960);
  // Canvas scale 0.5: canvas (x, y) from the centre is pixel (480 + x / 2, 270 + y / 2).
  auto px = [&](float x, float y) {
    return shot.GetPixel(static_cast<int>(480 + x / 2), static_cast<int>(270 + y / 2));
  };
  EXPECT_GT(px(-600, 0).r, 0.9f);
  EXPECT_LT(px(-600, 0).g, 0.1f);
  EXPECT_LT(px(-600, 200).r, 0.1f) << "nothing outside the square";
  EXPECT_GT(px(-75, -75).g, 0.9f) << "the filled quarter";
  EXPECT_LT(px(75, 75).g, 0.1f) << "the unfilled three quarters";
  EXPECT_LT(px(75, -75).g, 0.1f);
  // The T: more ink in its top half (the bar) than in the bottom half, so glyphs are upright.
  float top = 0, bottom = 0;
  for (int y = 0; y < 150; ++y) {
    for (int x = -100; x < 100; ++x) {
      top += px(600.0f + x, static_cast<float>(y)).r;
      bottom += px(600.0f + x, -static_cast<float>(y) - 1).r;
    }
  }
  EXPECT_GT(top, 50.0f) << "the glyph was drawn";
  EXPECT_GT(top, bottom * 1.5f);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
