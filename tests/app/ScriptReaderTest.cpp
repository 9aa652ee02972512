#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Automation.h"
#include "app/ScriptReader.h"
#include "support/SceneTest.h"

namespace {

using automation::Automation;
using automation::Json;
using automation::ScriptReader;

class ScriptReaderTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    signal(SIGPIPE, SIG_IGN);  // a writer into a pipe whose reader went gets EPIPE instead
    ASSERT_EQ(pipe(fds_), 0);
  }
  void TearDown() override {
    for (int fd : fds_) {
      if (fd >= 0) close(fd);
    }
    SceneTest::TearDown();
  }
  void Write(const std::string& text) {
    ASSERT_EQ(write(fds_[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  void CloseInput() {
    close(fds_[1]);
    fds_[1] = -1;
  }
  // The read end, handed to a reader (which closes it).
  int TakeInput() {
    const int fd = fds_[0];
    fds_[0] = -1;
    return fd;
  }
  // Handles what arrives until the input has ended and nothing is left.
  void Drain(Automation& a) {
    for (int i = 0; i < 10000 && !(a.InputEnded() && !a.Busy()); ++i) {
      a.WaitForWork(std::chrono::milliseconds(10));
      a.OnAutomation();
    }
  }
  std::vector<Json> Replies() {
    std::vector<Json> all;
    std::istringstream in(out.str());
    std::string line;
    while (std::getline(in, line)) all.push_back(Json::parse(line));
    return all;
  }

  std::ostringstream out;
  int fds_[2] = {-1, -1};
};

TEST_F(ScriptReaderTest, SplitsLinesAcrossReadsAndCutsOverLongOnes) {
  Automation a(out, Automation::Limits{40, 256, 1 << 20});
  ScriptReader reader(TakeInput(), a);
  Write(R"({"id":1,"cmd")");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the rest comes in a later read
  Write(":\"hello\"}\r\n");
  Write(R"({"id":2,"cmd":"hello","args":{"pad":")" + std::string(200000, 'x') + "\"}}\n");
  Write("\n");
  Write(R"({"id":3,"cmd":"quit"})");  // the last line needs no newline
  CloseInput();
  Drain(a);
  const auto replies = Replies();
  ASSERT_EQ(replies.size(), 3u) << out.str();
  EXPECT_EQ(replies[0]["id"], 1);
  EXPECT_TRUE(replies[0]["ok"].get<bool>());
  EXPECT_FALSE(replies[1]["ok"].get<bool>()) << "the over-long line is refused, not parsed";
  EXPECT_NE(replies[1]["error"]["message"].get<std::string>().find("longer than 40 bytes"), std::string::npos);
  EXPECT_EQ(replies[2]["id"], 3) << "the line after the over-long one is whole";
}

TEST_F(ScriptReaderTest, StopReturnsWhileTheInputStaysOpenAndSilent) {
  Automation a(out);
  {
    ScriptReader reader(TakeInput(), a);
    Write(R"({"id":1,"cmd":"hello"})" "\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }  // joined here although the writer never closes its end
  EXPECT_FALSE(a.Feed("{}")) << "a stopped reader leaves the protocol taking no lines";
}

// The protocol object goes right after its reader, while the client keeps sending: the reader
// must be stopped and gone before, wherever it waits (in the read or for room in the queue).
TEST_F(ScriptReaderTest, NothingTouchesTheProtocolAfterStopWhileInputKeepsComing) {
  for (int run = 0; run < 20; ++run) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::thread client([writeEnd = fds[1]] {
      const std::string line = R"({"id":1,"cmd":"hello"})" "\n";
      while (write(writeEnd, line.data(), line.size()) > 0) {
      }
    });
    {
      auto a = std::make_unique<Automation>(out, Automation::Limits{1024, 4, 1 << 20});
      auto reader = std::make_unique<ScriptReader>(fds[0], *a);
      for (int i = 0; i < run % 5; ++i) {
        a->WaitForWork(std::chrono::milliseconds(10));
        a->OnAutomation();
      }
      reader.reset();
      a.reset();
    }
    client.join();  // its writes fail once the reader has closed the read end
    close(fds[1]);
  }
  EXPECT_GT(Replies().size(), 0u);
}

TEST_F(ScriptReaderTest, OpenSaysWhyAScriptCannotBeRead) {
  EXPECT_EQ(*ScriptReader::Open("-"), STDIN_FILENO);
  const auto missing = ScriptReader::Open("/nonexistent/requests.jsonl");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("No such file"), std::string::npos) << missing.error();
  const auto folder = ScriptReader::Open(std::filesystem::temp_directory_path().string());
  ASSERT_FALSE(folder.ok());
  EXPECT_EQ(folder.error(), "it is a folder");
}

}  // namespace
