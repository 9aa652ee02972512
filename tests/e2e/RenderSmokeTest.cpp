/*
 * Checks that the game writes pictures with real content, by decoding the PNG and counting the
 * colours in a grid of samples. One test takes the picture through the command-line option and
 * reads it after the game has ended; the other asks for it by a request in the middle of a run.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/GameProcess.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
};

// Always asks for four channels, whatever the file holds. If decoding fails, rgba stays empty.
Picture Load(const std::string& path) {
  Picture p;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 4);
  if (data) {
    p.rgba.assign(data, data + static_cast<size_t>(p.width) * p.height * 4);
    stbi_image_free(data);
  }
  return p;
}

// Distinct colours in a coarse grid of samples: a blank or single-colour image has one or two.
size_t DistinctColours(const Picture& p) {
  // At 640 by 360 the steps are 20 and 15 pixels, which gives 32 by 24 samples. A picture of at
  // least 32 by 24 keeps both steps above zero.
  std::vector<uint32_t> seen;
  for (int y = 0; y < p.height; y += p.height / 24) {
    for (int x = 0; x < p.width; x += p.width / 32) {
      const unsigned char* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
      // Keeps the top five bits of each channel, so near shades merge: 200 and 207 both become 25.
      // Alpha is ignored.
      const uint32_t c = (px[0] >> 3) << 10 | (px[1] >> 3) << 5 | (px[2] >> 3);
      if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
    }
  }
  return seen.size();
}

TEST(RenderSmokeTest, HeadlessScreenshotOfTheTestSceneIsNotBlank) {
  TempDir data;
  const std::string png = data.path() + "/shot.png";
  GameProcess game({"--data-dir", data.path(), "--seed", "1", "--scene", "RenderTest", "--width", "640",
                    "--height", "360", "--screenshot", png});
  game.Send("step", {{"frames", 10}});
  game.Send("quit");
  // The picture is read only after the process has ended.
  ASSERT_EQ(game.Finish(), 0);
  ASSERT_TRUE(std::filesystem::exists(png));
  Picture p = Load(png);
  ASSERT_EQ(p.width, 640);
  ASSERT_EQ(p.height, 360);
  EXPECT_GT(DistinctColours(p), 20u) << "the picture shows a scene, not a blank frame";
}

TEST(RenderSmokeTest, ScreenshotCommandWritesTheCurrentFrame) {
  TempDir data;
  const std::string png = data.path() + "/cmd.png";
  GameProcess game({"--data-dir", data.path(), "--seed", "1", "--scene", "RenderTest", "--width", "320",
                    "--height", "180"});
  game.Send("step", {{"frames", 5}});
  auto r = game.Send("screenshot", {{"path", png}});
  ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
  EXPECT_EQ(r["data"]["width"], 320);
  game.Send("quit");
  game.Finish();
  EXPECT_GT(DistinctColours(Load(png)), 10u);
}

}  // namespace
