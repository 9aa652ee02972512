/*
 * Builds small canvases, turns them into a flat list of screen-space quads and checks the list's
 * order, colours, texture coordinates, clip rectangles and geometry. Each test sets up graphics on
 * the fixture's canvas, calls BuildDrawList and reads the result, often changing the scene and
 * building again to see the difference. Expected positions assume a 1920 × 1080 screen at scale 1
 * with y pointing up, so an element anchored at the canvas centre sits at (960, 540). Shapes are
 * judged by area and bounds, which do not depend on the order of a quad's corners.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "UiTestSupport.h"
#include "engine/platform/Texture2D.h"
#include "engine/render/Camera.h"
#include "engine/render/CombatText.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiArt.h"
#include "engine/ui/UiFonts.h"

namespace engine {
namespace {

using uitest::UiTest;

// Shoelace formula: the cross products of neighbouring corners add up to twice the signed area.
// The absolute value makes the winding irrelevant, and a quad with a repeated corner counts as the
// triangle it is. The edges must not cross, or parts would cancel out.
float Area(const UiQuad& q) {
  float a = 0;
  for (int i = 0; i < 4; ++i) {
    const Vector2& p = q.corners[i];
    const Vector2& n = q.corners[(i + 1) % 4];
    a += p.x * n.y - n.x * p.y;
  }
  return std::fabs(a) * 0.5f;
}

// Overlapping quads count twice, so this equals the covered area just when the pieces do not
// overlap. The fill and slice tests rely on that to catch overlaps as well as gaps.
float TotalArea(const UiDrawList& list) {
  float a = 0;
  for (const auto& q : list.quads()) a += Area(q);
  return a;
}

// Starts from the first corner rather than from zero, so the box is also right for quads that lie
// wholly away from the origin.
Rect Bounds(const UiQuad& q) {
  float x0 = q.corners[0].x, x1 = x0, y0 = q.corners[0].y, y1 = y0;
  for (const auto& c : q.corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

class DrawListTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
  }
  Canvas* canvas = nullptr;
};

TEST_F(DrawListTest, QuadsComeInDrawingOrderWithGroupAlpha) {
  Image* back = MakeImage("back", canvas->transform(), {0, 0}, {400, 200});
  back->color = Color::red();
  Image* front = MakeImage("front", canvas->transform(), {100, 0}, {100, 100});
  front->color = Color::green();
  Canvas* top = MakeCanvas("Top", 5);
  Image* over = MakeImage("over", top->transform(), {0, 0}, {50, 50});
  over->color = Color::blue();
  Canvas* below = MakeCanvas("Below", -5);
  MakeImage("under", below->transform(), {0, 0}, {10, 10})->color = Color::black();

  const UiDrawList& list = BuildDrawList();
  ASSERT_EQ(list.size(), 4u);
  // The black image was created last but comes first, because its canvas sorts at -5. Within the
  // middle canvas sibling order decides, and the canvas sorted at 5 ends the list.
  EXPECT_EQ(list.quads()[0].color, Color::black());
  EXPECT_EQ(list.quads()[1].color, Color::red());
  EXPECT_EQ(list.quads()[2].color, Color::green());
  EXPECT_EQ(list.quads()[3].color, Color::blue());
  const Rect r = Bounds(list.quads()[1]);
  // A 400 × 200 image centred on (960, 540) starts at 960 - 200 = 760 and its top is at 540 + 100
  // = 640.
  EXPECT_NEAR(r.xMin(), 760, 0.01f);
  EXPECT_NEAR(r.yMax(), 640, 0.01f);

  // Swaps red and green in the drawing order, so green is expected at index 1 and red at index 2
  // below.
  back->transform()->SetAsLastSibling();
  auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  back->color = Color(1, 0, 0, 0.5f);
  const UiDrawList& again = BuildDrawList();
  ASSERT_EQ(again.size(), 4u);
  // The group's alpha multiplies the graphic's own: green 1 × 0.5 = 0.5, red 0.5 × 0.5 = 0.25.
  EXPECT_EQ(again.quads()[1].color, Color(0, 1, 0, 0.5f));
  EXPECT_EQ(again.quads()[2].color, Color(1, 0, 0, 0.25f));

  // Disabled, inactive, scaled to nothing or fully transparent graphics draw nothing.
  back->transform()->SetLocalScale(Vector3(0, 0, 0));
  // Of the four images, the red one with zero scale is gone.
  EXPECT_EQ(BuildDrawList().size(), 3u);
  front->SetEnabled(false);
  over->gameObject()->SetActive(false);
  group->alpha = 0;
  // What remains is the black image: it sits on another canvas, outside the group whose alpha is
  // now 0.
  EXPECT_EQ(BuildDrawList().size(), 1u);
}

TEST_F(DrawListTest, ShadowAndOutlineDrawBehindTheGraphic) {
  Image* img = MakeImage("icon", canvas->transform(), {0, 0}, {100, 100});
  auto* shadow = img->gameObject()->AddComponent<Shadow>();
  shadow->effectDistance = Vector2(4, -4);
  const UiDrawList& list = BuildDrawList();
  ASSERT_EQ(list.size(), 2u);
  // The icon's left edge is 960 - 50 = 910, and the shadow's offset of 4 moves its copy to 914.
  // Index 0 is the shadow because what is listed first is drawn underneath.
  EXPECT_NEAR(Bounds(list.quads()[0]).xMin(), 914, 0.01f);
  EXPECT_EQ(list.quads()[0].color, Color(0, 0, 0, 0.5f));
  EXPECT_EQ(list.quads()[1].color, Color::white());
  // The shadow has to be gone before the next build, or its quad would add to the outline's count.
  Object::DestroyImmediate(shadow);
  img->gameObject()->AddComponent<Outline>();
  // Four offset copies for the outline plus the icon itself.
  EXPECT_EQ(BuildDrawList().size(), 5u);
}

TEST_F(DrawListTest, MasksClipTheirDescendants) {
  // Covers x 760 to 1160 and y 340 to 740 on screen.
  RectTransform* outer =
      MakeRect("outer", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
  outer->gameObject()->AddComponent<RectMask2D>();
  RectTransform* inner =
      MakeRect("inner", outer, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {150, 0}, {200, 200});
  inner->gameObject()->AddComponent<Image>();
  // The image still gives the mask its area, but adds no quad of its own to the list.
  inner->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
  MakeImage("content", inner, {0, 0}, {1000, 1000});

  const UiDrawList& list = BuildDrawList();
  ASSERT_EQ(list.size(), 1u) << "the mask's own graphic is hidden";
  const UiQuad& q = list.quads()[0];
  ASSERT_TRUE(q.clip);
  // Inner's 200 × 200 box from x 1010 to 1210, cut at outer's right edge 1160.
  EXPECT_NEAR(q.clipRect.xMin(), 1010, 0.01f);
  EXPECT_NEAR(q.clipRect.xMax(), 1160, 0.01f);
  // Vertically inner's 440 to 640 lies wholly within outer's range, so the intersection keeps its
  // full height. The content's own size plays no part in the clip rectangle.
  EXPECT_NEAR(q.clipRect.yMin(), 440, 0.01f);
  EXPECT_NEAR(q.clipRect.yMax(), 640, 0.01f);
}

TEST_F(DrawListTest, FilledImagesDrawTheirShare) {
  Image* bar = MakeImage("bar", canvas->transform(), {0, 0}, {400, 100});
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  bar->SetFillAmount(0.25f);
  const UiDrawList& list = BuildDrawList();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_NEAR(Bounds(list.quads()[0]).xMin(), 760, 0.01f);
  // The bar spans 760 to 1160, and a quarter of its 400 units is 100.
  EXPECT_NEAR(Bounds(list.quads()[0]).xMax(), 860, 0.01f);
  // The texture is cut along with the quad instead of being squeezed into it: the right-hand
  // corner reads the texture at a quarter of its width.
  EXPECT_NEAR(list.quads()[0].uvs[2].x, 0.25f, 1e-5f);

  bar->fillOrigin = 1;  // from the right
  // The same 100 units measured from the other end: 1160 - 100.
  EXPECT_NEAR(Bounds(BuildDrawList().quads()[0]).xMin(), 1060, 0.01f);

  // Fill amounts are clamped to 0 to 1 when set. An empty fill then yields no quad at all, rather
  // than one with zero width.
  bar->SetFillAmount(7.0f);
  EXPECT_EQ(bar->fillAmount(), 1.0f);
  bar->SetFillAmount(-1.0f);
  EXPECT_EQ(bar->fillAmount(), 0.0f);
  EXPECT_EQ(BuildDrawList().size(), 0u);

  struct RadialCase {
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float fill;
  };
  // The cases mix methods, origins and directions, with fills both on and between quarter turns,
  // so the wedge's edge meets the square's border in different places.
  for (const RadialCase c : {RadialCase{Image::FillMethod::Radial360, 0, true, 0.25f},
                             RadialCase{Image::FillMethod::Radial360, 2, false, 0.6f},
                             RadialCase{Image::FillMethod::Radial180, 1, true, 0.5f},
                             RadialCase{Image::FillMethod::Radial90, 3, false, 0.3f}}) {
    SCOPED_TRACE(::testing::Message() << "method " << static_cast<int>(c.method) << " fill " << c.fill);
    bar->fillMethod = c.method;
    bar->fillOrigin = c.origin;
    bar->fillClockwise = c.clockwise;
    bar->SetFillAmount(c.fill);
    // The square now covers x 860 to 1060 and y 440 to 640, exactly the area that the sample grid
    // below walks over.
    dynamic_cast<RectTransform*>(bar->transform())->SetSizeDelta(Vector2(200, 200));
    // A square: for 360 and 90 the swept share of the area is the fill exactly at quarter
    // turns; in between it is the share of the wedge inside the square, which we check against a
    // sampled count.
    const UiDrawList& l = BuildDrawList();
    float inside = 0;
    // With 200 samples along a side of 200 units each sample stands for one square unit, so the
    // count can be compared directly with an area.
    const int n = 200;
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        // Samples sit at the middle of their unit cells, which keeps them off the square's outer
        // edges.
        const Vector2 p(860 + x + 0.5f, 440 + y + 0.5f);
        for (const auto& q : l.quads()) {
          // Point in convex quad (either winding).
          bool pos = false, neg = false;
          for (int i = 0; i < 4; ++i) {
            const Vector2 a = q.corners[i], b = q.corners[(i + 1) % 4];
            // The cross product's sign tells on which side of the edge the point lies. A point
            // inside has no two edges of opposite sign; values near zero count for neither side,
            // so a repeated corner does no harm.
            const float cr = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            if (cr > 1e-4f) pos = true;
            if (cr < -1e-4f) neg = true;
          }
          if (!(pos && neg)) {
            // A point counts once even when it lies on an edge shared by two quads. Overlapping
            // quads would therefore raise the total area but not this count, and the comparison
            // would fail.
            inside += 1;
            break;
          }
        }
      }
    }
    // The tolerance is one percent of the square, 400 of 40000 units, to absorb sampling error
    // along slanted edges.
    EXPECT_NEAR(TotalArea(l), inside, n * n * 0.01f);
    if (c.method == Image::FillMethod::Radial360 && c.fill == 0.25f) {
      EXPECT_NEAR(TotalArea(l), 200 * 200 * 0.25f, 1.0f);
      // From the bottom, clockwise: the lower-left quarter.
      for (const auto& q : l.quads()) {
        // The square's centre is (960, 540), so no piece may reach right of it or above it.
        EXPECT_LE(Bounds(q).xMax(), 960.01f);
        EXPECT_LE(Bounds(q).yMax(), 540.01f);
      }
    }
    if (c.method == Image::FillMethod::Radial180 && c.fill == 0.5f) {
      EXPECT_NEAR(TotalArea(l), 200 * 200 * 0.5f, 1.0f);
    }
  }
}

TEST_F(DrawListTest, SlicedImagesKeepTheirBorders) {
  auto sprite = UiArt::RoundedRect(64, 64, 12);
  ASSERT_TRUE(sprite->hasBorder());
  Image* panel = MakeImage("panel", canvas->transform(), {0, 0}, {600, 300});
  panel->SetSprite(sprite);
  panel->type = Image::Type::Sliced;
  const UiDrawList& list = BuildDrawList();
  // Three columns by three rows: four corners, four edges and the middle.
  ASSERT_EQ(list.size(), 9u);
  const float b = sprite->border().x;
  // The bottom-left corner piece keeps the sprite's border size whatever the panel's size.
  const Rect corner = Bounds(list.quads()[0]);
  EXPECT_NEAR(corner.width, b, 0.01f);
  EXPECT_NEAR(corner.height, b, 0.01f);
  // The nine pieces must tile the panel with neither gap nor overlap.
  EXPECT_NEAR(TotalArea(list), 600 * 300, 1.0f);
  EXPECT_EQ(list.quads()[0].texture.kind, UiTexture::Kind::Texture2D);
  EXPECT_EQ(list.quads()[0].texture.texture2D, sprite->texture());
}

TEST_F(DrawListTest, ProceduralArtIsCachedAndShaped) {
  // Counted relative to what is already cached. Star(64) must not be among it, or the count would
  // not rise.
  const size_t before = UiArt::cachedCount();
  auto star = UiArt::Star(64);
  // The same arguments must give the same sprite object, not an equal copy; the count then grows
  // by one for both calls.
  EXPECT_EQ(UiArt::Star(64).get(), star.get());
  EXPECT_EQ(UiArt::cachedCount(), before + 1);
  const Texture2D* t = star->texture();
  EXPECT_GT(t->GetPixel(32, 32).a, 0.99f) << "the middle is filled";
  EXPECT_LT(t->GetPixel(1, 1).a, 0.01f) << "the corners are empty";
  for (auto s : {UiArt::Circle(48), UiArt::Ring(48, 4), UiArt::Arrow(48, UiArt::Direction::Left),
                 UiArt::CheckMark(48, 6), UiArt::Coin(64), UiArt::Lock(64), UiArt::Crosshair(64, 3, 8)}) {
    float coverage = 0;
    // Alpha bytes become fractions, so a half-covered edge pixel counts as half. The share that
    // follows must show a shape that is neither blank nor solid.
    for (const auto& p : s->texture()->GetPixels32()) coverage += p.a / 255.0f;
    const float share = coverage / static_cast<float>(s->texture()->width() * s->texture()->height());
    EXPECT_GT(share, 0.03f) << s->name();
    EXPECT_LT(share, 0.95f) << s->name();
  }
  // The arrow points left: more ink on the left at the middle row's ends... its tip is there.
  auto left = UiArt::Arrow(48, UiArt::Direction::Left);
  // Row 24 is the middle of 48, where the tip reaches column 3. Row 40 in the same column is well
  // off the tip and must be nearly empty.
  EXPECT_GT(left->texture()->GetPixel(3, 24).a, 0.5f);
  EXPECT_LT(left->texture()->GetPixel(3, 40).a, 0.1f);
}

TEST_F(DrawListTest, RawImageShowsItsTextureRegion) {
  auto rt = RenderTexture::Create(256, 128);
  RectTransform* r =
      MakeRect("preview", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  auto* raw = r->gameObject()->AddComponent<RawImage>();
  raw->SetTexture(rt);
  // The right half of the texture at full height. It has to be set before SetNativeSize, which
  // takes the region into account: 256 × 0.5 by 128 gives 128 × 128.
  raw->uvRect = Rect(0.5f, 0, 0.5f, 1);
  raw->SetNativeSize();
  EXPECT_EQ(r->sizeDelta(), Vector2(128, 128));
  const UiDrawList& list = BuildDrawList();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.quads()[0].texture.kind, UiTexture::Kind::RenderTexture);
  EXPECT_EQ(list.quads()[0].texture.renderTexture, rt.get());
  EXPECT_EQ(list.quads()[0].uvs[0], Vector2(0.5f, 0));
}

// One string to shape. The name becomes part of the test's name, so it has to stay a plain
// identifier.
struct ScriptCase {
  const char* name;
  const char* text;
};

class TextScriptTest : public DrawListTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(TextScriptTest, ShapedStringsDrawWithEveryGlyph) {
  ASSERT_TRUE(UiFonts::Shared().available()) << UiFonts::Shared().loadError();
  RectTransform* r =
      MakeRect("label", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 120});
  auto* text = r->gameObject()->AddComponent<Text>();
  text->SetText(GetParam().text);
  text->fontSize = 40;
  text->alignment = TextAnchor::MiddleCenter;
  const auto layout = text->GetLayout();
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->missingGlyphs, 0);
  EXPECT_FALSE(layout->truncated);
  const UiDrawList& list = BuildDrawList();
  // A lower bound is enough here, because shaping and spaces keep the number of quads from
  // matching the number of characters.
  ASSERT_GE(list.size(), 3u);
  const Rect box = WorldRect(r);
  for (const auto& q : list.quads()) {
    EXPECT_TRUE(q.texture.alphaOnly);
    EXPECT_EQ(q.texture.kind, UiTexture::Kind::Image);
    // Glyphs come as a single-channel image, which goes with the alphaOnly flag checked above.
    EXPECT_EQ(q.texture.image.channels, 1);
    const Rect b = Bounds(q);
    EXPECT_GE(b.xMin(), box.xMin() - 1);
    EXPECT_LE(b.xMax(), box.xMax() + 1);
    EXPECT_GE(b.yMin(), box.yMin() - 1);
    EXPECT_LE(b.yMax(), box.yMax() + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, TextScriptTest,
                         ::testing::Values(ScriptCase{"Arabic", "مرحبا بالصياد"},
                                           ScriptCase{"Chinese", "选择关卡开始狩猎"},
                                           ScriptCase{"Mixed", "Level 12 — 第十二关 — المستوى"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawListTest, TextScalesWithTheCanvasAndAligns) {
  RectTransform* r =
      MakeRect("label", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 100});
  auto* text = r->gameObject()->AddComponent<Text>();
  text->SetText("1047");
  text->fontSize = 40;
  text->alignment = TextAnchor::MiddleRight;
  const UiDrawList& list = BuildDrawList();
  ASSERT_EQ(list.size(), 4u);
  // The box ends at 960 + 300 = 1260; the slack leaves room for the blank margin beside the last
  // digit.
  EXPECT_NEAR(Bounds(list.quads().back()).xMax(), 1260, 6.0f) << "right-aligned in its box";
  const float width = text->preferredWidth();
  EXPECT_GT(width, 40);
  const float w1080 = Bounds(list.quads().back()).xMax() - Bounds(list.quads().front()).xMin();

  // At 1280 × 720 the canvas is scaled by 2/3: the same text is 2/3 as wide on screen, and its
  // size in canvas units is about the same.
  SetScreen(1280, 720);
  // Runs a frame so that the canvas takes on the new screen size before the list is built.
  Step();
  const UiDrawList& small = BuildDrawList();
  ASSERT_EQ(small.size(), 4u);
  const float w720 = Bounds(small.quads().back()).xMax() - Bounds(small.quads().front()).xMin();
  EXPECT_NEAR(w720, w1080 * 2.0f / 3.0f, 2.0f);
  EXPECT_NEAR(text->preferredWidth(), width, 3.0f);
}

TEST_F(DrawListTest, CombatNumbersDrawAsTextSeenByTheMainCamera) {
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->AddComponent<Camera>();
  GameObject* ctGo = GameObject::Create("CombatText");
  auto* ct = ctGo->AddComponent<CombatText>();
  ct->Initialize();
  // The camera keeps its default place at the origin facing along z, so this point is straight
  // ahead of it.
  ct->Show(250, Vector3(0, 0, 10), false);
  Step();
  EXPECT_FALSE(ct->drawDigits) << "the toolkit draws the numbers once fonts are there";
  const UiDrawList& list = BuildDrawList();
  // "250" with a shadow under each glyph.
  ASSERT_EQ(list.size(), 6u);
  // The three shadows come first, so the digits are quads 3 to 5 in reading order. Halfway between
  // the outer edges of the first and the last is the number's centre.
  const Rect first = Bounds(list.quads()[3]);
  const Rect last = Bounds(list.quads()[5]);
  const float centre = (first.xMin() + last.xMax()) * 0.5f;
  EXPECT_NEAR(centre, 960, 3.0f) << "straight ahead of the camera";
}

}  // namespace
}  // namespace engine
