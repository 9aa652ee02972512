#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/MainThreadQueue.h"
#include "engine/time/Recording.h"
#include "engine/time/Time.h"

using engine::Recording;
using engine::Time;

namespace {

void NextFrame() { Time::BeginFrame(Time::realtimeSinceStartupAsDouble() + 1.0 / 60, 1.0f / 60); }

class RecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    engine::MainThreadQueue::Clear();
  }
  void TearDown() override {
    Recording::Stop();
    engine::MainThreadQueue::Clear();
    Time::Reset();
  }

  // Parses what was recorded into `text`, failing the test on an error.
  static Recording::Log Parsed(const std::string& text) {
    std::string error;
    auto log = Recording::Parse(text, &error);
    EXPECT_TRUE(log.has_value()) << error;
    return log.value_or(Recording::Log{});
  }
};

// Every kind of reading a run takes comes back in a replay as it was recorded, not as the live
// world has it now, and at the frame it was taken.
TEST_F(RecordingTest, AReplayGivesBackTheRecordedReadings) {
  std::ostringstream out;
  Recording::StartRecording(out, {{"seed", 5}});
  NextFrame();  // frame 1
  const auto wall = Recording::WallNow();
  const uint32_t entropy = Recording::Entropy();
  EXPECT_EQ(Recording::FrameClock(1.25), 1.25);
  EXPECT_FALSE(Recording::HandOver("scene", 7, false));
  NextFrame();
  NextFrame();  // frame 3: the preparation is seen ready, and stays ready
  EXPECT_TRUE(Recording::HandOver("scene", 7, true));
  EXPECT_TRUE(Recording::HandOver("scene", 7, true));
  EXPECT_EQ(Recording::DrainCount(2), 2u);
  Recording::Write("request", {{"line", "{\"cmd\":\"state\"}"}});
  Recording::Stop();

  const std::string text = out.str();
  // One hand-over entry however many frames it stays ready.
  size_t readies = 0;
  for (size_t at = text.find("\"ready\""); at != std::string::npos; at = text.find("\"ready\"", at + 1))
    ++readies;
  EXPECT_EQ(readies, 1u);

  Recording::Log log = Parsed(text);
  EXPECT_EQ(log.header["seed"], 5);
  Time::Reset();
  Recording::StartReplay(std::move(log));
  NextFrame();                                                // frame 1
  std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the live clock has moved on
  EXPECT_EQ(Recording::WallNow(), wall);
  EXPECT_EQ(Recording::Entropy(), entropy);
  EXPECT_EQ(Recording::FrameClock(99.0), 1.25);
  // Taken at frame 3, not before, whatever the worker says now.
  EXPECT_FALSE(Recording::HandOver("scene", 7, true));
  EXPECT_EQ(Recording::DrainCount(5), 0u);
  NextFrame();
  NextFrame();
  EXPECT_TRUE(Recording::HandOver("scene", 7, false));
  EXPECT_FALSE(Recording::HandOver("scene", 8, true));
  EXPECT_EQ(Recording::DrainCount(0), 2u);
  ASSERT_EQ(Recording::Due("request", 3).size(), 1u);
  EXPECT_TRUE(Recording::Due("request", 2).empty());
  EXPECT_EQ(Recording::EndFrame(), 3);
  EXPECT_TRUE(Recording::Mismatches().empty());
  // A reading the recording does not have is not made up: it is live and reported.
  (void)Recording::Entropy();
  ASSERT_EQ(Recording::Mismatches().size(), 1u);
  EXPECT_NE(Recording::Mismatches()[0].find("entropy"), std::string::npos);
}

// A replay runs a worker's result at the frame the recording did: it waits for a slow worker,
// and holds back one that came early.
TEST_F(RecordingTest, TheMainThreadQueueHandsOverAtTheRecordedFrame) {
  std::ostringstream out;
  Recording::StartRecording(out, nlohmann::json::object());
  NextFrame();
  NextFrame();  // frame 2: one result handed over
  engine::MainThreadQueue::Post([] {});
  engine::MainThreadQueue::Drain();
  Recording::Stop();

  Time::Reset();
  Recording::StartReplay(Parsed(out.str()));
  std::atomic<int> ran{0};
  engine::MainThreadQueue::Post([&] { ++ran; });  // early: already there at frame 1
  NextFrame();
  engine::MainThreadQueue::Drain();
  EXPECT_EQ(ran, 0);
  engine::MainThreadQueue::Clear();

  std::thread worker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    engine::MainThreadQueue::Post([&] { ++ran; });
  });
  NextFrame();  // frame 2: the drain waits for the late worker
  engine::MainThreadQueue::Drain();
  EXPECT_EQ(ran, 1);
  worker.join();
}

TEST_F(RecordingTest, AMalformedRecordingIsAnErrorNamingTheLine) {
  const std::string header = "{\"tarnwick-replay\":1}\n";
  const struct {
    std::string text;
    const char* expected;
  } cases[] = {
      {"", "empty"},
      {"not json\n", "line 1: not JSON"},
      {"[1,2]\n", "not a JSON object"},
      {"{\"seed\":1}\n{\"f\":0,\"k\":\"end\"}\n", "not a recording"},
      {"{\"tarnwick-replay\":2}\n{\"f\":0,\"k\":\"end\"}\n", "format 2"},
      {header + "{\"f\":1,\"k\":\"clock\",\"t\":0.5}\n", "no end"},
      {header + "{\"k\":\"clock\",\"t\":0.5}\n{\"f\":1,\"k\":\"end\"}\n", "line 2: an entry needs a frame"},
      {header + "{\"f\":-3,\"k\":\"clock\",\"t\":0.5}\n{\"f\":1,\"k\":\"end\"}\n", "needs a frame"},
      {header + "{\"f\":1,\"k\":\"clock\",\"t\":\"soon\"}\n{\"f\":1,\"k\":\"end\"}\n", "clock reading"},
      {header + "{\"f\":1,\"k\":\"entropy\",\"v\":4294967296}\n{\"f\":1,\"k\":\"end\"}\n", "32-bit"},
      {header + "{\"f\":1,\"k\":\"drain\",\"n\":-1}\n{\"f\":1,\"k\":\"end\"}\n", "drain"},
      {header + "{\"f\":1,\"k\":\"ready\",\"id\":1}\n{\"f\":1,\"k\":\"end\"}\n", "hand-over"},
      {header + "{\"f\":1,\"k\":\"end\"}\n{\"f\":2,\"k\":\"clock\",\"t\":1}\n",
       "line 3: an entry after the end"},
      {header + std::string(100000, '[') + "\n", "nested too deeply"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Recording::Parse(c.text, &error).has_value()) << c.text.substr(0, 80);
    EXPECT_NE(error.find(c.expected), std::string::npos) << "'" << error << "' for " << c.text.substr(0, 80);
  }
}

}  // namespace
