/*
 * Drives the automation interface, which takes requests as lines of JSON and writes one JSON reply
 * per line to a stream. Handle processes a line at once, while Feed queues it for OnAutomation,
 * which is called once a frame. The tests collect the replies from the stream and check that bad
 * input, a full queue, quitting and abandoning each leave the interface in a defined state. Feed
 * may block, so it is also called from a second thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Automation.h"
#include "engine/core/GameObject.h"
#include "support/SceneTest.h"

namespace {

using automation::Automation;
using automation::Json;

class AutomationTest : public SceneTest {
 protected:
  // The replies written so far, one JSON value each.
  std::vector<Json> Replies() {
    std::vector<Json> all;
    std::istringstream in(out.str());
    std::string line;
    while (std::getline(in, line)) all.push_back(Json::parse(line));
    return all;
  }
  // Handles queued requests one per frame, as the game does, for `frames` frames.
  void Run(Automation& a, int frames) {
    for (int i = 0; i < frames; ++i) {
      a.OnAutomation();
      Step();
    }
  }

  // The stream each Automation writes to. Tests clear it between requests so that Replies holds
  // just the latest ones.
  std::ostringstream out;
};

// Wraps inner in depth pairs of brackets: Nested('[', ']', 2, "1") gives [[1]].
std::string Nested(char open, char close, int depth, const std::string& inner) {
  return std::string(static_cast<size_t>(depth), open) + inner + std::string(static_cast<size_t>(depth), close);
}

TEST_F(AutomationTest, HostileLinesGetAnErrorAndTheNextLineIsStillAnswered) {
  Automation a(out);
  // Three lines nest too deeply, in the arguments or in the id, and the fourth is too long because
  // its padding alone fills the line limit.
  const std::vector<std::string> hostile = {
      R"({"id":1,"cmd":"hello","args":{"x":)" + Nested('[', ']', 100000, "") + "}}",
      R"({"id":)" + Nested('[', ']', 50000, "1") + R"(,"cmd":"hello"})",
      R"({"id":1,"cmd":"hello","args":)" + Nested('[', ']', 513, "") + "}",
      R"({"id":1,"cmd":"hello","args":{"pad":")" + std::string(a.limits().maxLineBytes, 'x') + R"("}})",
  };
  for (const std::string& line : hostile) {
    out.str("");
    a.Handle(line);
    a.Handle(R"({"id":2,"cmd":"hello"})");
    const auto replies = Replies();
    ASSERT_EQ(replies.size(), 2u) << line.substr(0, 60);
    EXPECT_FALSE(replies[0]["ok"].get<bool>());
    EXPECT_EQ(replies[0]["error"]["code"], "badRequest");
    // The id is null even where the line has a readable one, since the line is refused as a whole.
    EXPECT_TRUE(replies[0]["id"].is_null());
    EXPECT_TRUE(replies[1]["ok"].get<bool>());
    EXPECT_EQ(replies[1]["id"], 2);
  }
}

TEST_F(AutomationTest, DepthWithinTheLimitIsStillAccepted) {
  Automation a(out);
  // The 400 brackets sit inside the request and args objects, making 402 levels, whereas 513
  // brackets are refused in the test above.
  a.Handle(R"({"id":1,"cmd":"hello","args":{"x":)" + Nested('[', ']', 400, "") + "}}");
  const auto replies = Replies();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_TRUE(replies[0]["ok"].get<bool>());
}

TEST_F(AutomationTest, NothingAfterQuitRunsAndNoMoreLinesAreTaken) {
  Automation a(out);
  engine::GameObject::Create("Target");
  // All three lines are accepted because the quit is only queued here; it takes effect when a
  // frame handles it. The third line must then be dropped without a reply.
  ASSERT_TRUE(a.Feed(R"({"id":1,"cmd":"hello"})"));
  ASSERT_TRUE(a.Feed(R"({"id":2,"cmd":"quit"})"));
  ASSERT_TRUE(a.Feed(R"({"id":3,"cmd":"set","args":{"path":"Target","property":"name","value":"Moved"}})"));
  Run(a, 5);
  EXPECT_TRUE(a.QuitRequested());
  EXPECT_FALSE(a.Busy()) << "the lines queued after the quit are dropped, so the game can stop";
  EXPECT_FALSE(a.Feed(R"({"id":4,"cmd":"hello"})"));
  Run(a, 3);
  const auto replies = Replies();
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[1]["id"], 2);
  EXPECT_NE(engine::GameObject::Find("Target"), nullptr) << "the set after the quit did not run";
}

TEST_F(AutomationTest, FeedWaitsForRoomAndCloseReleasesIt) {
  // The second limit holds the queue to two requests, so the third Feed has to wait.
  Automation a(out, Automation::Limits{1024, 2, 1 << 20});
  ASSERT_TRUE(a.Feed(R"({"id":1,"cmd":"hello"})"));
  ASSERT_TRUE(a.Feed(R"({"id":2,"cmd":"hello"})"));
  // Stays at -1 until Feed returns, then becomes 1 for accepted or 0 for refused. It is atomic
  // because two threads use it.
  std::atomic<int> result{-1};
  std::thread feeder([&] { result = a.Feed(R"({"id":3,"cmd":"hello"})") ? 1 : 0; });
  // Gives the thread time to reach Feed, so that -1 means it is waiting there.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(result, -1) << "the queue is full";
  a.OnAutomation();  // one handled: room for one more
  feeder.join();
  EXPECT_EQ(result, 1);

  // Requests 2 and 3 fill the queue again. No pause is needed before Close, because Feed must
  // return false whether it is already waiting or has yet to start.
  std::thread blocked([&] { result = a.Feed(R"({"id":4,"cmd":"hello"})") ? 1 : 0; });
  a.Close();
  blocked.join();
  EXPECT_EQ(result, 0);
}

TEST_F(AutomationTest, AbandonAnswersTheCommandInProgressAndEveryQueuedRequest) {
  Automation a(out);
  // Stepping 100 frames cannot finish here, as no frame is run, so the command is still in
  // progress when Abandon is called.
  a.Handle(R"({"id":"long","cmd":"step","args":{"frames":100}})");
  ASSERT_TRUE(a.Busy());
  ASSERT_TRUE(a.Feed(R"({"id":7,"cmd":"hello"})"));
  ASSERT_TRUE(a.Feed("not json"));
  a.Abandon("frameLimit", "the run reached its frame limit");
  EXPECT_FALSE(a.Busy());
  const auto replies = Replies();
  ASSERT_EQ(replies.size(), 3u);
  // The running command is answered first, then the queue in order. The line that is not JSON has
  // no id to return and gets null, with the same frameLimit code as the others.
  const std::vector<Json> ids = {"long", 7, nullptr};
  for (size_t i = 0; i < replies.size(); ++i) {
    EXPECT_EQ(replies[i]["id"], ids[i]);
    EXPECT_FALSE(replies[i]["ok"].get<bool>());
    EXPECT_EQ(replies[i]["error"]["code"], "frameLimit");
  }
}

TEST_F(AutomationTest, OutOfRangeValuesAreRefused) {
  Automation a(out);
  engine::GameObject* target = engine::GameObject::Create("Target");
  target->SetLayer(5);
  struct Case {
    std::string request;
    bool ok;
  };
  // Both ends of each range are tried: scales 0 and 100 pass, and layer 31 passes while 32 and -1
  // do not. 4294967301 is 2^32 + 5, which would turn into the valid layer 5 if cut to 32 bits, and
  // 18446744073709551615 is 2^64 - 1, which would turn into -1. The check must therefore come
  // before any narrowing.
  const std::vector<Case> cases = {
      {R"({"cmd":"timeScale","args":{"value":1e300}})", false},
      {R"({"cmd":"timeScale","args":{"value":-0.5}})", false},
      {R"({"cmd":"timeScale","args":{"value":100.5}})", false},
      {R"({"cmd":"timeScale","args":{"value":100}})", true},
      {R"({"cmd":"timeScale","args":{"value":0}})", true},
      {R"({"cmd":"set","args":{"path":"Target","property":"layer","value":32}})", false},
      {R"({"cmd":"set","args":{"path":"Target","property":"layer","value":-1}})", false},
      {R"({"cmd":"set","args":{"path":"Target","property":"layer","value":4294967301}})", false},
      {R"({"cmd":"set","args":{"path":"Target","property":"layer","value":18446744073709551615}})", false},
      {R"({"cmd":"set","args":{"path":"Target","property":"layer","value":31}})", true},
  };
  for (const Case& c : cases) {
    out.str("");
    a.Handle(c.request);
    const auto replies = Replies();
    ASSERT_EQ(replies.size(), 1u) << c.request;
    EXPECT_EQ(replies[0]["ok"].get<bool>(), c.ok) << c.request;
    if (!c.ok) {
      EXPECT_EQ(replies[0]["error"]["code"], "badRequest") << c.request;
    }
  }
  EXPECT_EQ(target->layer(), 31) << "only the accepted layer was set";
  out.str("");
  a.Handle(R"({"cmd":"state"})");
  EXPECT_EQ(Replies()[0]["data"]["timeScale"], 0) << "the refused scales left the last accepted one";
}

}  // namespace
