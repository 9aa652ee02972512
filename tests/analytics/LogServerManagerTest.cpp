/*
 * Runs LogServerManager against a local endpoint server and checks what it posts, when, and what
 * it keeps after a failure. The usual path is Launch, which makes the manager and waits for the
 * launch post, then Play, which moves the clock and waits for the answers, then a look at the
 * server's posts, the manager's lists and the log. Restart ends one run and keeps the server, so a
 * test can follow intervals through the profile and the unsent file into the next run. Endpoint,
 * stored profile and queued status have to be in place before the step that uses them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/AnalyticsFixture.h"
#include "analytics/EndpointServer.h"

using nlohmann::ordered_json;

namespace {

// ordered_json keeps members in the order they were written, so the returned list can be compared
// for order as well as for content.
std::vector<std::string> Keys(const ordered_json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

std::vector<OnlineInterval> TimesOf(const EndpointServer::Post& post) {
  std::vector<OnlineInterval> out;
  // The parsed body is held in a local because the loop below walks references into it; looping
  // over a member of the temporary would leave them dangling.
  const ordered_json body = post.Json();
  for (const auto& t : body["onlinedata"]["times"]) {
    out.push_back({t["start"].get<int64_t>(), t["end"].get<int64_t>()});
  }
  return out;
}

constexpr const char* kEventPath = "/event/";
constexpr const char* kOnlinePath = "/event/online_time/";

class LogServerManagerTest : public AnalyticsTest {
 protected:
  void SetUp() override {
    AnalyticsTest::SetUp();
    UseEndpoint(server.Setting());
  }
  void TearDown() override {
    // Released before the wait: a test that stopped early may have left the server holding its
    // answer, and the post in flight could then end only by its time-out.
    server.Release();
    if (manager) WaitFor([this] { return !manager || manager->postsInFlight() == 0; });
    AnalyticsTest::TearDown();
  }

  // Creates the manager and runs its start (the launch post) to the answer.
  LogServerManager* Launch() {
    // Each launch replaces the pointer, so a test that launches twice has to end the earlier
    // manager first, by Restart or by destroying its object.
    manager = MakeManager();
    Step(1);
    EXPECT_TRUE(WaitFor([this] { return manager->postsInFlight() == 0; }));
    return manager;
  }
  void Restart(double offlineSeconds) {
    if (manager) WaitFor([this] { return manager->postsInFlight() == 0; });
    // Cleared before the fixture restarts, so that neither TearDown nor a wait reaches the manager
    // of the run that has ended; Launch sets it again.
    manager = nullptr;
    AnalyticsTest::Restart(offlineSeconds);
  }
  // Runs the periodic updates for `seconds` and waits for the answers of what they posted.
  void Play(double seconds) {
    // The clock is moved first and the wait comes after, so an answer may arrive later than the
    // frame that posted. Tests that hold the server call Advance themselves, since this wait would
    // fail for them.
    Advance(seconds);
    EXPECT_TRUE(WaitFor([this] { return manager->postsInFlight() == 0; }));
  }

  EndpointServer server;
  LogServerManager* manager = nullptr;
};

TEST_F(LogServerManagerTest, LaunchPostsOneEventWithItsMembersInOrder) {
  Launch();
  const auto posts = server.posts(kEventPath);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].contentType, "application/json");
  const ordered_json body = posts[0].Json();
  ASSERT_FALSE(body.is_discarded()) << posts[0].body;
  ASSERT_EQ(Keys(body), std::vector<std::string>{"event"});
  const ordered_json& e = body["event"];
  EXPECT_EQ(Keys(e), (std::vector<std::string>{"name", "uid", "uid_field", "app_name", "phone_platform", "value",
                                               "income", "version", "created"}));
  EXPECT_EQ(e["name"], "启动游戏");
  EXPECT_EQ(e["uid"], engine::SystemInfo::deviceUniqueIdentifier());
  EXPECT_EQ(e["uid"].get<std::string>().size(), 32u);
  EXPECT_EQ(e["uid_field"], "adid");
  EXPECT_EQ(e["app_name"], "Tarnwick");
  EXPECT_EQ(e["phone_platform"], "android");
  EXPECT_TRUE(e["value"].is_number_integer());
  EXPECT_EQ(e["value"], 0);
  EXPECT_EQ(e["income"], 0);
  EXPECT_EQ(e["version"], engine::Application::version());
  EXPECT_TRUE(e["created"].is_number_integer());
  // The stamp is in whole seconds and is the time of the start, kBase, not the time of the answer.
  EXPECT_EQ(e["created"].get<int64_t>(), static_cast<int64_t>(kBase));
  EXPECT_EQ(Count("Status Code: 200"), 1u);
  // No online interval is opened at start, so there is no list to post.
  EXPECT_TRUE(server.posts(kOnlinePath).empty());
  EXPECT_TRUE(manager->onlineData().time_log_list.empty());
}

TEST_F(LogServerManagerTest, PostedValuesStayValuesAndAreClearedAfterThePost) {
  Launch();
  // The uid holds a quote, a closing brace and a line break, which would end the string or add a
  // member if pasted into the body as they are. The checks below expect nine members and the uid
  // read back unchanged.
  manager->PhoneUid = "id\",\"uid\":\"other\"}\r\nX-Injected: 1";
  manager->EventValue = 7;
  manager->EventIncome = 9;
  manager->SentMessage("bad \xff text \"quoted\" \\ end");
  // Value and income are back at 0 as soon as SentMessage returns, before the answer is in, while
  // the post still carries 7 and 9. They belong to one message and do not leak into the next.
  EXPECT_EQ(manager->EventValue, 0);
  EXPECT_EQ(manager->EventIncome, 0);
  ASSERT_TRUE(WaitFor([this] { return manager->postsInFlight() == 0; }));

  const auto posts = server.posts(kEventPath);
  ASSERT_EQ(posts.size(), 2u);
  const ordered_json body = posts[1].Json();
  ASSERT_FALSE(body.is_discarded()) << posts[1].body;
  const ordered_json& e = body["event"];
  EXPECT_EQ(e.size(), 9u);
  EXPECT_EQ(e["uid"], manager->PhoneUid);
  // Text that is not UTF-8 is mended rather than failing the post.
  EXPECT_EQ(e["name"], "bad \xEF\xBF\xBD text \"quoted\" \\ end");
  EXPECT_EQ(e["value"], 7);
  EXPECT_EQ(e["income"], 9);
  EXPECT_EQ(posts[1].contentType, "application/json");
}

TEST_F(LogServerManagerTest, AFailedLaunchIsNotSentAgain) {
  // Queued before Launch so that the launch post is the one that gets the 500.
  server.QueueStatus(500);
  Launch();
  Step(120);
  ASSERT_TRUE(WaitFor([this] { return manager->postsInFlight() == 0; }));
  ASSERT_EQ(server.posts(kEventPath).size(), 1u);
  EXPECT_EQ(server.posts(kEventPath)[0].status, 500);
  EXPECT_EQ(Count("Status Code: 500"), 1u);
  // Only interval lists go to the unsent store; a refused launch event leaves nothing there, which
  // is why no later step repeats it.
  EXPECT_EQ(manager->unsent().size(), 0u);
}

TEST(LogServerManagerEndpointTest, SettingBecomesTheEventAddress) {
  // An http or https address gets "event/" added, with a slash put in where it is missing, and one
  // that already ends in "/event/" is left alone. Another scheme, no scheme, no host, a query, a
  // fragment, a space or a line break gives the empty string, which means no endpoint.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"http://127.0.0.1:8765/", "http://127.0.0.1:8765/event/"},
      {"http://127.0.0.1:8765", "http://127.0.0.1:8765/event/"},
      {"https://logs.example/api", "https://logs.example/api/event/"},
      {"https://logs.example/api/event/", "https://logs.example/api/event/"},
      {"ftp://logs.example/", ""},
      {"file:///etc/passwd", ""},
      {"logs.example/event/", ""},
      {"http://", ""},
      {"http:///event/", ""},
      {"http://logs.example/?x=1", ""},
      {"http://logs.example/#top", ""},
      {"http://logs.example/a b", ""},
      {"http://logs.example/\n", ""},
  };
  for (const auto& [setting, address] : cases) {
    EXPECT_EQ(LogServerManager::EndpointFromSetting(setting), address) << setting;
  }
}

TEST_F(LogServerManagerTest, AnEmptyEndpointSendsNothingAndSaysSoOnce) {
  // Replaces the address from SetUp, and has to come before Launch makes the manager.
  UseEndpoint("");
  Launch();
  EXPECT_TRUE(manager->url.empty());
  manager->OnlineTimeLogStart();
  Play(1300);  // two sends of the online list are due in this time
  manager->SentMessage("later");
  Step(10);
  EXPECT_EQ(server.arrived(), 0);
  EXPECT_EQ(Count("no analytics_url"), 1u);
  // With no endpoint a list is not put aside either, so the store cannot grow over a long run and
  // no file is written.
  EXPECT_EQ(manager->unsent().size(), 0u);
  EXPECT_FALSE(engine::Files::Exists(unsentFile()));
  // The online-time log itself still runs: the list was sent off (to nowhere) and started again.
  ASSERT_EQ(manager->onlineData().time_log_list.size(), 1u);
}

TEST_F(LogServerManagerTest, AnUnusableEndpointIsReportedOnceAndSendsNothing) {
  // The address is well formed but has the wrong scheme. It gets its own message, not the one for
  // a missing setting, and is reported once although two messages are sent.
  UseEndpoint("ftp://127.0.0.1/event/");
  Launch();
  manager->SentMessage("later");
  Step(10);
  EXPECT_EQ(server.arrived(), 0);
  EXPECT_EQ(Count("is not an http or https address"), 1u);
  EXPECT_EQ(Count("no analytics_url"), 0u);
}

// A run that never goes to the background moves the end of the interval the profile points at
// every 60 s and posts the list once 600 s have passed since the last post.
TEST_F(LogServerManagerTest, PeriodicUpdatesMoveTheProfilesIntervalAndPostAfterTenMinutes) {
  const auto base = static_cast<int64_t>(kBase);
  OnlineTimeLogdata stored;
  // Set 500 s back so that the 600 s limit falls between the first two updates: 560 s at the
  // first, 620 s at the second.
  stored.OnlineTimeLogSendTime = base - 500;
  stored.online_time_log_index = 0;
  stored.time_log_list = {{{"start", base - 100}, {"end", base - 50}}};
  SaveData::Instance().OnlineTimeLog = stored;
  Launch();

  // The extra second makes sure the update due at 60 s has run; the next call ends at about 121 s,
  // just past the one due at 120 s.
  Play(61);  // first update at 60 s: 560 s since the last post
  ASSERT_EQ(manager->onlineData().time_log_list.size(), 1u);
  EXPECT_EQ(manager->onlineData().time_log_list[0].at("end"), base + 60);
  EXPECT_TRUE(server.posts(kOnlinePath).empty());

  Play(60);  // second update at 120 s: 620 s
  const auto posts = server.posts(kOnlinePath);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].contentType, "application/json");
  const ordered_json body = posts[0].Json();
  ASSERT_EQ(Keys(body), std::vector<std::string>{"onlinedata"});
  EXPECT_EQ(Keys(body["onlinedata"]), (std::vector<std::string>{"times", "app_name", "phone_platform", "uid",
                                                                "uid_field", "version", "created"}));
  // The start stays as stored, and the end has moved from base - 50 to the time of the post.
  EXPECT_EQ(TimesOf(posts[0]), (std::vector<OnlineInterval>{{base - 100, base + 120}}));
  EXPECT_EQ(body["onlinedata"]["created"], base + 120);
  EXPECT_EQ(body["onlinedata"]["uid"], manager->PhoneUid);
  EXPECT_EQ(Count(fmt::format("SendUrlPostOnlineTimeLog : {}", base + 120)), 1u);
  bool postLogged = false;
  for (const auto& l : errorLines) postLogged |= l.rfind("[PostOnlineTimeLog] : {\"onlinedata\"", 0) == 0;
  EXPECT_TRUE(postLogged);

  // After the post: a new interval at now, and the profile on disk says the same.
  const OnlineTimeLogdata& now = manager->onlineData();
  EXPECT_EQ(now.OnlineTimeLogSendTime, base + 120);
  EXPECT_EQ(now.online_time_log_index, 0);
  ASSERT_EQ(now.time_log_list.size(), 1u);
  EXPECT_EQ(now.time_log_list[0].at("start"), base + 120);
  EXPECT_EQ(manager->unsent().size(), 0u);
  // A copy, because now refers to the manager's own data; the comparison needs the values as they
  // were before the profile is dropped and read again.
  const OnlineTimeLogdata inMemory = now;
  ResetProfile();
  EXPECT_EQ(SaveData::Instance().OnlineTimeLog, inMemory);
}

TEST_F(LogServerManagerTest, IntervalsOfTheLastRunAreSentByTheNextOne) {
  const auto base = static_cast<int64_t>(kBase);
  Launch();
  // Back from the background: pause, pause, focus opens the first interval.
  manager->OnApplicationPause(true);
  manager->OnApplicationPause(false);
  manager->OnApplicationFocus(true);
  ASSERT_EQ(manager->onlineData().time_log_list.size(), 1u);
  Play(61);
  EXPECT_EQ(manager->onlineData().time_log_list[0].at("end"), base + 60);

  // The stored send time is still base, so after 1000 s away the limit of 600 s is long past and
  // the first update of the new run, 60 s in, posts at once.
  Restart(1000);
  Launch();
  // The server lives through the restart, so the launches of both runs are counted.
  EXPECT_EQ(server.posts(kEventPath).size(), 2u);
  // Read back from the profile; nothing is opened at start.
  ASSERT_EQ(manager->onlineData().time_log_list.size(), 1u);
  EXPECT_EQ(manager->onlineData().OnlineTimeLogSendTime, base);
  Play(61);
  const auto posts = server.posts(kOnlinePath);
  ASSERT_EQ(posts.size(), 1u);
  const auto times = TimesOf(posts[0]);
  ASSERT_EQ(times.size(), 1u);
  EXPECT_EQ(times[0].start, base);
  // The profile's interval is carried on to now, as the periodic update does.
  EXPECT_EQ(times[0].end, posts[0].Json()["onlinedata"]["created"].get<int64_t>());
}

TEST_F(LogServerManagerTest, ARefusedListIsKeptAcrossARestartAndAcceptedOnce) {
  const auto base = static_cast<int64_t>(kBase);
  Launch();
  manager->OnlineTimeLogStart();
  // Queued after the launch has been answered, so the 500 goes to the first list posted.
  server.QueueStatus(500);
  // The update at 600 s posts the interval that began at base. After the 500 it waits in the
  // unsent store, and the manager has already opened a new interval.
  Play(601);
  auto posts = server.posts(kOnlinePath);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].status, 500);
  const std::vector<OnlineInterval> first = TimesOf(posts[0]);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].start, base);
  EXPECT_EQ(manager->unsent().waiting(), 1u);
  EXPECT_EQ(Count("intervals kept for the next post"), 1u);
  auto kept = engine::Files::ReadAll(unsentFile());
  ASSERT_TRUE(kept.ok());
  // The file is searched for the start time as text, which shows that the refused interval is on
  // disk before the restart.
  EXPECT_NE(kept->find(std::to_string(base)), std::string::npos) << *kept;

  Restart(30);
  Launch();
  // The new run finds the interval in the unsent file, not in the profile; the profile holds the
  // interval opened after it.
  EXPECT_EQ(manager->unsent().waiting(), 1u);
  Play(601);
  posts = server.posts(kOnlinePath);
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[1].status, 200);
  const std::vector<OnlineInterval> second = TimesOf(posts[1]);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[0], first[0]) << "the kept interval goes first";
  // The second interval begins exactly where the refused one ended, so no time is lost or counted
  // twice.
  EXPECT_EQ(second[1].start, first[0].end) << "the interval opened by the refused post";
  EXPECT_EQ(manager->unsent().size(), 0u);

  // Accepted intervals are never sent again.
  Play(601);
  posts = server.posts(kOnlinePath);
  ASSERT_EQ(posts.size(), 3u);
  const std::vector<OnlineInterval> third = TimesOf(posts[2]);
  ASSERT_EQ(third.size(), 1u);
  EXPECT_EQ(third[0].start, second[1].end);
}

TEST_F(LogServerManagerTest, AServerThatNeverAnswersHoldsNoFrame) {
  Launch();
  // Set well above the length of the test, so that the time-out cannot end the post in place of
  // the server's answer.
  manager->requestTimeout = 60;
  manager->OnlineTimeLogStart();
  // Held only after the launch was answered, because Launch waits for that answer.
  server.Hold();
  Advance(601);
  // The launch and the held list make two. A request counts as arrived when it comes in but is
  // listed in posts only once it is answered, hence the empty list below.
  ASSERT_TRUE(WaitFor([this] { return server.arrived() == 2; }));
  // Frames go on while the post waits for its answer: a frame that waited would have ended
  // only with the answer or the time-out.
  Step(300);
  EXPECT_EQ(manager->postsInFlight(), 1);
  EXPECT_TRUE(server.posts(kOnlinePath).empty());
  // While it is out the interval counts as in flight, not as waiting, so another post would not
  // carry it too.
  EXPECT_EQ(manager->unsent().inFlight(), 1u);
  server.Release();
  ASSERT_TRUE(WaitFor([this] { return manager->postsInFlight() == 0; }));
  EXPECT_EQ(manager->unsent().size(), 0u);
}

TEST_F(LogServerManagerTest, APostThatTimesOutKeepsItsList) {
  Launch();
  manager->requestTimeout = 1;
  manager->OnlineTimeLogStart();
  server.Hold();
  Advance(601);
  // The wait is much longer than the time-out of 1, so a slow machine does not fail the test. A
  // time-out ends like a refusal: the interval goes back to waiting.
  ASSERT_TRUE(WaitFor([this] { return manager->postsInFlight() == 0; }, 30));
  EXPECT_EQ(manager->unsent().waiting(), 1u);
  EXPECT_EQ(Count("intervals kept for the next post"), 1u);
  server.Release();
}

TEST_F(LogServerManagerTest, AnInconsistentIndexIsReportedAndChangesNothing) {
  const auto base = static_cast<int64_t>(kBase);
  struct Case {
    std::vector<std::map<std::string, int64_t>> list;
    int index;
    std::string line;
  };
  const std::vector<Case> cases = {
      {{}, 0, "OnlineTimeLogEnd _online_data is null ！"},
      {{{{"start", base}, {"end", base}}}, 1, "OnlineTimeLogEnd error time_log_list.Count : 1 online_time_log_index 1"},
      {{{{"start", base}, {"end", base}}}, -1,
       "OnlineTimeLogEnd error time_log_list.Count : 1 online_time_log_index -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    OnlineTimeLogdata stored;
    // Far past 600 s, so a list would be due by time alone; that none is posted is down to the bad
    // index.
    stored.OnlineTimeLogSendTime = base - 5000;
    stored.online_time_log_index = c.index;
    stored.time_log_list = c.list;
    SaveData::Instance().OnlineTimeLog = stored;
    // The profile is written first because the manager takes its data from it at the start.
    Launch();
    Step(1);
    manager->OnlineTimeLogEnd();
    EXPECT_EQ(Count(c.line), 1u);
    // The index has to lie between 0 and the list's size less one. With one entry, 1 and -1 are
    // both refused, and an empty list is refused even with index 0. Each refusal logs its line and
    // leaves index, list and send time as they were.
    EXPECT_EQ(manager->onlineData(), stored);
    EXPECT_TRUE(server.posts(kOnlinePath).empty());
    // Destroyed at once, so that the next case starts with a single manager and its own stored
    // profile.
    engine::Object::DestroyImmediate(manager->gameObject());
    manager = nullptr;
    // Emptied so that the count of 1 in the next case covers that case alone.
    logLines.clear();
  }
}

}  // namespace
