/*
 * Runs real downloads from a loopback HTTP server and compares what lands on disk with the bytes
 * served. The fixture registers one route per server behaviour; each test then starts a
 * FileDownload and pumps the main-thread queue until it reports done, and only then reads the
 * final result and the file. Several tests first plant a local file, because its length decides
 * which byte range the download asks for. The server logs the requests it answers, so some tests
 * also check the Range headers that were sent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TempFolder.h"
#include "TestServer.h"
#include "engine/platform/FileDownload.h"
#include "engine/platform/Files.h"

using engine::FileDownload;
using engine::Files;
using engine::WebRequestResult;

namespace {

// Makes n repeatable pseudo-random bytes, so a lost, doubled or shifted piece of the file shows up
// in a comparison.
std::string Content(size_t n) {
  std::string s(n, '\0');
  uint32_t x = 12345;
  for (auto& c : s) {
    // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. The byte comes from
    // bits 16 to 23, as the lowest bits of such a generator repeat after short cycles.
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 16);
  }
  return s;
}

class FileDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.ServeFile("/game.zip", &body, true);
    // At 8192 bytes per 10 ms the 200000 bytes take 25 chunks, so at least 250 ms: time enough to
    // stop part-way.
    server.ServeFile("/slow.zip", &body, true, 8192, 10);
    server.ServeFile("/norange.zip", &body, false);
    server.server().Get("/missing.zip", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("<html>not here</html>", "text/html");
    });
    server.Start();
  }

  std::shared_ptr<FileDownload> Download(const std::string& path, const std::string& target) {
    auto d = FileDownload::Start(server.Url(path), target);
    // A timeout is recorded but does not leave the function, since ASSERT macros need a void
    // return type; the caller then gets an unfinished download.
    EXPECT_TRUE(DrainUntil([&] { return d->isDone(); }, 20));
    return d;
  }

  // The Range header of each GET the server saw, "" for none.
  std::vector<std::string> Ranges() {
    std::vector<std::string> out;
    for (const auto& s : server.seen()) {
      auto it = s.headers.find("Range");
      out.push_back(it == s.headers.end() ? "" : it->second);
    }
    return out;
  }

  // Declared before the server and so destroyed after it: the handlers hold a pointer to this
  // string until the server thread is joined.
  std::string body = Content(200000);
  TestServer server;
  TempFolder dir;
};

}  // namespace

TEST_F(FileDownloadTest, DownloadsAWholeFile) {
  int calls = 0;
  auto d = FileDownload::Start(server.Url("/game.zip"), dir / "game.zip", {}, [&](FileDownload& done) {
    ++calls;
    EXPECT_TRUE(done.succeeded());
  });
  ASSERT_TRUE(DrainUntil([&] { return d->isDone(); }));
  // Nothing drains the queue between the wait and this check, so the callback must have run by the
  // time isDone reads true.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(d->result(), WebRequestResult::Success) << d->error();
  EXPECT_EQ(d->responseCode(), 200);
  EXPECT_EQ(d->totalBytes(), static_cast<int64_t>(body.size()));
  EXPECT_EQ(d->bytesReceived(), static_cast<int64_t>(body.size()));
  EXPECT_FLOAT_EQ(d->progress(), 1.0f);
  EXPECT_EQ(Files::ReadAll(dir / "game.zip").value_or(""), body);
  EXPECT_EQ(Ranges(), std::vector<std::string>{""});
}

// Stopped part-way, then resumed with a byte range from the file's length: the result is
// the same file, byte for byte.
TEST_F(FileDownloadTest, StopAndResumeGiveTheSameFile) {
  const std::string target = dir / "video.zip";
  auto first = FileDownload::Start(server.Url("/slow.zip"), target);
  ASSERT_TRUE(DrainUntil([&] { return first->bytesReceived() >= 40000; }));
  EXPECT_GT(first->progress(), 0.0f);
  EXPECT_LT(first->progress(), 1.0f);
  first->Stop();
  ASSERT_TRUE(DrainUntil([&] { return first->isDone(); }));
  EXPECT_FALSE(first->succeeded());
  EXPECT_EQ(first->error(), "Download stopped");
  // Read only after isDone, when the file has stopped growing. The length is measured, not
  // assumed, because more than 40000 bytes may have arrived before the stop took effect.
  const int64_t partial = Files::FileSize(target);
  ASSERT_GT(partial, 0);
  ASSERT_LT(partial, static_cast<int64_t>(body.size()));
  EXPECT_EQ(Files::ReadAll(target).value(), body.substr(0, static_cast<size_t>(partial)));

  auto second = Download("/slow.zip", target);
  EXPECT_TRUE(second->succeeded()) << second->error();
  EXPECT_EQ(second->responseCode(), 206);
  EXPECT_EQ(second->resumedFrom(), partial);
  // The total is the size of the whole file, not of the resumed part: after 40960 bytes the 206
  // answer carries 159040, yet this stays 200000.
  EXPECT_EQ(second->totalBytes(), static_cast<int64_t>(body.size()));
  EXPECT_EQ(Files::ReadAll(target).value_or(""), body);
  // The server may log the stopped request after the resumed one.
  auto ranges = Ranges();
  // The empty string sorts before "bytes=...", which gives the list a fixed order.
  std::sort(ranges.begin(), ranges.end());
  EXPECT_EQ(ranges, (std::vector<std::string>{"", "bytes=" + std::to_string(partial) + "-"}));
}

TEST_F(FileDownloadTest, CompleteFileIsNotFetchedAgain) {
  ASSERT_TRUE(Files::WriteAtomic(dir / "done.zip", body).ok());
  auto d = Download("/game.zip", dir / "done.zip");
  EXPECT_TRUE(d->succeeded()) << d->error();
  // Resuming at 200000 of 200000 bytes asks for a range past the end. The server refuses it with
  // 416, which counts as success here because the local length equals the remote one.
  EXPECT_EQ(d->responseCode(), 416);
  EXPECT_FLOAT_EQ(d->progress(), 1.0f);
  EXPECT_EQ(Files::ReadAll(dir / "done.zip").value_or(""), body);
}

// A server that ignores ranges answers 200 with the whole file: appending it would double
// the start, so the file starts over.
TEST_F(FileDownloadTest, FullAnswerToARangeRestartsTheFile) {
  ASSERT_TRUE(Files::WriteAtomic(dir / "x.zip", body.substr(0, 1000)).ok());
  auto d = Download("/norange.zip", dir / "x.zip");
  EXPECT_TRUE(d->succeeded()) << d->error();
  EXPECT_EQ(d->responseCode(), 200);
  EXPECT_EQ(d->resumedFrom(), 0);
  EXPECT_EQ(Files::ReadAll(dir / "x.zip").value_or(""), body);
  // Shows that a range was asked for, so the 200 was the server's choice.
  EXPECT_EQ(Ranges(), std::vector<std::string>{"bytes=1000-"});
}

TEST_F(FileDownloadTest, ErrorPagesNeverReachTheFile) {
  ASSERT_TRUE(Files::WriteAtomic(dir / "part.zip", "partial").ok());
  auto d = Download("/missing.zip", dir / "part.zip");
  EXPECT_EQ(d->result(), WebRequestResult::ProtocolError);
  EXPECT_EQ(d->responseCode(), 404);
  // The seven bytes already there survive the 404, so a later attempt can still resume from them.
  EXPECT_EQ(Files::ReadAll(dir / "part.zip").value_or(""), "partial");

  auto fresh = Download("/missing.zip", dir / "new.zip");
  EXPECT_EQ(fresh->result(), WebRequestResult::ProtocolError);
  EXPECT_FALSE(Files::Exists(dir / "new.zip"));
}

TEST_F(FileDownloadTest, LocalFileLongerThanTheRemoteIsCleared) {
  // 200005 local bytes against 200000 remote ones draw the same 416 as a complete file; only the
  // local length tells the two cases apart.
  ASSERT_TRUE(Files::WriteAtomic(dir / "long.zip", body + "extra").ok());
  auto d = Download("/game.zip", dir / "long.zip");
  EXPECT_EQ(d->result(), WebRequestResult::DataProcessingError);
  EXPECT_EQ(Files::FileSize(dir / "long.zip"), 0);
  // The next attempt starts clean and succeeds.
  auto again = Download("/game.zip", dir / "long.zip");
  EXPECT_TRUE(again->succeeded()) << again->error();
  EXPECT_EQ(Files::ReadAll(dir / "long.zip").value_or(""), body);
}

TEST_F(FileDownloadTest, WithoutResumeTheFileIsReplaced) {
  ASSERT_TRUE(Files::WriteAtomic(dir / "r.zip", std::string(500, 'z')).ok());
  FileDownload::Options options;
  options.resume = false;
  auto d = FileDownload::Start(server.Url("/game.zip"), dir / "r.zip", options);
  ASSERT_TRUE(DrainUntil([&] { return d->isDone(); }));
  EXPECT_TRUE(d->succeeded());
  EXPECT_EQ(Files::ReadAll(dir / "r.zip").value_or(""), body);
  // No Range header goes out although 500 bytes were on disk.
  EXPECT_EQ(Ranges(), std::vector<std::string>{""});
}

TEST_F(FileDownloadTest, UnwritableTargetIsReported) {
  // The download does not create the missing parent folder; it fails as a local file problem and
  // names the path.
  auto d = Download("/game.zip", dir / "no-such-folder/file.zip");
  EXPECT_EQ(d->result(), WebRequestResult::DataProcessingError);
  EXPECT_NE(d->error().find("no-such-folder"), std::string::npos) << d->error();
}
