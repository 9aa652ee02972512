#include <gtest/gtest.h>

#include "content/panels/PanelArt.h"
#include "engine/math/Color32.h"
#include "engine/platform/Texture2D.h"

using engine::Color32;

namespace {

Color32 Rgb(float r, float g, float b) { return Color32(engine::Color(r, g, b, 1)); }

struct Probe {
  const char* picture;
  std::shared_ptr<engine::Sprite> (*make)();
  int x, y;  // pixel, bottom row 0
  Color32 colour;
};

std::shared_ptr<engine::Sprite> Japan() { return content::panels::Flag(2); }
std::shared_ptr<engine::Sprite> France() { return content::panels::Flag(4); }

}  // namespace

// The interface pictures are drawn away from the code that asks for them (at their first use or
// on the background baker): each must still paint what its parameters say, from the values it
// was given, whichever thread draws it.
TEST(PanelArt, PicturesDrawnLaterPaintWhatTheyWereGiven) {
  const Probe probes[] = {
      {"Japan's disc", Japan, 48, 32, Rgb(0.74f, 0.0f, 0.18f)},
      {"Japan's field", Japan, 3, 3, Rgb(1, 1, 1)},
      {"France's blue band", France, 10, 32, Rgb(0, 0.14f, 0.58f)},
      {"France's red band", France, 85, 32, Rgb(0.93f, 0.16f, 0.22f)},
      {"the wheel's hub", content::panels::Wheel, 256, 256, Rgb(0.98f, 0.95f, 0.86f)},
      {"outside the wheel", content::panels::Wheel, 2, 2, Color32(0, 0, 0, 0)},
      // The first of the seven segments, just clockwise of the top, shaded by its distance.
      {"the wheel's first segment", content::panels::Wheel, 290, 400,
       Rgb(0.96f * 0.937f, 0.76f * 0.937f, 0.20f * 0.937f)},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.picture);
    auto sprite = p.make();
    ASSERT_TRUE(sprite && sprite->texture());
    const Color32 got = sprite->texture()->GetPixel32(p.x, p.y);
    EXPECT_NEAR(got.r, p.colour.r, 2);
    EXPECT_NEAR(got.g, p.colour.g, 2);
    EXPECT_NEAR(got.b, p.colour.b, 2);
    EXPECT_NEAR(got.a, p.colour.a, 2);
  }
  engine::Texture2D::WaitForBaker();
}
