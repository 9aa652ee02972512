/*
 * Checks which analytics calls of the log manager reach the tracking layer, and with what pairs.
 * SetUp adds a recording implementation to the SDK's event manager before the log manager is made,
 * so that the events of the start are caught too, and waits for the launch post. Tests then call
 * the manager and compare the last recorded event. Level times come from ClickPlayTime in the game
 * manager and the test clock, which the tests move by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsFixture.h"
#include "analytics/EndpointServer.h"
#include "battle/GameManager.h"
#include "profile/LocalDateTime.h"
#include "sdk/SDK.h"
#include "sdk/ZTrackingImpl.h"
#include "sdk/ZTrackingMgrEx.h"

namespace {

struct Tracked {
  std::string id;
  Zelk::ZTrackPairs pairs;
  friend bool operator==(const Tracked&, const Tracked&) = default;
};

// A tracking implementation that keeps what the tracking manager hands it.
class RecordingTracker final : public Zelk::ZTrackingImpl {
 public:
  // The list belongs to the caller and has to outlive the tracker, which the event manager owns;
  // here it is a member of the fixture.
  explicit RecordingTracker(std::vector<Tracked>* out) : out_(out) {}
  void TrackEvent(const std::string& id) override { out_->push_back({id, {}}); }
  void TrackEvent(const std::string& id, const Zelk::ZTrackPairs& list) override { out_->push_back({id, list}); }
  Zelk::ZAttributionImpl* GetAttribution() override { return nullptr; }

 private:
  std::vector<Tracked>* out_;
};

class TrackingEventsTest : public AnalyticsTest {
 protected:
  void SetUp() override {
    AnalyticsTest::SetUp();
    UseEndpoint(server.Setting());
    sdk = engine::GameObject::Create("SDK")->AddComponent<Zelk::SDK>();
    // Fatal, because the next line calls through the pointer.
    ASSERT_NE(sdk->EventMgr(), nullptr);
    sdk->EventMgr()->AddImpl(std::make_unique<RecordingTracker>(&tracked));
    manager = MakeManager();
    Step(1);
    ASSERT_TRUE(WaitFor([this] { return manager->postsInFlight() == 0; }));
  }

  // The events the game sent, without those the framework sends on its own.
  [[nodiscard]] std::vector<Tracked> GameEvents() const {
    std::vector<Tracked> out;
    for (const auto& t : tracked) {
      // Keeps "open", "item_change" and whatever begins with "stage_". Tests can then compare with
      // back() or the whole list without regard to the framework's own events.
      if (t.id == "open" || t.id.rfind("stage_", 0) == 0 || t.id == "item_change") out.push_back(t);
    }
    return out;
  }

  EndpointServer server;
  std::vector<Tracked> tracked;
  Zelk::SDK* sdk = nullptr;
  LogServerManager* manager = nullptr;
};

TEST_F(TrackingEventsTest, OpenFollowsTheLaunchPost) {
  EXPECT_EQ(server.posts("/event/").size(), 1u);
  EXPECT_EQ(GameEvents(), (std::vector<Tracked>{{"open", {}}}));
}

TEST_F(TrackingEventsTest, StageStartCarriesTheLevelAndSetsThePlayTime) {
  GameManager::Instance()->nowLevel = 7;
  manager->LogStartBattle();
  EXPECT_EQ(GameEvents().back(), (Tracked{"stage_start", {{"id", "7"}}}));
  // The play time is the player's clock time, as the battle controller keeps it.
  auto started = LocalDateTime::Parse(GameManager::Instance()->ClickPlayTime);
  ASSERT_TRUE(started.has_value()) << GameManager::Instance()->ClickPlayTime;
  const time_t t = static_cast<time_t>(Now());
  std::tm local{};
  localtime_r(&t, &local);
  // Only hour and minute are compared, both in local time, so the test does not depend on how
  // finely the seconds are written.
  EXPECT_EQ(started->Hour(), local.tm_hour);
  EXPECT_EQ(started->Minute(), local.tm_min);
}

TEST_F(TrackingEventsTest, StageEndReportsWholeSecondsAndTheResult) {
  struct Case {
    int level;
    double seconds;
    std::string result;
    std::string time;
  };
  const std::vector<Case> cases = {
      {5, 95.7, "3", "95"},    // won after 95.7 s
      {12, 30.2, "0", "30"},   // left from the failure screen
      {1, 0.4, "3", "0"},
      {2, 3600.99, "3", "3600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    GameManager::Instance()->nowLevel = c.level;
    manager->LogStartBattle();
    // Moves the clock without running frames. It carries on from case to case, so after 95.7 s and
    // 30.2 s a level can start inside a second; the time reported is the difference cut down to
    // whole seconds, 95.7 to 95 and 0.4 to 0, without rounding.
    clockBase += c.seconds;
    manager->LogMissionPassEvent(std::to_string(c.level), c.result);
    EXPECT_EQ(GameEvents().back(),
              (Tracked{"stage_end", {{"id", std::to_string(c.level)}, {"time", c.time}, {"result", c.result}}}));
    EXPECT_EQ(manager->levelTime, 0);
  }
}

TEST_F(TrackingEventsTest, StageEndMeasuresAPlayTimeWrittenElsewhereToTheSecond) {
  // Cutting to a whole second puts the start at least 100 s and less than 101 s back, which gives
  // "100" however the clock stands.
  const time_t t = static_cast<time_t>(Now() - 100);
  std::tm local{};
  localtime_r(&t, &local);
  GameManager::Instance()->ClickPlayTime =
      LocalDateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                               local.tm_sec)
          ->ToIso8601();
  manager->LogMissionPassEvent("4", "3");
  EXPECT_EQ(GameEvents().back(), (Tracked{"stage_end", {{"id", "4"}, {"time", "100"}, {"result", "3"}}}));

  // No play time at all (a level end without a start): the time is 0, not a wild number.
  GameManager::Instance()->ClickPlayTime.clear();
  manager->LogMissionPassEvent("4", "0");
  EXPECT_EQ(GameEvents().back(), (Tracked{"stage_end", {{"id", "4"}, {"time", "0"}, {"result", "0"}}}));
  EXPECT_EQ(Count("a level ended with no play time"), 1u);
}

TEST_F(TrackingEventsTest, ItemChangeIsLoggedAndSentMoneyAndRewardAdsAreNot) {
  manager->LogItemChange("Trophy3", "奖杯获得");
  EXPECT_EQ(Count("奖杯获得Trophy3"), 1u);
  EXPECT_EQ(GameEvents().back(),
            (Tracked{"item_change", {{"id", "money"}, {"name", "Trophy3"}, {"type", "奖杯获得"}}}));

  const size_t before = tracked.size();
  manager->LogMoneyChange(500, "shop");
  manager->LogRewardAd("RV");
  Step(5);
  EXPECT_EQ(tracked.size(), before);
  // The one post is the launch; neither money, reward ad nor item change adds a post to the
  // server.
  EXPECT_EQ(server.posts().size(), 1u);
}

TEST_F(TrackingEventsTest, AdjustEventHandsNamedEventsToTheTrackingLayer) {
  manager->AdjustEvent("deeplink", {{"link", "tarnwick://open?x=1&y=2"}});
  manager->AdjustEvent("open");
  // Keeps the index size() - 2 below from wrapping round when fewer than two events were recorded.
  ASSERT_GE(tracked.size(), 2u);
  EXPECT_EQ(tracked[tracked.size() - 2], (Tracked{"deeplink", {{"link", "tarnwick://open?x=1&y=2"}}}));
  EXPECT_EQ(tracked.back().id, "open");
}

}  // namespace
