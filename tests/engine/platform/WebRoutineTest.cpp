/*
 * Tests coroutines that wait for network work inside a running scene. Fetcher posts an event,
 * waits, then downloads a file and waits again, leaving its results in public fields. The test
 * steps frames until the routine sets `finished`, then compares the fields and the saved file with
 * what the server sent.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "TempFolder.h"
#include "TestServer.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/platform/FileDownload.h"
#include "engine/platform/Files.h"
#include "engine/platform/WebRequest.h"
#include "engine/routine/Routine.h"
#include "support/SceneTest.h"

using namespace engine;

namespace {

class Fetcher final : public MonoBehaviour {
 public:
  // The strings are taken by value because the routine outlives the call: its frame keeps them
  // across each wait, after the caller's temporaries are gone.
  Routine Fetch(std::string url, std::string zipUrl, std::string zipPath) {
    auto request = WebRequest::Post(url, R"({"event":"open"})");
    co_await request->Send();
    status = request->responseCode();
    body = request->downloadHandler().text();
    // Starts after the first answer has been read, so the two transfers run one after the other.
    auto download = FileDownload::Start(zipUrl, zipPath);
    co_await download;
    downloaded = download->succeeded();
    finished = true;
  }
  long status = 0;
  std::string body;
  bool downloaded = false;
  bool finished = false;
};

class WebRoutineTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    server.server().Post("/event/", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("got " + req.body, "text/plain");
    });
    server.ServeFile("/a.zip", &zip, true);
    server.Start();
  }
  // Plain filler, since the archive is compared and not opened. It precedes the server, which
  // holds its address, and so outlives it.
  std::string zip = std::string(70000, 'z');
  TestServer server;
  TempFolder dir;
};

}  // namespace

// A routine waits for a request and a download while the frames go on.
TEST_F(WebRoutineTest, RoutinesAwaitRequestsAcrossFrames) {
  auto* fetcher = GameObject::Create("Fetcher")->AddComponent<Fetcher>();
  fetcher->StartCoroutine(fetcher->Fetch(server.Url("/event/"), server.Url("/a.zip"), dir / "a.zip"));
  int frames = 0;
  // A routine that never resumes fails the test after 10 s instead of hanging it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fetcher->finished && std::chrono::steady_clock::now() < deadline) {
    Step();
    ++frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(fetcher->finished);
  // Finishing within a single frame would mean that the routine had blocked instead of waiting.
  EXPECT_GT(frames, 1);
  EXPECT_EQ(fetcher->status, 200);
  EXPECT_EQ(fetcher->body, R"(got {"event":"open"})");
  EXPECT_TRUE(fetcher->downloaded);
  EXPECT_EQ(Files::ReadAll(dir / "a.zip").value_or(""), zip);
}
