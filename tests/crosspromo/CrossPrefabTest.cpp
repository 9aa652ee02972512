/*
 * Drives the cross promotion panel against a local server: sample zips are published, the manager
 * downloads them while frames run, and the panel it opens is then examined through its public
 * fields. The list and the files must be in place before MakeManager(), because the manager starts
 * at the next frame, and RunToEnd() must succeed before ShowPrefab() can give a panel. Countdowns
 * run on the virtual clock through Advance(), while downloads, video decoding and the store page
 * opener need real time and are awaited with RunUntil().
 */
#include <sys/stat.h>

#include "CrossFixture.h"
#include "crosspromo/CrossGifItem.h"
#include "crosspromo/CrossPrefab.h"
#include "engine/platform/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "sdk/ZAdMgrEx.h"

using engine::Files;
using nlohmann::json;

namespace {

// Counts the thumbnails whose selection marker is on. A game without a thumbnail leaves a null
// handle in crossGifItems, so each handle is checked before it is used; the tests expect exactly
// one marker, before and after a switch.
int ActiveMarkers(const CrossPrefab& p) {
  int n = 0;
  for (const auto& h : p.crossGifItems) {
    if (CrossGifItem* item = h.Get(); item && item->MySelect()->activeSelf()) ++n;
  }
  return n;
}

}  // namespace

// Three games are served; the frames of the second are missing, so it is never shown.
class CrossPanelTest : public CrossTest {
 protected:
  // Serve() already publishes a list, so the edited one has to be sent again with SetList() before
  // the manager is made. The second game keeps its video but points to frames the server was not
  // given, and the third gets a package name with an ampersand for the store address test.
  void SetUp() override {
    CrossTest::SetUp();
    doc = Serve({0, 1, 2});
    doc["data"][1]["gif_download_url"] = server.FileUrl("missing.zip");
    doc["data"][2]["package_name"] = "com.example.tide&pool";
    server.SetList(doc.dump());
    MakeManager();
    // A fatal failure here keeps the test body from running, so the bodies may rely on a manager
    // that has finished.
    ASSERT_TRUE(RunToEnd());
  }

  // Sets the screen size before the panel opens, since the layout the tests expect depends on it.
  // The check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns
  // a value; each test therefore asserts the pointer again before using it.
  CrossPrefab* Show(CrossCampaign campaign, int width, int height) {
    engine::Screen::SetSize(width, height);
    CrossPrefab* panel = manager->ShowPrefab(campaign, [this] { ++closed; });
    EXPECT_NE(panel, nullptr);
    return panel;
  }

  json doc;
  // Counts runs of the close callback, so a callback run twice would show up as 2.
  int closed = 0;
};

TEST_F(CrossPanelTest, OpensWithTheVideoPlayingAndTheThumbnailsOfCompleteGamesAnimating) {
  CrossPrefab* panel = Show(CrossCampaign::reward, 1920, 1080);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->crossScreenEnum, CrossScreenEnum::Horizontal);
  auto* scaler = panel->GetComponent<engine::CanvasScaler>();
  EXPECT_EQ(scaler->referenceResolution, engine::Vector2(1280, 720));
  EXPECT_EQ(scaler->matchWidthOrHeight, 1.0f);
  EXPECT_TRUE(panel->HorizontalPrefab.Get()->activeSelf());
  EXPECT_FALSE(panel->VerticalPrefab.Get()->activeSelf());
  EXPECT_EQ(panel->Video.Get(), panel->HorVideo.Get());

  // Two thumbnails: the game without frames has none.
  EXPECT_EQ(panel->Content.Get()->childCount(), 2);
  EXPECT_EQ(panel->crossGifItems[1], nullptr);
  ASSERT_NE(panel->crossGifItems[0].Get(), nullptr);
  ASSERT_NE(panel->crossGifItems[2].Get(), nullptr);
  EXPECT_EQ(panel->ImageDic[0].size(), 6u);
  EXPECT_TRUE(panel->ImageDic[1].empty());
  // CloneNum reaches 3 although there are two thumbnails, so it must not be read as the number of
  // thumbnails.
  EXPECT_EQ(panel->CloneNum, 3);
  // Either complete game may be on screen first; index 1 may not, as its frames are missing.
  EXPECT_TRUE(panel->videoSetNum == 0 || panel->videoSetNum == 2) << panel->videoSetNum;
  EXPECT_EQ(ActiveMarkers(*panel), 1);
  EXPECT_FALSE(panel->VideoMask.Get()->activeSelf());

  engine::VideoPlayer* video = panel->Video.Get();
  // Decoding runs in real time, so the test waits up to 30 real seconds for frame 5 instead of
  // advancing the clock by a fixed amount.
  ASSERT_TRUE(RunUntil([&] { return video->frame() >= 5; }, 30)) << video->lastError();
  EXPECT_TRUE(video->isPlaying());
  EXPECT_EQ(video->GetComponent<engine::RawImage>()->texture(), video->texture());
  CrossGifItem* thumb = panel->crossGifItems[2].Get();
  EXPECT_TRUE(thumb->MyIcon()->gameObject()->activeSelf());
  // Half a second of game time must show at least 4 more frames, which is 8 or more a second. The
  // bound is a minimum, so the exact phase of the animation does not matter.
  const int shown = thumb->framesShownTotal;
  Advance(0.5);
  EXPECT_GE(thumb->framesShownTotal, shown + 4);
  EXPECT_NE(thumb->MyIcon()->texture(), nullptr);

  // The thumbnail of the game on screen changes nothing; another one switches the video.
  const int current = panel->videoSetNum, other = current == 0 ? 2 : 0;
  // The file and the frame number are remembered together: an unchanged file alone would not
  // reveal a video that was restarted from the beginning.
  const std::string file = panel->videoFile;
  const int64_t frame = video->frame();
  panel->crossGifItems[current].Get()->MyButton()->onClick.Invoke();
  EXPECT_EQ(panel->videoFile, file);
  EXPECT_GE(video->frame(), frame);
  panel->crossGifItems[other].Get()->MyButton()->onClick.Invoke();
  EXPECT_EQ(panel->videoSetNum, other);
  EXPECT_NE(panel->videoFile.find("/Video/" + Name(other) + "/"), std::string::npos);
  EXPECT_EQ(panel->text_Title.Get()->text(), Name(other));
  EXPECT_TRUE(panel->crossGifItems[other].Get()->MySelect()->activeSelf());
  EXPECT_EQ(ActiveMarkers(*panel), 1);
}

TEST_F(CrossPanelTest, RewardPanelClosesOnlyAfterTwentyFiveSecondsCountedInWholeSeconds) {
  CrossPrefab* panel = Show(CrossCampaign::reward, 1920, 1080);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->CountDownTime, 25.0f);
  EXPECT_EQ(panel->Text_CountDown.Get()->text(), "25");
  EXPECT_FALSE(panel->btn_Close.Get()->gameObject()->activeSelf());
  // After 20.2 s of the 25, 4.8 s remain and the text reads 5, so the started second is not cut
  // off.
  Advance(20.2);
  EXPECT_EQ(panel->Text_CountDown.Get()->text(), "5");
  // At 24.8 s the button is still hidden; the 0.3 s that follow bring the total to 25.1 s, past
  // the limit. Stopping on both sides keeps the test clear of frame rounding at exactly 25.
  Advance(4.6);
  EXPECT_FALSE(panel->btn_Close.Get()->gameObject()->activeSelf());
  EXPECT_FALSE(panel->CanGetCallBack);
  Advance(0.3);
  EXPECT_TRUE(panel->btn_Close.Get()->gameObject()->activeSelf());
  EXPECT_FALSE(panel->Image_CountDown.Get()->gameObject()->activeSelf());
  EXPECT_TRUE(panel->CanGetCallBack);
  panel->btn_Close.Get()->onClick.Invoke();
  Step();
  EXPECT_EQ(CrossPrefab::Open(), nullptr);
  EXPECT_EQ(closed, 1);
}

TEST_F(CrossPanelTest, PortraitScreenGetsThePortraitLayout) {
  CrossPrefab* panel = Show(CrossCampaign::interstitial, 720, 1280);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->crossScreenEnum, CrossScreenEnum::Vertical);
  auto* scaler = panel->GetComponent<engine::CanvasScaler>();
  EXPECT_EQ(scaler->referenceResolution, engine::Vector2(720, 1280));
  EXPECT_EQ(scaler->matchWidthOrHeight, 0.0f);
  EXPECT_TRUE(panel->VerticalPrefab.Get()->activeSelf());
  // The shared btn_Download handle refers to the button of the chosen layout, so code using it
  // need not know the orientation.
  EXPECT_EQ(panel->btn_Download.Get(), panel->btn_VerDownload.Get());
  EXPECT_EQ(panel->VerContent.Get()->childCount(), 2);
  EXPECT_EQ(panel->CountDownTime, 5.0f);
  // A second panel is not stacked on the first.
  EXPECT_EQ(manager->ShowPrefab(CrossCampaign::reward), nullptr);
}

TEST_F(CrossPanelTest, DownloadReportsTheClickAndOpensTheStorePageWithTheEncodedId) {
  // The opener script stands in for the browser and stores the address it is given. It writes to a
  // temporary name and renames it at the end, so once the record file exists its content is
  // complete.
  const std::string opener = folder + "/opener.sh", record = folder + "/opened.txt";
  ASSERT_TRUE(Files::WriteAtomic(opener, "#!/bin/sh\nprintf '%s' \"$1\" > \"" + record + ".tmp\"\nmv \"" +
                                             record + ".tmp\" \"" + record + "\"\n")
                  .ok());
  // The script is started as a program, so it needs the execute bit.
  ASSERT_EQ(::chmod(opener.c_str(), 0755), 0);
  engine::Application::SetUrlOpener(opener);
  CrossPrefab* panel = Show(CrossCampaign::reward, 1280, 720);
  ASSERT_NE(panel, nullptr);
  // Selects the game whose package name holds the ampersand; unencoded, it would end the id
  // parameter, so the address must carry %26.
  panel->ClickGif(2);
  panel->btn_Download.Get()->onClick.Invoke();
  // The click report and the opener finish independently, so the test waits for both before it
  // reads either result.
  ASSERT_TRUE(RunUntil([&] { return manager->clickReportsInFlight() == 0 && Files::IsFile(record); }, 20));
  EXPECT_EQ(Files::ReadAll(record).value_or(""),
            "https://play.google.com/store/apps/details?id=com.example.tide%26pool");
  const auto clicks = server.Requests("/adjust/onelink_click");
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].query.find("app_name")->second, Slug(2));
  EXPECT_EQ(clicks[0].query.find("media_source")->second, "Tarnwick");
  EXPECT_EQ(clicks[0].query.find("campaign")->second, "reward");
}

TEST_F(CrossPanelTest, StoreAddressThatIsNotHttpsOpensNothing) {
  UseEndpoint(server.Base(), {{"cross_promotion_store_url", "http://store.example/"}});
  EXPECT_EQ(CrossPrefab::StorePageUrl("com.example.a"), "");
  // A base without a trailing slash still gives one slash before the path. The slash inside the id
  // becomes %2F and the space %20, so the id cannot add a path segment.
  UseEndpoint(server.Base(), {{"cross_promotion_store_url", "https://store.example"}});
  EXPECT_EQ(CrossPrefab::StorePageUrl("a b/c"), "https://store.example/store/apps/details?id=a%20b%2Fc");
}

// ShowInterstitial() returns true when the panel covers the missing ad, and the caller's callback
// is held back until that panel closes.
TEST_F(CrossPanelTest, StandsInForAnInterstitialWithoutFillAndRunsItsCallbackWhenClosed) {
  Zelk::ZAdMgrEx ads;  // no network behind it: never a fill
  int after = 0;
  EXPECT_TRUE(ads.ShowInterstitial([&] { ++after; }, "level_end"));
  CrossPrefab* panel = CrossPrefab::Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->crossCampaign, CrossCampaign::interstitial);
  // Only one at a time: the next request without fill is not covered.
  EXPECT_FALSE(ads.ShowInterstitial([&] { ++after; }, "level_end"));
  // 5.2 s is just past the 5 s countdown of an interstitial, so the close button can be used.
  Advance(5.2);
  panel->btn_Close.Get()->onClick.Invoke();
  Step();
  // The count is 1 and not 2: the refused second request does not have its callback run either.
  EXPECT_EQ(after, 1);
  EXPECT_EQ(CrossPrefab::Open(), nullptr);
}

// Uses the plain fixture, because the panel fixture would already have run the manager to its end.
TEST_F(CrossTest, PanelDoesNotOpenBeforeAnyMaterialIsComplete) {
  Serve({0});
  server.SetStatus(Slug(0) + ".gif.zip", 404);
  MakeManager();
  // At 0/0/0/0 the counters agree, but there is nothing to show.
  EXPECT_EQ(manager->ShowPrefab(CrossCampaign::interstitial), nullptr);
  EXPECT_EQ(Count("广告未准备好"), 1u);
  // Finishing is not the same as being ready: the manager ends its run despite the 404, yet
  // IsReady() stays false because the one game has no frames.
  ASSERT_TRUE(RunToEnd());
  EXPECT_FALSE(CrossDownManager::IsReady());
  EXPECT_EQ(manager->ShowPrefab(CrossCampaign::interstitial), nullptr);
  EXPECT_EQ(Count("广告未准备好"), 2u);
  Zelk::ZAdMgrEx ads;
  EXPECT_FALSE(ads.ShowInterstitial({}, "level_end"));
  EXPECT_EQ(CrossPrefab::Open(), nullptr);
}

// Frame images come from outside: their number and size are bounded, and files that are not
// images or too large are left out without harm.
TEST_F(CrossTest, FramesBeyondTheBoundsAreLeftOut) {
  const auto& game = cross_sample::Games()[0];
  cross_sample::Entries entries;
  const auto tiny = cross_sample::Frames(game, CrossPrefab::kMaxFrames + 5, 8);
  // Numbering from 1000 gives every name four digits, so sorting by name keeps the frames in
  // numeric order.
  for (size_t i = 0; i < tiny.size(); ++i)
    entries.emplace_back("f" + std::to_string(1000 + i) + ".png", tiny[i]);
  // Both bad files sort before the f names, so they fall among the first 240.
  entries.emplace_back("a-huge.png", cross_sample::Frames(game, 1, CrossPrefab::kMaxFrameSide + 10)[0]);
  entries.emplace_back("a-junk.png", "not an image at all");
  // This name sorts ahead of f1000.png as well; were it counted as an image, it would take a place
  // and the result below would be one lower.
  entries.emplace_back("f.png.meta", "editor data");
  std::string error;
  const std::string zip = cross_sample::Zip(entries, testing::TempDir(), &error);
  ASSERT_FALSE(zip.empty()) << error;
  Serve({0});
  server.SetFile(Slug(0) + ".gif.zip", zip);
  MakeManager();
  ASSERT_TRUE(RunToEnd());
  CrossPrefab* panel = manager->ShowPrefab(CrossCampaign::interstitial);
  ASSERT_NE(panel, nullptr);
  const auto& frames = panel->ImageDic[0];
  // The limit is applied to the files before they are decoded, and a rejected file still uses up
  // its place: 240 taken, 2 left out, 238 shown.
  EXPECT_EQ(frames.size(), static_cast<size_t>(CrossPrefab::kMaxFrames) - 2);
  for (const auto& h : frames) {
    ASSERT_NE(h.Get(), nullptr);
    EXPECT_EQ(h.Get()->width(), 8);
  }
  EXPECT_EQ(Count("frame " + Path("Gif/" + Name(0) + "/a-huge.png") + " left out"), 1u);
  EXPECT_EQ(Count("frame " + Path("Gif/" + Name(0) + "/a-junk.png") + " left out"), 1u);
  EXPECT_EQ(Count("the first 240 are shown"), 1u);
  Advance(1);
  EXPECT_GE(panel->crossGifItems[0].Get()->framesShownTotal, 9);
}
