/*
 * Runs the cross-promotion downloader against a local test server and checks what it fetches,
 * unpacks, records and reports. A test serves a game list with its zips, creates the manager,
 * steps it until a condition holds, and then compares the server's request log, the files on disk
 * and the progress record. Restart, together with resetting the record's instance, stands for a
 * new launch of the game, so several tests depend on the order in which files are edited, the
 * instance is dropped and the manager is made.
 */
#include <sys/stat.h>

#include "CrossFixture.h"
#include "crosspromo/CrossGameDefines.h"

using engine::Files;
using nlohmann::json;

namespace {

// The record in memory. SavedFile reads the same record from disk, which is what a later launch
// would find.
const CrossSaveData& Saved() { return CrossSaveData::Instance(); }

// The record as the file on disk holds it.
json SavedFile() {
  // Parsing is told not to throw: a missing file gives a null value, whose fields compare unequal
  // to the expected numbers, and broken text gives a discarded one.
  auto text = Files::ReadAll(CrossGameDefines::SAVEDATA_FILENAME());
  return text ? json::parse(*text, nullptr, false) : json();
}

}  // namespace

TEST_F(CrossTest, ListOfThreeGrowsToFiveAndOnlyTheNewGamesAreFetched) {
  json first = Serve({0, 1});
  // The game's own package sits among the three entries and is never downloaded.
  first["data"].insert(first["data"].begin() + 1, OwnEntry());
  server.SetList(first.dump());
  MakeManager();
  ASSERT_TRUE(RunToEnd());
  // The manager's work list leaves out the own package, while the saved record further down keeps
  // all three entries.
  EXPECT_EQ(manager->packageNeeds.size(), 2u);
  for (int i : {0, 1}) {
    EXPECT_TRUE(Files::IsFile(Path("Video/" + Name(i) + ".zip"))) << i;
    EXPECT_FALSE(CrossDownManager::MaterialFiles(Path("Video/" + Name(i))).empty()) << i;
    EXPECT_EQ(CrossDownManager::MaterialFiles(Path("Gif/" + Name(i))).size(), 6u) << i;
  }
  EXPECT_TRUE(server.Requests("/files/self").empty());
  EXPECT_EQ(SavedFile()["DownLoadVideo"], 2);
  EXPECT_EQ(SavedFile()["ZipGifUnpackNum"], 2);
  EXPECT_EQ(SavedFile()["ad_cache_end"], true);
  EXPECT_EQ(SavedFile()["packageNeeds"].size(), 3u);
  EXPECT_EQ(Count("全部下载完毕"), 1u);
  EXPECT_EQ(Count("全部Gif下载完毕"), 1u);

  // The next start gets five entries: the first one changed, two new games at the end.
  json second = Serve({0, 1, 2, 3});
  second["data"].insert(second["data"].begin() + 1, OwnEntry());
  // The renamed entry must still be recognised as known. Matched by name alone it would count as
  // new, and the record would grow to six entries instead of five.
  second["data"][0]["game_name"] = "Renamed";
  second["data"][0]["download_url"] = server.FileUrl("gone.zip");
  server.SetList(second.dump());
  // The server keeps counting across the restart, so the counts so far are the baseline for
  // showing that nothing known is fetched again.
  const size_t before0 = Gets(Slug(0) + ".video.zip"), before1 = Gets(Slug(1) + ".gif.zip");
  Restart();
  MakeManager();
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(Gets(Slug(0) + ".video.zip"), before0);
  EXPECT_EQ(Gets(Slug(1) + ".gif.zip"), before1);
  EXPECT_TRUE(server.Requests("/files/gone").empty());
  EXPECT_TRUE(server.Requests("/files/self").empty());
  for (int i : {2, 3}) {
    EXPECT_EQ(Gets(Slug(i) + ".video.zip"), 1u) << i;
    EXPECT_EQ(CrossDownManager::MaterialFiles(Path("Gif/" + Name(i))).size(), 6u) << i;
  }
  const json saved = SavedFile();
  ASSERT_EQ(saved["packageNeeds"].size(), 5u);
  EXPECT_EQ(saved["packageNeeds"][0]["game_name"], Name(0)) << "a known entry is not refreshed";
  EXPECT_EQ(saved["DownLoadVideo"], 4);
  EXPECT_EQ(saved["ZipVideoUnpackNum"], 4);
  EXPECT_EQ(saved["ZipGifUnpackNum"], 4);
  // The indices run over the downloadable games without the own package, which is why four games
  // give 0 to 3 although the record holds five entries.
  EXPECT_EQ(CrossDownManager::ReadyGames(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(CrossDownManager::IsReady());
  // Every address went out with its query values encoded.
  const auto lists = server.Requests("/adjust/cache_cross_video");
  ASSERT_FALSE(lists.empty());
  EXPECT_EQ(lists.back().target, "/adjust/cache_cross_video?ifa=ifa-test&app_name=Tarnwick&os=android");
}

TEST_F(CrossTest, GameNamesBecomeOneFileNameComponentOrAreRefused) {
  json doc = Serve({0, 1, 2, 3, 4});
  // Separators and the colon become dashes, so "A:B" turns into "A-B" and "Up/Down\Left" into
  // "Up-Down-Left". The empty name, "." and ".." cannot name a file of their own and are refused.
  const std::vector<std::string> names = {"A:B", "..", "Up/Down\\Left", "", "."};
  for (size_t i = 0; i < names.size(); ++i) doc["data"][i]["game_name"] = names[i];
  server.SetList(doc.dump());
  MakeManager();
  ASSERT_TRUE(RunToEnd());
  EXPECT_TRUE(Files::IsFile(Path("Video/A-B.zip")));
  EXPECT_TRUE(Files::IsDirectory(Path("Video/A-B")));
  EXPECT_TRUE(Files::IsDirectory(Path("Gif/Up-Down-Left")));
  EXPECT_EQ(Saved().packageNeeds[0].game_name, "A-B");
  EXPECT_EQ(SavedFile()["packageNeeds"][2]["game_name"], "Up-Down-Left");
  EXPECT_EQ(Count("wwwwwwwwwww"), 2u);
  // The refused names fetch nothing and do not hold up the games after them.
  for (int i : {1, 3, 4}) {
    EXPECT_TRUE(server.Requests("/files/" + Slug(i)).empty()) << names[i];
  }
  EXPECT_EQ(manager->skippedCount, 6);  // three names, both zips each
  EXPECT_EQ(CrossDownManager::ReadyGames(), (std::vector<int>{0, 2}));
  // These are the paths the refused names would have led to: the empty name gives ".zip", "."
  // gives "..zip" and ".." gives "...zip".
  EXPECT_FALSE(Files::Exists(Path("Video/.zip")));
  EXPECT_FALSE(Files::Exists(Path("Video..zip")));
  EXPECT_FALSE(Files::Exists(Path("Video/...zip")));
}

TEST_F(CrossTest, RunKilledAfterTwoOfFourDownloadsResumesAtTheThirdWithItsBytesKept) {
  Serve({0, 1, 2, 3});
  const std::string third = Slug(2) + ".video.zip";
  const size_t half = Samples()[2].video.size() / 2;
  server.HoldAfter(third, half);
  MakeManager();
  const std::string partial = Path("Video/" + Name(2) + ".zip");
  // Waits for both sides: the server may have sent the half before the client has written it, and
  // the size on disk is what the resumed request is built from.
  ASSERT_TRUE(
      RunUntil([&] { return server.Holding() && Files::FileSize(partial) == static_cast<int64_t>(half); }));
  EXPECT_EQ(SavedFile()["DownLoadVideo"], 2);
  // Killed: no quit event, the transfer ends with the process.
  Restart();
  // Let go only after the restart, so the rest of the held body cannot reach the manager that was
  // stopped.
  server.Release();
  EXPECT_EQ(Files::FileSize(partial), static_cast<int64_t>(half));
  // As if the run had also stopped before the second unpack finished.
  json record = SavedFile();
  // With two videos downloaded, one counted as unpacked and the folder of the second removed, the
  // next run has to unpack from the zip on disk.
  record["ZipVideoUnpackNum"] = 1;
  ASSERT_TRUE(Files::WriteAtomic(CrossGameDefines::SAVEDATA_FILENAME(), record.dump()).ok());
  ASSERT_TRUE(Files::RemoveAll(Path("Video/" + Name(1))).ok());
  // The edited file counts only if it is read again; an instance left in memory would still hold
  // the old counters.
  CrossSaveData::ResetInstance();

  const size_t firstGets = Gets(Slug(0) + ".video.zip");
  MakeManager();
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(Gets(Slug(0) + ".video.zip"), firstGets) << "a downloaded game is not fetched again";
  // The one request is from the first run, so the second run added none.
  EXPECT_EQ(Gets(Slug(1) + ".video.zip"), 1u) << "its zip was there: only unpacked again";
  EXPECT_TRUE(Files::IsDirectory(Path("Video/" + Name(1))));
  std::vector<std::string> ranges;
  for (const auto& r : server.Requests("/files/" + third)) {
    // HEAD requests appear in the same log and are left out, since only the GETs show from where
    // the body was asked.
    if (r.method == "GET") ranges.push_back(r.range);
  }
  ASSERT_EQ(ranges.size(), 2u);
  EXPECT_EQ(ranges[0], "");
  // An open range: if the half were 500 bytes, "bytes=500-" asks for everything from the 501st
  // byte on.
  EXPECT_EQ(ranges[1], "bytes=" + std::to_string(half) + "-");
  EXPECT_EQ(Files::ReadAll(partial).value_or(""), Samples()[2].video);
  EXPECT_EQ(SavedFile()["DownLoadVideo"], 4);
  EXPECT_EQ(SavedFile()["ZipGifUnpackNum"], 4);
}

TEST_F(CrossTest, HostileZipsExtractNothingOutsideTheirFolder) {
  std::string error;
  // The process id keeps the path apart from that of another test run using the same temporary
  // folder.
  const std::string outside =
      Files::Join(testing::TempDir(), "tw-cross-absolute-" + std::to_string(::getpid()));
  // Unpacked below the game's folder in Video, "../x" would land beside that folder. The ordinary
  // clip in the same zip shows whether a bad entry spoils the whole archive.
  const std::string dotdot =
      cross_sample::Zip({{"clip.mp4", "video"}, {"../x", "escaped"}}, testing::TempDir(), &error);
  const std::string absolute = cross_sample::Zip({{outside, "escaped"}}, testing::TempDir(), &error);
  ASSERT_FALSE(dotdot.empty() || absolute.empty()) << error;
  Serve({0, 1, 2});
  server.SetFile(Slug(0) + ".video.zip", dotdot);
  server.SetFile(Slug(1) + ".gif.zip", absolute);
  MakeManager();
  ASSERT_TRUE(RunToEnd());
  EXPECT_FALSE(Files::Exists(Path("Video/x")));
  EXPECT_FALSE(Files::Exists(Path("x")));
  EXPECT_FALSE(Files::Exists(outside));
  // Not even the harmless clip remains: a zip with one refused entry leaves no folder behind.
  EXPECT_FALSE(Files::Exists(Path("Video/" + Name(0))));
  EXPECT_FALSE(Files::Exists(Path("Gif/" + Name(1))));
  // Each one was tried a few times, then given up on; the game after them is complete.
  EXPECT_EQ(Gets(Slug(0) + ".video.zip"), static_cast<size_t>(CrossDownManager::kMaxAttempts));
  EXPECT_EQ(manager->skippedCount, 2);
  // A game is ready only with both its zips unpacked. Game 0 lacks its video and game 1 its gifs,
  // which leaves game 2.
  EXPECT_EQ(CrossDownManager::ReadyGames(), (std::vector<int>{2}));
  EXPECT_EQ(SavedFile()["SkippedVideo"], json::array({0}));
  EXPECT_EQ(SavedFile()["SkippedGif"], json::array({1}));
}

TEST_F(CrossTest, TruncatedZipIsReportedDeletedAndFetchedAgainAtTheSameIndex) {
  Serve({0, 1});
  const std::string& whole = Samples()[0].video;
  // Only the first answer is cut in half. A zip keeps its directory at the end, so the half cannot
  // be opened, and the next fetch gets the whole file.
  server.SetFileOnce(Slug(0) + ".video.zip", whole.substr(0, whole.size() / 2));
  MakeManager();
  int highest = 0;
  bool backwards = false;
  ASSERT_TRUE(RunUntil([&] {
    const int now = Saved().DownLoadVideo;
    // The counter is sampled on every poll, because a step back followed by a quick recovery would
    // not show in the final value.
    backwards = backwards || now < highest;
    highest = std::max(highest, now);
    return manager->finished();
  }));
  EXPECT_FALSE(backwards);
  EXPECT_EQ(Count("cannot unpack"), 1u);
  EXPECT_EQ(Gets(Slug(0) + ".video.zip"), 2u);
  EXPECT_EQ(Files::ReadAll(Path("Video/" + Name(0) + ".zip")).value_or(""), whole);
  EXPECT_EQ(CrossDownManager::ReadyGames(), (std::vector<int>{0, 1}));
}

// A transfer cut short keeps its bytes and is continued after a pause; a server that answers the
// range with the whole file is handled as well.
TEST_F(CrossTest, TransferCutShortIsResumedAfterABackoff) {
  for (bool ignoreRanges : {false, true}) {
    SCOPED_TRACE(ignoreRanges ? "ranges ignored" : "ranges honoured");
    // Both rounds use the same game, so files, record and instance of the first are cleared;
    // otherwise the second would find everything done and fetch nothing.
    Restart();
    (void)Files::RemoveAll(folder + "/Video");
    (void)Files::RemoveAll(folder + "/Gif");
    (void)Files::RemoveAll(folder + "/CrossData");
    CrossSaveData::ResetInstance();
    Serve({0});
    const std::string name = Slug(0) + ".video.zip";
    const size_t cut = Samples()[0].video.size() / 3;
    server.CutAfter(name, cut);
    server.IgnoreRanges(name, ignoreRanges);
    const size_t before = Gets(name);
    MakeManager();
    ASSERT_TRUE(RunToEnd());
    const auto requests = server.Requests("/files/" + name);
    // One request that is cut and one that continues it, in both rounds.
    EXPECT_EQ(Gets(name) - before, 2u);
    EXPECT_EQ(requests.back().range, "bytes=" + std::to_string(cut) + "-");
    // With ranges ignored the whole file arrives again and must replace the kept bytes. Appended
    // to a third of a 300 byte file it would give 400 bytes.
    EXPECT_EQ(Files::ReadAll(Path("Video/" + Name(0) + ".zip")).value_or(""), Samples()[0].video);
    EXPECT_EQ(CrossDownManager::ReadyGames(), (std::vector<int>{0}));
  }
}

TEST_F(CrossTest, EntriesThatCannotCompleteAreSkippedAndTheRestGoOn) {
  json doc = Serve({0, 1, 2, 3});
  // Three different reasons to fail: a file the server does not have, an address that is not http,
  // and an empty gif address. Each costs its entry one zip, hence the three skips below.
  doc["data"][0]["download_url"] = server.FileUrl("missing.zip");
  doc["data"][1]["download_url"] = "file:///etc/passwd";
  doc["data"][2]["gif_download_url"] = "";
  server.SetList(doc.dump());
  MakeManager();
  ASSERT_TRUE(RunToEnd());
  // The HEAD answer already says the file is not there.
  EXPECT_EQ(server.Requests("/files/missing.zip").size(),
            static_cast<size_t>(CrossDownManager::kMaxAttempts));
  EXPECT_EQ(manager->skippedCount, 3);
  EXPECT_FALSE(Files::Exists(Path("Video/" + Name(1) + ".zip")));
  EXPECT_EQ(CrossDownManager::ReadyGames(), (std::vector<int>{3}));
  // Skipped entries do not keep the whole from being ready; one complete game is enough here.
  EXPECT_TRUE(CrossDownManager::IsReady());
}

TEST_F(CrossTest, ListThatFailsOrDoesNotParseChangesNothingAndIsAskedAgain) {
  Serve({0});
  server.SetList("<html>busy</html>", 503);
  MakeManager();
  ASSERT_TRUE(RunUntil([&] { return Count("请求错误,等待之后重新请求") == 1; }));
  // This answer succeeds and is valid JSON, but its data is an object where a list is expected, so
  // it takes a different path from the 503 above.
  server.SetList("{\"code\":200,\"data\":{\"oops\":1}}");
  ASSERT_TRUE(RunUntil([&] { return Count("the game list cannot be read") == 1; }));
  EXPECT_EQ(Count("等待结束"), 1u);
  // After two bad answers the record is still empty and no folder was made, so the good list that
  // follows starts from a clean state.
  EXPECT_TRUE(Saved().packageNeeds.empty());
  EXPECT_FALSE(Saved().ad_cache_start);
  EXPECT_FALSE(Files::Exists(Path("Video")));
  Serve({0});
  ASSERT_TRUE(RunToEnd());
  EXPECT_TRUE(Saved().ad_cache_start);
  EXPECT_EQ(CrossDownManager::ReadyGames(), (std::vector<int>{0}));
}

TEST_F(CrossTest, EndpointSettingOffOrUnusableIsSaidOnceAndNothingIsAsked) {
  struct Case {
    std::string setting;
    std::string line;
  };
  for (const Case& c : {Case{"", "no cross_promotion_url in the configuration"},
                        Case{"ftp://127.0.0.1/", "is not an http or https address"},
                        Case{server.Base() + "?x=1", "is not an http or https address"}}) {
    SCOPED_TRACE(c.setting);
    Restart();
    // The last two cases expect the same line, so a log kept from the case before would make the
    // count 2.
    logLines.clear();
    UseEndpoint(c.setting);
    MakeManager();
    // Many frames without a condition to wait for: the message must not be repeated, and no
    // request may start late.
    for (int i = 0; i < 400; ++i) Step();
    EXPECT_FALSE(manager->enabled());
    EXPECT_EQ(Count(c.line), 1u);
  }
  EXPECT_TRUE(server.Requests().empty());
  // The slash is added so that paths such as "adjust/onelink_click" can simply be appended.
  EXPECT_EQ(CrossDownManager::EndpointFromSetting("http://127.0.0.1:9/base"), "http://127.0.0.1:9/base/");
}

TEST_F(CrossTest, ClickReportCarriesEncodedValuesAndIsRetriedUntilAccepted) {
  Serve({0});
  MakeManager();
  manager->adid = "ifa/with space";
  Step();
  // The first report is refused on purpose; the status is changed only after the failure is
  // logged, so exactly one retry is needed.
  server.SetClickStatus(500);
  manager->SendDownGame("Copper & Kite=1", CrossCampaign::reward);
  ASSERT_TRUE(RunUntil([&] { return Count("发送失败") == 1; }));
  server.SetClickStatus(200);
  ASSERT_TRUE(RunUntil([&] { return manager->clickReportsInFlight() == 0; }));
  EXPECT_EQ(Count("发送成功"), 1u);
  const auto clicks = server.Requests("/adjust/onelink_click");
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[1].target,
            "/adjust/"
            "onelink_click?ifa=ifa%2Fwith%20space&app_name=Copper%20%26%20Kite%3D1&media_source=Tarnwick&os="
            "android&campaign=reward");
  EXPECT_EQ(clicks[1].query.find("app_name")->second, "Copper & Kite=1");
  // Sent as it is, the "&" in the name would split the value in two and give six parameters
  // instead of five.
  EXPECT_EQ(clicks[1].query.size(), 5u);
}

// An empty or broken progress file is kept aside and the client starts over.
TEST_F(CrossTest, UnreadableProgressFileIsKeptAsideAndTheRecordStartsOver) {
  // An empty file, JSON that breaks off, and valid JSON that is not an object: three ways to be
  // unreadable.
  for (const std::string content : {"", "{\"DownLoadVideo\": 3,", "[1, 2]"}) {
    SCOPED_TRACE(content);
    // The record is loaded by the first Instance() call after a reset, so the bad file has to be
    // in place before that call below.
    CrossSaveData::ResetInstance();
    (void)Files::RemoveAll(CrossGameDefines::SAVEDATA_DIRECTORY());
    ASSERT_TRUE(Files::CreateDirectories(CrossGameDefines::SAVEDATA_DIRECTORY()).ok());
    ASSERT_TRUE(Files::WriteAtomic(CrossGameDefines::SAVEDATA_FILENAME(), content).ok());
    errorLines.clear();
    EXPECT_EQ(CrossSaveData::Instance().DownLoadVideo, 0);
    ASSERT_EQ(errorLines.size(), 1u);
    EXPECT_NE(errorLines[0].find("kept it as"), std::string::npos);
    auto names = Files::List(CrossGameDefines::SAVEDATA_DIRECTORY());
    ASSERT_TRUE(names.ok());
    // One file in the directory means that the bad one was moved aside under another name, and
    // that no new record has been written yet.
    ASSERT_EQ(names->size(), 1u);
    EXPECT_EQ(Files::ReadAll(CrossGameDefines::SAVEDATA_DIRECTORY() + "/" + names->front()).value_or("?"),
              content);
  }
  // Counters out of range are brought back to what can hold.
  const CrossSaveData d = CrossSaveData::FromJson(json::parse(
      R"({"DownLoadVideo": 2, "ZipVideoUnpackNum": 5, "DownLoadGif": -4, "ZipGifUnpackNum": "x"})"));
  // No more can be unpacked than was downloaded, so 5 becomes 2. A negative count and one that is
  // not a number both become 0.
  EXPECT_EQ(d.ZipVideoUnpackNum, 2);
  EXPECT_EQ(d.DownLoadGif, 0);
  EXPECT_EQ(d.ZipGifUnpackNum, 0);
}

// What the HEAD answer says about the remote file decides how the local one is continued.
TEST_F(CrossTest, RemoteSizeDecidesBetweenResumingStartingOverAndTakingTheBodyToItsEnd) {
  struct Case {
    const char* name;
    bool chunked;       // no length in either answer
    size_t localBytes;  // what a run before left, of the real file's bytes or of junk past its end
    bool junk;
  };
  for (const Case& c :
       {Case{"no content length", true, 0, false}, Case{"no content length, partial file", true, 1000, false},
        Case{"local file longer than the remote one", false, 0, true},
        Case{"local file already complete", false, 0, false}}) {
    SCOPED_TRACE(c.name);
    Restart();
    for (const char* f : {"/Video", "/Gif", "/CrossData"}) (void)Files::RemoveAll(folder + f);
    CrossSaveData::ResetInstance();
    Serve({0});
    const std::string name = Slug(0) + ".video.zip";
    const std::string& whole = Samples()[0].video;
    server.Chunked(name, c.chunked);
    ASSERT_TRUE(Files::CreateDirectories(Path("Video")).ok());
    const std::string local = Path("Video/" + Name(0) + ".zip");
    const bool complete = std::string(c.name) == "local file already complete";
    std::string leftOver = whole.substr(0, c.localBytes);
    // The real file with 500 extra bytes: its start is right, so only the remote size can tell
    // that it is wrong.
    if (c.junk) leftOver = whole + std::string(500, 'x');
    if (complete) leftOver = whole;
    if (!leftOver.empty()) {
      // Written without any progress record, so the manager has to judge the file by its size and
      // not by a counter.
      ASSERT_TRUE(Files::WriteAtomic(local, leftOver).ok());
    }
    const size_t before = Gets(name);
    MakeManager();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Files::ReadAll(local).value_or(""), whole);
    // A file that already has the remote size needs no GET at all. The other cases take a single
    // one, whether it resumes, starts over or reads a body of unknown length to its end.
    EXPECT_EQ(Gets(name) - before, complete ? 0u : 1u);
    EXPECT_EQ(CrossDownManager::ReadyGames(), (std::vector<int>{0}));
  }
}
