/*
 * Tests the store that keeps online intervals on disk until a server has accepted them. Intervals
 * are added, taken out as a batch with a ticket, and then either given back or accepted by that
 * ticket. The tests look at the store itself and, through a second store opened on the same path,
 * at what the file holds.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "analytics/UnsentOnlineTimes.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

using engine::Files;

namespace {

class UnsentOnlineTimesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the real name over the X characters in place, so the pattern is a changeable
    // string and becomes the folder name afterwards.
    std::string pattern = Files::Join(testing::TempDir(), "tw-unsent-XXXXXX");
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    path = folder_ + "/Data/OnlineTimeUnsent";
    engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override {
    // The sink holds a pointer to this fixture, so it is taken out before the fixture goes.
    engine::Log::ResetSink();
    (void)Files::RemoveAll(folder_);
  }

  static std::vector<OnlineInterval> Times(std::initializer_list<int64_t> starts) {
    std::vector<OnlineInterval> out;
    // Each interval is 10 long, so a start is enough to tell one from another.
    for (int64_t s : starts) out.push_back({s, s + 10});
    return out;
  }
  // What a fresh run would find in the file.
  std::vector<OnlineInterval> Reopened() const {
    // A separate store is opened, so taking its batch leaves the state of the one under test
    // alone.
    UnsentOnlineTimes again;
    again.Open(path);
    std::vector<OnlineInterval> out;
    (void)again.TakeBatch(out);
    return out;
  }

  std::string folder_;
  std::string path;
  std::vector<std::string> lines;
};

TEST_F(UnsentOnlineTimesTest, AFailedBatchGoesFirstAndAnAcceptedOneIsGoneFromTheFile) {
  UnsentOnlineTimes unsent;
  unsent.Open(path);
  ASSERT_TRUE(unsent.Add(Times({1, 2})));
  EXPECT_EQ(Reopened(), Times({1, 2})) << "kept on disk before the post";

  std::vector<OnlineInterval> batch;
  const uint64_t first = unsent.TakeBatch(batch);
  EXPECT_EQ(batch, Times({1, 2}));
  ASSERT_TRUE(unsent.Add(Times({3})));
  // A second post while the first is out carries only what the first does not.
  std::vector<OnlineInterval> other;
  const uint64_t second = unsent.TakeBatch(other);
  EXPECT_EQ(other, Times({3}));
  // Two from the first batch and one from the second.
  EXPECT_EQ(unsent.inFlight(), 3u);

  // Settled in mixed order: the ticket, not the position, decides which intervals leave, so 3 goes
  // and 1 and 2 stay.
  unsent.GiveBack(first);
  unsent.Accept(second);
  EXPECT_EQ(Reopened(), Times({1, 2}));
  ASSERT_TRUE(unsent.Add(Times({4})));
  const uint64_t third = unsent.TakeBatch(batch);
  // The returned intervals come before the newer 4, so the order of time is kept.
  EXPECT_EQ(batch, Times({1, 2, 4}));
  unsent.Accept(third);
  EXPECT_EQ(unsent.size(), 0u);
  EXPECT_TRUE(Reopened().empty());
  // Ticket 0 means that no batch was taken.
  EXPECT_EQ(unsent.TakeBatch(batch), 0u) << "nothing to post";
}

TEST_F(UnsentOnlineTimesTest, TheOldestGoPastTheCapacity) {
  UnsentOnlineTimes unsent;
  unsent.Open(path, 3);
  ASSERT_TRUE(unsent.Add(Times({1, 2})));
  ASSERT_TRUE(unsent.Add(Times({3, 4, 5})));
  // Five intervals against room for three: 1 and 2 go, and one line reports both.
  EXPECT_EQ(Reopened(), Times({3, 4, 5}));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("2 unsent online intervals dropped"), std::string::npos) << lines[0];
}

TEST_F(UnsentOnlineTimesTest, AnUnreadableFileStartsEmptyAndIsReplaced) {
  ASSERT_TRUE(Files::CreateDirectories(folder_ + "/Data").ok());
  // From an empty file to valid JSON of the wrong shape; the last has a list whose entries are
  // each unusable, and none of them is taken in.
  const std::vector<std::string> damaged = {
      "", "not json", "[1,2]", R"({"times":{}})", R"({"times":[{"start":"x","end":2},{"start":1}, 5]})"};
  for (const auto& text : damaged) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(Files::WriteAtomic(path, text).ok());
    UnsentOnlineTimes unsent;
    unsent.Open(path);
    EXPECT_EQ(unsent.size(), 0u);
    ASSERT_TRUE(unsent.Add(Times({7})));
    EXPECT_EQ(Reopened(), Times({7}));
  }
}

}  // namespace
