#include "GlTestSupport.h"

#include <cmath>

#include "engine/core/MonoBehaviour.h"
#include "engine/platform/Texture2D.h"
#include "engine/render/AnalogTV.h"
#include "engine/render/BitmapDigits.h"
#include "engine/render/GL.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/UiOverlay.h"
#include "engine/render/WhiteBalance.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

// Red, green / blue, white, sampled without filtering, so each texel shows as it is.
void PaintChecker(Texture2D& t) {
  t.filterMode = FilterMode::Point;
  t.SetPixel(0, 0, Color::red());
  t.SetPixel(1, 0, Color::green());
  t.SetPixel(0, 1, Color::blue());
  t.SetPixel(1, 1, Color::white());
  t.Apply();
}

TEST_F(GlTest, SkyGradientFromHorizonToTop) {
  RenderSettings::skyTopColor = {0.0f, 0.0f, 1.0f, 1.0f};
  RenderSettings::skyHorizonColor = {1.0f, 1.0f, 1.0f, 1.0f};
  RenderSettings::skyGradientExponent = 1.0f;
  Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0}, CameraClearFlags::Skybox);
  FrameCapture f = Frame();
  ASSERT_EQ(f.width, kWidth);
  // The middle row looks at the horizon; the top row 30° up (sin 30° = 0.5 of the way).
  EXPECT_TRUE(ColorNear(Pixel(f, kWidth / 2, kHeight / 2), {1, 1, 1}, 0.06f));
  EXPECT_TRUE(ColorNear(Pixel(f, kWidth / 2, kHeight - 1), {0.5f, 0.5f, 1.0f}, 0.06f));
  // Below the horizon the sky stays the horizon colour.
  EXPECT_TRUE(ColorNear(Pixel(f, 3, 2), {1, 1, 1}, 0.02f));
  // Looking straight up: all top colour in the middle.
  cam->transform()->SetEulerAngles({-90, 0, 0});
  f = Frame();
  EXPECT_TRUE(ColorNear(Pixel(f, kWidth / 2, kHeight / 2), {0, 0, 1}, 0.03f));
}

TEST_F(GlTest, FogBlendsTowardTheFogColourWithDistance) {
  RenderSettings::fog = true;
  RenderSettings::fogMode = FogMode::Linear;
  RenderSettings::fogColor = {1.0f, 0.0f, 0.0f, 1.0f};
  RenderSettings::fogStartDistance = 0.0f;
  RenderSettings::fogEndDistance = 100.0f;
  MakeCamera();
  // Two white boards facing the camera at 20 and 80 units, left and right of the view centre.
  MakeBox({-4, 0, 20}, {4, 4, 0.01f}, Color::white());
  MakeBox({16, 0, 80}, {16, 16, 0.01f}, Color::white());
  const FrameCapture f = Frame();
  const Color nearPx = Pixel(f, kWidth / 2 - 20, kHeight / 2);
  const Color farPx = Pixel(f, kWidth / 2 + 20, kHeight / 2);
  // Linear fog: the share of the surface colour is (end - distance) / (end - start).
  const float dn = Vector3(-4.0f * (20.0f / 20.0f), 0, 20).magnitude();
  EXPECT_NEAR(nearPx.g, (100.0f - dn) / 100.0f, 0.06f);
  EXPECT_NEAR(farPx.g, 0.2f, 0.06f);
  EXPECT_NEAR(nearPx.r, 1.0f, 0.02f);
  EXPECT_NEAR(farPx.r, 1.0f, 0.02f);
  EXPECT_GT(nearPx.g, farPx.g + 0.4f);
}

TEST_F(GlTest, DirectionalLightShadesFacesAndItsIntensityCounts) {
  RenderSettings::ambientMode = AmbientMode::Flat;
  RenderSettings::ambientSkyColor = {0.2f, 0.2f, 0.2f, 1.0f};
  MakeCamera({0, 0, -6}, {0, 0, 0});
  // A box turned 45° shows two side faces; the light travels along +x, so it comes from the left.
  GameObject* box = MakeBox({0, 0, 0}, {2, 2, 2}, Color::white(), "Standard");
  box->transform()->SetEulerAngles({0, 45, 0});
  GameObject* sunObj = GameObject::Create("Sun");
  sunObj->transform()->SetEulerAngles({0, 90, 0});  // shining along +x
  auto* sun = sunObj->AddComponent<Light>();
  sun->color = Color::white();
  sun->intensity = 0.6f;
  FrameCapture f = Frame();
  const Color left = Pixel(f, kWidth / 2 - 8, kHeight / 2);
  const Color right = Pixel(f, kWidth / 2 + 8, kHeight / 2);
  // The left face (normal (-1,0,-1)/√2) gets cos 45° of the light, the right one none: ambient only.
  EXPECT_TRUE(ColorNear(left, Color(1, 1, 1) * (0.2f + 0.6f * 0.7071f), 0.03f));
  EXPECT_TRUE(ColorNear(right, {0.2f, 0.2f, 0.2f}, 0.03f));
  sun->intensity = 0.3f;
  f = Frame();
  EXPECT_LT(Pixel(f, kWidth / 2 - 8, kHeight / 2).r, left.r - 0.1f);
  sun->color = Color::red();
  f = Frame();
  const Color tinted = Pixel(f, kWidth / 2 - 8, kHeight / 2);
  EXPECT_GT(tinted.r, tinted.g + 0.15f);
}

TEST_F(GlTest, CullingMaskHidesALayer) {
  Camera* cam = MakeCamera();
  GameObject* box = MakeBox({0, 0, 5}, {2, 2, 2}, Color::green());
  box->SetLayer(13);
  EXPECT_TRUE(ColorNear(Pixel(Frame(), kWidth / 2, kHeight / 2), Color::green()));
  cam->cullingMask &= ~8192;
  EXPECT_TRUE(ColorNear(Pixel(Frame(), kWidth / 2, kHeight / 2), Color::black()));
  cam->cullingMask |= 8192;
  // Beyond the layer's cull distance it goes too.
  cam->layerCullDistances.assign(32, 0.0f);
  cam->layerCullDistances[13] = 3.0f;
  EXPECT_TRUE(ColorNear(Pixel(Frame(), kWidth / 2, kHeight / 2), Color::black()));
  EXPECT_GE(gl().lastFrameStats().renderersCulled, 1);
}

TEST_F(GlTest, RenderTextureReceivesPixelsAndShowsInTheInterface) {
  auto rt = RenderTexture::Create(32, 32);
  rt->readbackEnabled = true;
  Camera* rtCam = MakeCamera({0, 0, 0}, {0, 0, 0}, CameraClearFlags::SolidColor, Color::green());
  rtCam->gameObject()->SetTag("Untagged");
  rtCam->SetTargetTexture(rt.get());
  rtCam->depth = -1;
  MakeBox({0, 0, 5}, {1, 1, 1}, Color::red());
  Camera* screenCam = MakeCamera({0, 0, 0}, {0, 180, 0}, CameraClearFlags::SolidColor, Color::blue());
  (void)screenCam;
  const int id = UiOverlay::Current()->AddProducer(
      0, [&](UiDrawList& l) { l.AddImage(Rect(0, 0, 64, 64), UiTexture::Of(rt.get())); });
  const FrameCapture f = Frame();
  ASSERT_EQ(rt->pixels().size(), 32u * 32u);
  EXPECT_TRUE(ColorNear(rt->GetPixel(16, 16), Color::red()));
  EXPECT_TRUE(ColorNear(rt->GetPixel(1, 1), Color::green()));
  EXPECT_EQ(rt->renderedFrame(), Time::frameCount());
  // The screen camera looks the other way: blue, except where the picture is shown.
  EXPECT_TRUE(ColorNear(Pixel(f, kWidth - 5, kHeight - 5), Color::blue()));
  EXPECT_TRUE(ColorNear(Pixel(f, 32, 32), Color::red()));
  EXPECT_TRUE(ColorNear(Pixel(f, 3, 3), Color::green()));
  // A resized texture gets a new target at once.
  rt->SetSize(16, 8);
  Frame();
  EXPECT_EQ(rt->pixels().size(), 16u * 8u);
  UiOverlay::Current()->RemoveProducer(id);
}

TEST_F(GlTest, InterfaceQuadsAreDrawnWhereAndHowTheListSays) {
  MakeCamera();
  Texture2D checker(2, 2);
  PaintChecker(checker);
  UiOverlay::Current()->AddProducer(0, [&](UiDrawList& l) {
    l.AddRect(Rect(10, 10, 30, 20), {1, 0, 0, 1});
    l.AddRect(Rect(10, 10, 30, 20), {0, 0, 1, 0.5f});  // half-transparent on top
    l.PushClip(Rect(100, 0, 10, 200));
    l.AddRect(Rect(0, 0, 1000, 1000), Color::green());
    l.PopClip();
    l.AddImage(Rect(60, 60, 40, 40), UiTexture::Of(&checker));
    BitmapDigits::Draw(l, "8", {140, 100}, 14, Color::white());
  });
  const FrameCapture f = Frame();
  EXPECT_TRUE(ColorNear(Pixel(f, 20, 20), {0.5f, 0, 0.5f}, 0.03f));
  EXPECT_TRUE(ColorNear(Pixel(f, 45, 20), Color::black()));
  EXPECT_TRUE(ColorNear(Pixel(f, 105, 5), Color::green()));
  EXPECT_TRUE(ColorNear(Pixel(f, 95, 5), Color::black()));
  EXPECT_TRUE(ColorNear(Pixel(f, 115, 5), Color::black()));
  // Texture row 0 is the bottom.
  EXPECT_TRUE(ColorNear(Pixel(f, 65, 65), Color::red()));
  EXPECT_TRUE(ColorNear(Pixel(f, 95, 65), Color::green()));
  EXPECT_TRUE(ColorNear(Pixel(f, 65, 95), Color::blue()));
  // The digit's strokes are drawn (coverage) and its holes are not.
  int lit = 0;
  for (int y = 93; y < 107; ++y) {
    for (int x = 135; x < 146; ++x) lit += Pixel(f, x, y).r > 0.9f ? 1 : 0;
  }
  EXPECT_GT(lit, 20);
  EXPECT_LT(lit, 11 * 14);
  EXPECT_EQ(gl().lastFrameStats().uiQuads, 5);
}

TEST_F(GlTest, ImageEffectsChangeThePicture) {
  Camera* cam = MakeCamera();
  MakeBox({0, 0, 3}, {10, 10, 0.1f}, {0.8f, 0.2f, 0.2f, 1.0f});
  const Color plain = Pixel(Frame(), kWidth / 2, kHeight / 2);
  EXPECT_TRUE(ColorNear(plain, {0.8f, 0.2f, 0.2f}));
  // Grey scale without noise, lines or distortion: the luma of the colour.
  auto* tv = cam->gameObject()->AddComponent<AnalogTV>();
  tv->noiseIntensity = 0.0f;
  tv->scanlinesIntensity = 0.0f;
  tv->distortion = 0.0f;
  tv->cubicDistortion = 0.0f;
  tv->scale = 1.0f;
  const float luma = 0.299f * 0.8f + 0.587f * 0.2f + 0.114f * 0.2f;
  EXPECT_TRUE(ColorNear(Pixel(Frame(), kWidth / 2, kHeight / 2), {luma, luma, luma}, 0.02f));
  // White balance after it: white (1, 0.5, 1) lifts green.
  auto* wb = cam->gameObject()->AddComponent<WhiteBalance>();
  wb->mode = WhiteBalance::BalanceMode::Simple;
  wb->white = {1.0f, 0.5f, 1.0f, 1.0f};
  const Color balanced = Pixel(Frame(), kWidth / 2, kHeight / 2);
  EXPECT_GT(balanced.g, balanced.r + 0.1f);
  // The night-vision settings: noise and lines make the picture vary from pixel to pixel.
  tv->noiseIntensity = 0.32f;
  tv->scanlinesIntensity = 0.8f;
  tv->scanlinesCount = 40.0f;
  tv->distortion = -0.8f;
  tv->cubicDistortion = 0.97f;
  const FrameCapture noisy = Frame();
  float lo = 1, hi = 0;
  for (int x = 40; x < 120; ++x) {
    lo = std::min(lo, Pixel(noisy, x, kHeight / 2).g);
    hi = std::max(hi, Pixel(noisy, x, kHeight / 2).g);
  }
  EXPECT_GT(hi - lo, 0.1f);
  // Disabled effects, or low quality, leave the picture alone.
  tv->SetEnabled(false);
  wb->SetEnabled(false);
  EXPECT_TRUE(ColorNear(Pixel(Frame(), kWidth / 2, kHeight / 2), plain));
  tv->SetEnabled(true);
  QualitySettings::SetLowQuality(true);
  EXPECT_TRUE(ColorNear(Pixel(Frame(), kWidth / 2, kHeight / 2), plain));
}

TEST_F(GlTest, CamerasDrawInDepthOrderIntoTheirViewports) {
  Camera* left = MakeCamera({0, 0, 0}, {0, 0, 0}, CameraClearFlags::SolidColor, Color::blue());
  left->rect = Rect(0, 0, 0.5f, 1);
  left->depth = 1;
  Camera* right = MakeCamera({0, 0, 0}, {0, 0, 0}, CameraClearFlags::SolidColor, Color::red());
  right->rect = Rect(0.5f, 0, 0.5f, 1);
  // Drawn last, over both, keeping their colours where it draws nothing.
  Camera* overlay = MakeCamera({0, 0, 0}, {0, 0, 0}, CameraClearFlags::Depth);
  overlay->depth = 5;
  overlay->cullingMask = 1 << 8;
  GameObject* box = MakeBox({0, 0, 4}, {1, 1, 1}, Color::white());
  box->SetLayer(8);
  left->cullingMask = right->cullingMask = ~(1 << 8);
  const FrameCapture f = Frame();
  EXPECT_TRUE(ColorNear(Pixel(f, 5, 5), Color::blue()));
  EXPECT_TRUE(ColorNear(Pixel(f, kWidth - 5, 5), Color::red()));
  EXPECT_TRUE(ColorNear(Pixel(f, kWidth / 2, kHeight / 2), Color::white()));
  EXPECT_EQ(gl().lastFrameStats().cameras, 3);
}

class ArcDrawer final : public MonoBehaviour {
 public:
  void OnRenderObject() override {
    ++calls;
    if (!material) {
      material = Material::Create(Shader::Find("Hidden/Internal-Colored"));
      material->hideFlags = HideFlags::HideAndDontSave;
      material->SetInt("_SrcBlend", 5);
      material->SetInt("_DstBlend", 10);
      material->SetInt("_Cull", 0);
      material->SetInt("_ZWrite", 0);
    }
    material->SetPass(0);
    GL::PushMatrix();
    GL::Begin(GL::LINES);
    GL::Color(Color::yellow());
    GL::Vertex3(-10, 0, 10);
    GL::Vertex3(10, 0, 10);
    GL::End();
    GL::PopMatrix();
  }
  std::shared_ptr<Material> material;
  int calls = 0;
};

// A camera whose whole viewport a later camera clears again (a scope view over the weapon's
// view) is not drawn; what it sees still counts as visible. A later camera that keeps the
// colour, covers only part of the view or draws into a texture leaves the earlier one drawn.
TEST_F(GlTest, ACameraClearedOverByALaterOneIsNotDrawn) {
  struct Case {
    const char* name;
    CameraClearFlags clear;
    Rect rect;
    bool toTexture;
    bool overdrawn;
  };
  const Case cases[] = {
      {"solid colour over all", CameraClearFlags::SolidColor, Rect(0, 0, 1, 1), false, true},
      {"sky over all", CameraClearFlags::Skybox, Rect(0, 0, 1, 1), false, true},
      {"depth only", CameraClearFlags::Depth, Rect(0, 0, 1, 1), false, false},
      {"half the view", CameraClearFlags::SolidColor, Rect(0.5f, 0, 0.5f, 1), false, false},
      {"into a texture", CameraClearFlags::SolidColor, Rect(0, 0, 1, 1), true, false},
  };
  auto picture = RenderTexture::Create(16, 16);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Camera* first = MakeCamera({0, 0, 0}, {0, 0, 0}, CameraClearFlags::SolidColor, Color::green());
    GameObject* box = MakeBox({-1.5f, 0, 5}, {1, 1, 1}, Color::red());
    box->SetLayer(8);
    Camera* later = MakeCamera({0, 0, 0}, {0, 0, 0}, c.clear, Color::blue());
    later->gameObject()->SetTag("Untagged");
    later->depth = 1;
    later->rect = c.rect;
    later->cullingMask = ~(1 << 8);  // the box is the first camera's alone
    if (c.toTexture) later->SetTargetTexture(picture.get());
    const FrameCapture f = Frame();
    const Vector3 boxAt = first->WorldToScreenPoint({-1.5f, 0, 5});
    const Color boxPixel = Pixel(f, static_cast<int>(boxAt.x), static_cast<int>(boxAt.y));
    EXPECT_EQ(gl().lastFrameStats().camerasOverdrawn, c.overdrawn ? 1 : 0);
    EXPECT_EQ(gl().lastFrameStats().cameras, c.overdrawn ? 1 : 2);
    // The later camera's clear hides the box either way.
    EXPECT_EQ(ColorNear(boxPixel, Color::red()), !c.overdrawn);
    EXPECT_TRUE(box->GetComponent<MeshRenderer>()->isVisible());
    Object::DestroyImmediate(first->gameObject());
    Object::DestroyImmediate(later->gameObject());
    Object::DestroyImmediate(box);
  }
}

TEST_F(GlTest, OnRenderObjectLinesAppearInTheMainView) {
  MakeCamera();
  auto* arc = GameObject::Create("arc")->AddComponent<ArcDrawer>();
  const FrameCapture f = Frame();
  EXPECT_EQ(arc->calls, 1);
  int yellow = 0;
  for (int y = kHeight / 2 - 2; y <= kHeight / 2 + 2; ++y) {
    const Color c = Pixel(f, kWidth / 2, y);
    if (c.r > 0.9f && c.g > 0.8f && c.b < 0.2f) ++yellow;
  }
  EXPECT_GE(yellow, 1);
  Frame();
  EXPECT_EQ(arc->calls, 2);
}

TEST_F(GlTest, ParticlesAndBlobShadowsDraw) {
  MakeCamera({0, 6, -6}, {45, 0, 0}, CameraClearFlags::SolidColor, Color::black());
  GameObject* ground = MakeBox({0, -0.05f, 0}, {40, 0.1f, 40}, {0.8f, 0.8f, 0.8f, 1.0f});
  (void)ground;
  GameObject* box = MakeBox({0, 0.5f, 0}, {1, 1, 1}, Color::red());
  // A ground point beside the box, inside the shadow's dark middle.
  const Vector3 spot = Camera::main()->WorldToScreenPoint({0.9f, 0.0f, -0.9f});
  const int sx = static_cast<int>(spot.x), sy = static_cast<int>(spot.y);
  const Color before = Pixel(Frame(), sx, sy);
  EXPECT_TRUE(ColorNear(before, {0.8f, 0.8f, 0.8f}));
  box->GetComponent<MeshRenderer>()->castBlobShadow = true;
  box->GetComponent<MeshRenderer>()->blobShadowRadius = 3.0f;
  const Color shaded = Pixel(Frame(), sx, sy);
  EXPECT_LT(shaded.r, before.r * 0.6f);
  // Far outside the shadow the ground is untouched.
  const Vector3 away = Camera::main()->WorldToScreenPoint({6.0f, 0.0f, 2.0f});
  EXPECT_TRUE(ColorNear(Pixel(Frame(), static_cast<int>(away.x), static_cast<int>(away.y)), before));

  GameObject* fxObj = GameObject::Create("sparks");
  fxObj->transform()->SetPosition({-3, 1, 0});
  auto* fx = fxObj->AddComponent<ParticleSystem>();
  auto add = Material::Create("Particles/Additive");
  add->SetColor({0.0f, 0.0f, 1.0f, 1.0f});
  fx->SetMaterial(add);
  fx->startSize = 1.5f;
  fx->startSpeed = 0.0f;
  fx->shapeEnabled = false;
  fx->startLifetime = 10.0f;
  fx->rateOverTime = 0.0f;
  fx->Emit(1);
  const FrameCapture f = Frame();
  const Vector3 at = Camera::main()->WorldToScreenPoint({-3, 1, 0});
  EXPECT_GT(Pixel(f, static_cast<int>(at.x), static_cast<int>(at.y)).b, 0.6f);
  EXPECT_EQ(gl().lastFrameStats().particles, 1);
}

TEST_F(GlTest, ChangedMeshesAreUploadedAgain) {
  MakeCamera();
  GameObject* box = MakeBox({0, 0, 5}, {2, 2, 2}, Color::white());
  Mesh* mesh = box->GetComponent<MeshFilter>()->sharedMesh();
  std::vector<Color> colors(static_cast<size_t>(mesh->vertexCount()), Color::red());
  mesh->SetColors(colors);
  EXPECT_TRUE(ColorNear(Pixel(Frame(), kWidth / 2, kHeight / 2), Color::red()));
  colors.assign(colors.size(), Color::cyan());
  mesh->SetColors(colors);
  EXPECT_TRUE(ColorNear(Pixel(Frame(), kWidth / 2, kHeight / 2), Color::cyan()));
  // A mesh whose indices point nowhere is skipped, not drawn from garbage.
  mesh->SetTriangles({0, 1, 2, 0, 1, 999}, 0, false);
  EXPECT_TRUE(ColorNear(Pixel(Frame(), kWidth / 2, kHeight / 2), Color::black()));
}

// Materials with and without a texture take different shader programs, for faceted and for
// smooth meshes alike; drawn side by side in one frame, each keeps its own look (an untextured
// one is not tinted by the texture a neighbour left bound, a textured one still samples, the
// emission adds on either).
TEST_F(GlTest, TexturedAndUntexturedMaterialsDrawSideBySide) {
  Camera* cam = MakeCamera();
  Texture2D checker(2, 2);
  PaintChecker(checker);
  // A quad facing the camera, both windings; "smooth" bends its normals so it is not faceted.
  auto quad = [](bool smooth) {
    auto m = std::make_shared<Mesh>();
    m->SetVertices({{-0.8f, -0.8f, 0}, {-0.8f, 0.8f, 0}, {0.8f, 0.8f, 0}, {0.8f, -0.8f, 0}});
    const float bend = smooth ? 0.2f : 0.0f;
    m->SetNormals({Vector3(-bend, 0, -1).normalized(), Vector3(0, bend, -1).normalized(),
                   Vector3(bend, 0, -1).normalized(), Vector3(0, -bend, -1).normalized()});
    m->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    m->SetTriangles({0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2});
    return m;
  };
  struct Case {
    float x;
    bool textured;
    bool smooth;
    Color tint;
    Color emission;
  };
  const Color none{0, 0, 0, 0};
  const Case cases[] = {
      {-4.5f, true, false, Color::white(), none},
      {-1.5f, false, false, {0.2f, 0.4f, 0.6f, 1}, {0.3f, 0, 0.2f, 0}},
      {1.5f, true, true, {1, 1, 0.5f, 1}, none},
      {4.5f, false, true, {0.5f, 0.3f, 0.1f, 1}, {0, 0.4f, 0, 0}},
  };
  std::vector<std::shared_ptr<Mesh>> meshes;
  for (const Case& c : cases) {
    GameObject* go = GameObject::Create("Quad");
    go->transform()->SetPosition({c.x, 0, 8});
    meshes.push_back(quad(c.smooth));
    go->AddComponent<MeshFilter>()->SetSharedMesh(meshes.back());
    auto mat = Material::Create(c.textured ? "Unlit/Texture" : "Unlit/Color");
    mat->SetColor(c.tint);
    mat->SetColor("_EmissionColor", c.emission);
    if (c.textured) mat->SetMainTexture(&checker);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
  }
  const FrameCapture f = Frame();
  auto at = [&](float x, float y) {
    const Vector3 p = cam->WorldToScreenPoint({x, y, 8});
    return Pixel(f, static_cast<int>(p.x), static_cast<int>(p.y));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "quad at x " << c.x);
    if (c.textured) {
      // Row 0 of the texture is the bottom of the quad.
      EXPECT_TRUE(ColorNear(at(c.x - 0.4f, -0.4f), Color::red() * c.tint));
      EXPECT_TRUE(ColorNear(at(c.x + 0.4f, -0.4f), Color::green() * c.tint));
      EXPECT_TRUE(ColorNear(at(c.x - 0.4f, 0.4f), Color::blue() * c.tint));
      EXPECT_TRUE(ColorNear(at(c.x + 0.4f, 0.4f), c.tint));
    } else {
      for (const float d : {-0.4f, 0.4f}) EXPECT_TRUE(ColorNear(at(c.x + d, d), c.tint + c.emission));
    }
  }
}

TEST_F(GlTest, LowQualityDrawsFewerParticlesAndKeepsTheInterfaceSharp) {
  MakeCamera({0, 0, 0}, {0, 0, 0}, CameraClearFlags::SolidColor, Color::blue());
  UiOverlay::Current()->AddProducer(0, [](UiDrawList& l) { l.AddRect(Rect(11, 11, 1, 1), Color::white()); });
  GameObject* fxObj = GameObject::Create("snow");
  fxObj->transform()->SetPosition({0, 0, 10});
  auto* fx = fxObj->AddComponent<ParticleSystem>();
  fx->startSpeed = 0.0f;
  fx->startLifetime = 100.0f;
  fx->rateOverTime = 0.0f;
  fx->startSize = 0.1f;
  fx->Emit(20);
  Frame();
  EXPECT_EQ(gl().lastFrameStats().particles, 20);
  QualitySettings::SetLowQuality(true);
  const FrameCapture f = Frame();
  EXPECT_EQ(gl().lastFrameStats().particles, 10);
  EXPECT_EQ(fx->particleCount(), 20);  // the simulation is not thinned
  EXPECT_TRUE(ColorNear(Pixel(f, 11, 11), Color::white()));
  EXPECT_TRUE(ColorNear(Pixel(f, 12, 11), Color::blue()));
  EXPECT_TRUE(ColorNear(Pixel(f, 30, 100), Color::blue()));
}

}  // namespace

namespace {

// The same renderer on an OpenGL ES 3.0 context: its shaders are written for both.
TEST(GlesRenderer, DrawsTheSameScene) {
  engine::Engine engine;
  SdlWindowOptions o;
  o.width = 64;
  o.height = 48;
  o.hidden = true;
  o.vsync = false;
  o.gles = true;
  std::string error;
  SdlBackend* sdl = SdlBackend::Install(engine, o, &error);
  if (!sdl) GTEST_SKIP() << "no OpenGL ES 3.0 context here: " << error;
  PinGlDriver();
  GameObject* camObj = GameObject::Create("cam");
  auto* cam = camObj->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::Skybox;
  GameObject* box = GameObject::Create("box");
  box->transform()->SetPosition({0, 0, 5});
  box->AddComponent<MeshFilter>()->SetSharedMesh(MeshKit::Box({1, 1, 1}, Color::red()).ToMesh());
  box->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Standard"));
  std::optional<FrameCapture> shot;
  sdl->renderer().RequestCapture([&](FrameCapture&& c) { shot = std::move(c); });
  engine.Step();
  ASSERT_TRUE(shot);
  const uint8_t* centre = shot->At(32, 24);
  EXPECT_GT(centre[0], centre[1] + 40);
  const uint8_t* sky = shot->At(2, 46);
  EXPECT_GT(sky[2], sky[0]);
  RenderSettings::ResetToDefaults();
}

}  // namespace
