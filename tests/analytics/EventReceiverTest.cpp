/*
 * Drives an EventReceiver over real posts from the game's log manager. One test maps paths to
 * kinds. The other starts the receiver, points the game at its address, lets the launch post
 * succeed and has the next one refused, then checks three views of the same traffic: the
 * receiver's stored posts, the lines built in its listener, and the manager's unsent list.
 */
#include <gtest/gtest.h>

#include "EventReceiver.h"
#include "analytics/AnalyticsFixture.h"

namespace {

TEST(EventReceiverKindTest, PathsAreTold) {
  // The match takes in the whole path: "/events/" is Other although it begins like "/event/", and
  // a leading "/api" does not change the kind.
  const std::vector<std::pair<std::string, EventReceiver::Kind>> cases = {
      {"/event/", EventReceiver::Kind::Launch},
      {"/api/event/", EventReceiver::Kind::Launch},
      {"/event/online_time/", EventReceiver::Kind::OnlineTimes},
      {"/api/event/online_time/", EventReceiver::Kind::OnlineTimes},
      {"/", EventReceiver::Kind::Other},
      {"/events/", EventReceiver::Kind::Other},
  };
  for (const auto& [path, kind] : cases) EXPECT_EQ(EventReceiver::KindOfPath(path), kind) << path;
}

class EventReceiverTest : public AnalyticsTest {};

// The receiver sees what the game posts; with a failure asked for, the game keeps its list.
TEST_F(EventReceiverTest, ShowsTheGamesPostsAndCanRefuseThem) {
  EventReceiver receiver;
  ASSERT_TRUE(receiver.Start());
  std::vector<std::string> printed;
  // Guards printed, which the listener fills while posts are being served and the test body reads
  // at the end.
  std::mutex printedMutex;
  receiver.SetListener([&](const EventReceiver::Post& post) {
    std::lock_guard lock(printedMutex);
    printed.push_back(EventReceiver::Describe(post));
  });
  UseEndpoint(receiver.address());
  LogServerManager* manager = MakeManager();
  Step(1);
  ASSERT_TRUE(WaitFor([&] { return manager->postsInFlight() == 0; }));

  receiver.SetFailFirst(2);  // the launch was the first post: the next one is refused
  manager->OnlineTimeLogStart();
  // One second over the 600 s after which the list is posted.
  Advance(601);
  ASSERT_TRUE(WaitFor([&] { return manager->postsInFlight() == 0; }));
  EXPECT_EQ(manager->unsent().waiting(), 1u);

  const auto posts = receiver.posts();
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[0].kind, EventReceiver::Kind::Launch);
  EXPECT_EQ(posts[0].status, 200);
  EXPECT_EQ(posts[1].kind, EventReceiver::Kind::OnlineTimes);
  EXPECT_EQ(posts[1].status, 500);
  std::lock_guard lock(printedMutex);
  ASSERT_EQ(printed.size(), 2u);
  // rfind with position 0 finds a match only at the start, so this is a prefix test; the rest of
  // the body is left open.
  EXPECT_EQ(printed[0].rfind("event /event/ -> 200 {\"event\":{\"name\":\"启动游戏\"", 0), 0u) << printed[0];
  EXPECT_EQ(printed[1].rfind("online_time /event/online_time/ -> 500 {\"onlinedata\":{\"times\":[", 0), 0u)
      << printed[1];
}

}  // namespace
