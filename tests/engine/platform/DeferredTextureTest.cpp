#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Texture2D.h"

using engine::Color32;
using engine::Texture2D;

namespace {

// A 3×2 picture whose pixel i has red = i + 1, so a wrong order or a missing row shows.
std::vector<Color32> Numbered() {
  std::vector<Color32> p;
  for (uint8_t i = 0; i < 6; ++i) p.emplace_back(static_cast<uint8_t>(i + 1), 0, 0, 255);
  return p;
}

struct Counted {
  std::shared_ptr<std::atomic<int>> runs = std::make_shared<std::atomic<int>>(0);
  std::shared_ptr<std::atomic<std::thread::id>> thread = std::make_shared<std::atomic<std::thread::id>>();
  [[nodiscard]] Texture2D::PixelSource Source() const {
    return [runs = runs, thread = thread] {
      ++*runs;
      thread->store(std::this_thread::get_id());
      return Numbered();
    };
  }
};

}  // namespace

// Every way of reading or changing the pixels sees the drawn picture, and it is drawn once, by the
// first reader, not before.
TEST(DeferredTexture, EveryAccessorSeesThePictureDrawnOnceAtFirstUse) {
  using Access = std::function<void(Texture2D&)>;
  const std::vector<std::pair<const char*, Access>> cases = {
      {"GetRawTextureData", [](Texture2D& t) { EXPECT_EQ(t.GetRawTextureData()[4], 2); }},
      {"GetPixels32", [](Texture2D& t) { EXPECT_EQ(t.GetPixels32(), Numbered()); }},
      {"GetPixel32", [](Texture2D& t) { EXPECT_EQ(t.GetPixel32(2, 1).r, 6); }},
      {"GetPixels", [](Texture2D& t) { EXPECT_NEAR(t.GetPixels()[5].r, 6 / 255.0f, 1e-6); }},
      {"EncodeToPNG",
       [](Texture2D& t) {
         Texture2D back;
         ASSERT_TRUE(back.LoadImage(t.EncodeToPNG()));
         EXPECT_EQ(back.GetPixels32(), Numbered());
       }},
      // A change to one pixel keeps the rest of the picture.
      {"SetPixel32",
       [](Texture2D& t) {
         t.SetPixel32(0, 0, Color32(9, 9, 9, 9));
         std::vector<Color32> want = Numbered();
         want[0] = Color32(9, 9, 9, 9);
         EXPECT_EQ(t.GetPixels32(), want);
       }},
  };
  for (const auto& [name, access] : cases) {
    SCOPED_TRACE(name);
    Counted counted;
    auto tex = Texture2D::Deferred(3, 2, counted.Source());
    EXPECT_TRUE(tex->pixelsPending());
    EXPECT_EQ(tex->width(), 3);
    EXPECT_EQ(tex->height(), 2);
    EXPECT_EQ(*counted.runs, 0);
    access(*tex);
    EXPECT_FALSE(tex->pixelsPending());
    EXPECT_EQ(*counted.runs, 1);
    (void)tex->GetPixel32(0, 1);
    EXPECT_EQ(*counted.runs, 1);
  }
}

TEST(DeferredTexture, TheBakerDrawsAheadOnItsOwnThread) {
  Counted counted;
  auto tex = Texture2D::Deferred(3, 2, counted.Source(), /*bakeAhead=*/true);
  Texture2D::WaitForBaker();
  EXPECT_EQ(*counted.runs, 1);
  EXPECT_NE(counted.thread->load(), std::this_thread::get_id());
  EXPECT_EQ(tex->GetPixels32(), Numbered());
  EXPECT_EQ(*counted.runs, 1);
}

// A read while the baker is still drawing waits for that drawing instead of starting another.
TEST(DeferredTexture, AReadDuringTheBakeWaitsForIt) {
  auto started = std::make_shared<std::promise<void>>();
  auto release = std::make_shared<std::promise<void>>();
  std::shared_future<void> released = release->get_future().share();
  auto runs = std::make_shared<std::atomic<int>>(0);
  auto tex = Texture2D::Deferred(
      3, 2,
      [started, released, runs] {
        ++*runs;
        started->set_value();
        released.wait();
        return Numbered();
      },
      /*bakeAhead=*/true);
  started->get_future().wait();
  auto reader = std::async(std::launch::async, [tex] { return tex->GetPixels32(); });
  EXPECT_EQ(reader.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
  release->set_value();
  EXPECT_EQ(reader.get(), Numbered());
  EXPECT_EQ(*runs, 1);
  Texture2D::WaitForBaker();
}

TEST(DeferredTexture, APictureOfTheWrongSizeStaysTransparentAndIsLogged) {
  std::vector<std::string> lines;
  auto previous = engine::Log::SetSink([&](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
  auto tex = Texture2D::Deferred(4, 4, [] { return Numbered(); });
  EXPECT_EQ(tex->GetPixels32(), std::vector<Color32>(16, Color32{}));
  engine::Log::SetSink(previous);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("has 6 pixels, not the 16"), std::string::npos) << lines[0];
}

// New contents replace a picture that was never drawn: it is not drawn afterwards either.
TEST(DeferredTexture, ReplacedContentsDropThePendingPicture) {
  Counted counted;
  auto resized = Texture2D::Deferred(3, 2, counted.Source());
  ASSERT_TRUE(resized->Reinitialize(2, 2));
  EXPECT_EQ(resized->GetPixels32(), std::vector<Color32>(4, Color32{}));

  Texture2D small(1, 1);
  small.SetPixel32(0, 0, Color32(1, 2, 3, 4));
  auto loaded = Texture2D::Deferred(3, 2, counted.Source());
  ASSERT_TRUE(loaded->LoadImage(small.EncodeToPNG()));
  EXPECT_EQ(loaded->GetPixels32(), std::vector<Color32>{Color32(1, 2, 3, 4)});
  EXPECT_EQ(*counted.runs, 0);
}

// A texture dropped before the baker reaches it is skipped; the baker goes on with the next.
TEST(DeferredTexture, TheBakerOutlivesTexturesDroppedBeforeTheirTurn) {
  auto gate = std::make_shared<std::promise<void>>();
  std::shared_future<void> open = gate->get_future().share();
  auto blocker = Texture2D::Deferred(
      1, 1,
      [open] {
        open.wait();
        return std::vector<Color32>(1);
      },
      true);
  Counted dropped, kept;
  { auto gone = Texture2D::Deferred(3, 2, dropped.Source(), true); }
  auto stays = Texture2D::Deferred(3, 2, kept.Source(), true);
  gate->set_value();
  Texture2D::WaitForBaker();
  EXPECT_EQ(*dropped.runs, 0);
  EXPECT_EQ(*kept.runs, 1);
  EXPECT_EQ(stays->GetPixels32(), Numbered());
}
