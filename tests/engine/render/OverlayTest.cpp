/*
 * Checks what is drawn over or beside the scene: clipped quads, digits, floating combat numbers
 * and immediate-mode lines, along with the render and quality settings. Producers registered with
 * the overlay fill a draw list when Build runs, lowest order first, and the combat text is one of
 * them. Immediate drawing goes into a recorded list of batches instead, which a run of the
 * render-object callbacks starts afresh. Much of this state is static, so several tests clear or
 * reset it to keep it from reaching the next one.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/render/BitmapDigits.h"
#include "engine/render/Camera.h"
#include "engine/render/CombatText.h"
#include "engine/render/GL.h"
#include "engine/render/Material.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "engine/render/UiOverlay.h"
#include "support/SceneTest.h"

using namespace engine;

namespace {

class OverlayTest : public SceneTest {};

TEST(UiDrawList, ClipRectanglesNestAndApplyToLaterQuads) {
  UiDrawList list;
  list.AddRect(Rect(0, 0, 10, 10), Color::red());
  list.PushClip(Rect(0, 0, 100, 50));
  // An inner clip is cut down to the outer one: this asks for 20 to 220 both ways but ends up with
  // x from 20 to 100 and y from 20 to 50.
  list.PushClip(Rect(20, 20, 200, 200));
  list.AddRect(Rect(0, 0, 500, 500), Color::green());
  list.PopClip();
  list.AddImage(Rect(1, 2, 3, 4), UiTexture{}, Color::blue(), Rect(0.5f, 0, 0.5f, 1));
  list.PopClip();
  list.PopClip();  // one too many: harmless
  ASSERT_EQ(list.size(), 3u);
  EXPECT_FALSE(list.quads()[0].clip);
  const Rect c = list.quads()[1].clipRect;
  EXPECT_TRUE(list.quads()[1].clip);
  EXPECT_FLOAT_EQ(c.xMin(), 20);
  EXPECT_FLOAT_EQ(c.xMax(), 100);
  EXPECT_FLOAT_EQ(c.yMax(), 50);
  const UiQuad& img = list.quads()[2];
  EXPECT_FLOAT_EQ(img.clipRect.yMax(), 50);
  // The corner is position plus size, (1 + 3, 2 + 4). The uvs use the same order: a rectangle
  // starting at 0.5 and 0.5 wide ends at (1, 1).
  EXPECT_EQ(img.corners[2], Vector2(4, 6));  // top-right
  EXPECT_EQ(img.uvs[0], Vector2(0.5f, 0));
  EXPECT_EQ(img.uvs[2], Vector2(1, 1));
}

TEST_F(OverlayTest, ProducersRunInOrderAndCanLeave) {
  UiOverlay* ui = UiOverlay::Current();
  std::vector<int> calls;
  ui->AddProducer(10, [&](UiDrawList&) { calls.push_back(10); });
  // Registered second but run first because of its lower order; the two producers with order 10
  // keep the order in which they were added.
  const int id = ui->AddProducer(0, [&](UiDrawList& l) {
    calls.push_back(0);
    l.PushClip(Rect(0, 0, 1, 1));  // forgets to pop
  });
  ui->AddProducer(10, [&](UiDrawList& l) {
    calls.push_back(11);
    l.AddRect(Rect(0, 0, 5, 5), Color::white());
  });
  const UiDrawList& list = ui->Build(800, 600);
  EXPECT_EQ(calls, (std::vector<int>{0, 10, 11}));
  EXPECT_EQ(list.width, 800);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_FALSE(list.quads()[0].clip);  // the earlier producer's clip did not leak
  ui->RemoveProducer(id);
  calls.clear();
  ui->Build(800, 600);
  EXPECT_EQ(calls, (std::vector<int>{10, 11}));
}

TEST_F(OverlayTest, BitmapDigitsDrawOneQuadPerVisibleCharacter) {
  UiDrawList list;
  BitmapDigits::Draw(list, "12 x!", {100, 100}, 14, Color::white());
  // Five characters give four quads, because the space draws nothing.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_TRUE(list.quads()[0].texture.alphaOnly);
  EXPECT_EQ(list.quads()[0].texture.image.channels, 1);
  // A character takes 6 columns of 2 units at this height, and the gap after the last one does not
  // count: 2 * 6 * 2 - 2 = 22.
  EXPECT_NEAR(BitmapDigits::Width("12", 14), 2 * 6 * 2 - 2, 1e-4f);
  // Centred on the point asked for.
  EXPECT_NEAR((list.quads()[0].corners[0].x + list.quads()[3].corners[2].x) / 2, 100.0f, 1e-3f);
}

TEST_F(OverlayTest, CombatNumbersRiseFadeAndGo) {
  Screen::SetSize(1280, 720);
  GameObject* camObj = GameObject::Create("cam");
  camObj->SetTag("MainCamera");
  camObj->AddComponent<Camera>();
  GameObject* go = GameObject::Create("Combat Text System");
  auto* ct = go->AddComponent<CombatText>();
  EXPECT_EQ(CombatText::Instance(), ct);
  ct->Initialize();
  ct->Show(42, {0, 0, 10}, false);
  ct->Show(99, {0, 0, 10}, true);
  ASSERT_EQ(ct->items().size(), 2u);
  EXPECT_EQ(ct->items()[0].text, "42");
  EXPECT_GT(ct->items()[1].scale, ct->items()[0].scale);
  EXPECT_EQ(ct->items()[1].color.r, ct->criticalColor.r);
  const Camera& cam = *Camera::main();
  const float y0 = ct->ScreenPosition(ct->items()[0], cam).y;
  // The number starts on the view axis of an unrotated camera, so it shows at half of 720.
  EXPECT_NEAR(y0, 360.0f, 0.5f);
  ct->Tick(0.6f);
  EXPECT_GT(ct->ScreenPosition(ct->items()[0], cam).y, y0 + 30);
  EXPECT_LT(ct->items()[0].alpha, 1.0f);
  EXPECT_GT(ct->items()[0].alpha, 0.0f);
  // The time adds up to 1.1, which is past the life of a normal number but not of a critical one.
  ct->Tick(0.5f);
  ASSERT_EQ(ct->items().size(), 1u);  // the normal one is gone, the critical one lives longer
  EXPECT_EQ(ct->items()[0].text, "99");
  // Numbers are drawn into the overlay while shown.
  const UiDrawList& list = UiOverlay::Current()->Build(1280, 720);
  EXPECT_EQ(list.size(), 4u);  // two digits, each with its shade
  // The cap holds while new numbers still get in, so older ones have to give way; the newest is at
  // the back.
  ct->maxItems = 3;
  for (int i = 0; i < 10; ++i) ct->Show(i, {}, false);
  EXPECT_EQ(ct->items().size(), 3u);
  EXPECT_EQ(ct->items().back().text, "9");
  Object::Destroy(go);
  Step();
  EXPECT_EQ(CombatText::Instance(), nullptr);
  // The text's producer must leave with its object, or the overlay would call into something
  // destroyed.
  EXPECT_TRUE(UiOverlay::Current()->Build(1280, 720).empty());
  Screen::ResetForTesting();
}

TEST(ImmediateGL, RecordsBatchesWithTheMaterialStateAndMatrix) {
  GL::Clear();
  Material line(Shader::Find("Hidden/Internal-Colored"));
  line.SetInt("_SrcBlend", 5);
  line.SetInt("_DstBlend", 10);
  line.SetInt("_ZWrite", 0);
  // Makes this material's state the current one, which the batch begun below records.
  line.SetPass(0);
  GL::PushMatrix();
  GL::MultMatrix(Matrix4x4::Translate({1, 2, 3}));
  GL::Begin(GL::LINES);
  GL::Color(Color::red());
  for (int i = 0; i < 5; ++i) GL::Vertex3(static_cast<float>(i), 0, 0);  // odd one out is dropped
  GL::End();
  GL::PopMatrix();
  GL::Begin(GL::LINE_STRIP);
  GL::Vertex3(0, 0, 0);
  GL::Vertex3(1, 0, 0);
  GL::Vertex3(2, 0, 0);
  GL::End();
  GL::LoadOrtho();
  GL::Begin(GL::QUADS);
  for (int i = 0; i < 4; ++i) GL::Vertex3(0, 0, 0);
  GL::End();
  const auto& b = GL::batches();
  // Strips and quads are stored in simpler forms: three strip points become the pairs 0-1 and 1-2,
  // so 4 vertices, and the four corners of a quad become two triangles with 6.
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0].vertices.size(), 4u);
  EXPECT_EQ(b[0].vertices[0].color.r, 1.0f);
  EXPECT_EQ(b[0].model.GetPosition(), Vector3(1, 2, 3));
  EXPECT_TRUE(b[0].state.blend);
  EXPECT_FALSE(b[0].state.zWrite);
  EXPECT_EQ(b[1].vertices.size(), 4u);  // two segments
  // The translation was popped before the strip began, so it must not show up here.
  EXPECT_TRUE(b[1].model.isIdentity());
  EXPECT_EQ(b[2].primitive, GL::TRIANGLES);
  EXPECT_EQ(b[2].vertices.size(), 6u);
  EXPECT_TRUE(b[2].ortho);
  GL::Clear();
  EXPECT_TRUE(GL::batches().empty());
}

// Counts its calls and records one batch of lines per call, so the test can tell calls made from
// batches kept.
class RenderObjectCounter final : public MonoBehaviour {
 public:
  void OnRenderObject() override {
    ++calls;
    GL::Begin(GL::LINES);
    GL::Vertex3(0, 0, 0);
    GL::Vertex3(1, 1, 1);
    GL::End();
  }
  int calls = 0;
};

TEST_F(OverlayTest, RenderObjectCallsReachActiveEnabledScriptsAndRestartTheRecording) {
  auto* a = GameObject::Create("a")->AddComponent<RenderObjectCounter>();
  auto* b = GameObject::Create("b")->AddComponent<RenderObjectCounter>();
  b->SetEnabled(false);
  Step();
  RenderWorld::Current()->RunRenderObjects();
  RenderWorld::Current()->RunRenderObjects();
  EXPECT_EQ(a->calls, 2);
  EXPECT_EQ(b->calls, 0);
  // Two runs recorded one batch each, so a recording that simply went on would hold 2.
  EXPECT_EQ(GL::batches().size(), 1u);  // the second run started afresh
}

TEST_F(OverlayTest, RenderSettingsGoBackToDefaultsWithANewScene) {
  engine().RegisterScene("A", [](Scene&) { RenderSettings::fog = true; }, {});
  engine().RegisterScene("B", [](Scene&) { GameObject::Create("x")->AddComponent<Camera>(); }, {});
  // A camera makes the render world exist before the load.
  GameObject::Create("cam")->AddComponent<Camera>();
  ASSERT_TRUE(engine().LoadSceneNow("A"));
  // Fog set while scene A was being built is still on, so the reset to defaults has to come before
  // the scene's own setup and not after it.
  EXPECT_TRUE(RenderSettings::fog);
  RenderSettings::fogColor = Color::red();
  ASSERT_TRUE(engine().LoadSceneNow("B"));
  EXPECT_FALSE(RenderSettings::fog);
  // Red has no green in it, so any green shows that the fog colour was reset too.
  EXPECT_NE(RenderSettings::fogColor.g, 0.0f);
}

TEST(Quality, LowQualityReducesRendering) {
  QualitySettings::ResetForTesting();
  EXPECT_FLOAT_EQ(QualitySettings::renderScale(), 1.0f);
  EXPECT_TRUE(QualitySettings::imageEffectsEnabled());
  QualitySettings::SetLowQuality(true);
  EXPECT_LT(QualitySettings::renderScale(), 1.0f);
  EXPECT_LT(QualitySettings::particleFraction(), 1.0f);
  EXPECT_FALSE(QualitySettings::imageEffectsEnabled());
  QualitySettings::SetLowQuality(false);
  // A level past the end is clamped to the last one and not refused.
  QualitySettings::SetQualityLevel(99);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), static_cast<int>(QualitySettings::names().size()) - 1);
  QualitySettings::SetQualityLevel(0);
  // Low quality was switched off above, so here the lowest level alone brings the reduced
  // rendering.
  EXPECT_TRUE(QualitySettings::reducedRendering());
  QualitySettings::ResetForTesting();
}

}  // namespace
