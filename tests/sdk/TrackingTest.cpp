/*
 * Follows user identifiers and tracking events to where they end up. Identifiers pass from an
 * attribution side through a ZFatId record into the preferences; events are matched to configured
 * tokens and written to the outbox file, from which they are posted if an endpoint is set. Some
 * tests drive the managers directly, others start the whole SDK component. Work from other threads
 * reaches the game only when frames are stepped, so tests that depend on it must step before they
 * check.
 */
#include <gtest/gtest.h>

#include <thread>

#include "SdkTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/Files.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/TestServer.h"
#include "sdk/Adjust.h"
#include "sdk/Loom.h"
#include "sdk/SDK.h"
#include "sdk/ZAdMgrEx.h"
#include "sdk/ZAdjustTackingImpl.h"
#include "sdk/ZAttributionMgr.h"
#include "sdk/ZFatId.h"
#include "sdk/ZTrackingMgrEx.h"

using namespace Zelk;
using AdjustSdk::Adjust;

namespace {

// An attribution side that answers with what the test gives it.
class GivenIds final : public ZAttributionImpl {
 public:
  void GetID(IdCallback callfunc) override {
    // Kept so that a test can send further answers after Init, as an SDK would when the id
    // changes. If now is set, the first answer arrives before GetID returns.
    later = callfunc;
    if (now) callfunc(*now);
  }
  void GetAttribution(AttributionCallback callfunc) override {
    // With no attribution given, the callback is never run, which imitates a side that stays
    // silent.
    if (attr) callfunc(*attr);
  }
  void RequestIdfa(IdfaCallback callfunc) override { callfunc(std::nullopt); }
  std::optional<ZFatId> now;
  std::optional<ZAttributionData> attr;
  IdCallback later;
};

ZFatId WithUser(const std::string& user) {
  ZFatId id;
  id.UpdateId(ZIdEnum::USERID, user);
  return id;
}

}  // namespace

class TrackingTest : public SdkTest {};

TEST_F(TrackingTest, IdentifierRecordKeepsKindOrderAndIgnoresEmptyAndForeignMembers) {
  ZFatId id;
  id.UpdateId(ZIdEnum::GAID, "g1").UpdateId(ZIdEnum::USERID, "u1").UpdateId(ZIdEnum::DEVICEID, "d1");
  id.UpdateId(ZIdEnum::IDFA, "");
  // The ids went in as gaid, userid, deviceid but come out as deviceid, userid, gaid: the order
  // follows the kind, not the time of insertion.
  EXPECT_EQ(id.ToJson(), R"({"deviceid":"d1","userid":"u1","gaid":"g1"})");
  EXPECT_FALSE(id.HasId(ZIdEnum::IDFA));
  EXPECT_EQ(id.GetIdList().size(), 3u);
  EXPECT_EQ(id.FatId.at(ZIdEnum::GAID).Name, "gaid");

  ZFatId read;
  // Only userid and androidid survive: gaid is empty, "other" is not a known kind, and idfv holds
  // a number instead of a string.
  ASSERT_TRUE(read.UpdateFromJson(R"({"gaid":"","userid":"u9","other":"x","idfv":7,"androidid":"a1"})"));
  EXPECT_EQ(read.ToJson(), R"({"androidid":"a1","userid":"u9"})");
  // Valid JSON that is not an object fails just like broken text, and a failed read leaves the
  // record empty.
  for (const char* bad : {"", "not json", "[1,2]", "\"text\"", "{\"userid\":"}) {
    ZFatId r;
    EXPECT_FALSE(r.UpdateFromJson(bad)) << bad;
    EXPECT_TRUE(r.FatId.empty());
  }

  ZFatId merged = read;
  // Merge reports whether anything changed: u9 over u9 gives false, u2 over u9 gives true and
  // replaces it.
  EXPECT_FALSE(merged.Merge(WithUser("u9")));
  EXPECT_TRUE(merged.Merge(WithUser("u2")));
  EXPECT_EQ(merged.GetId(ZIdEnum::USERID).value_or(""), "u2");
}

TEST_F(TrackingTest, NewUserIdIsMergedAndStoredAndTheListenerAlwaysHears) {
  engine::PlayerPrefs::SetString(ZAttributionMgr::PLAYERPREFS_DEVICEID,
                                 R"({"deviceid":"old","userid":"u1"})");
  GivenIds impl;
  impl.now = WithUser("u2");
  ZAttributionMgr mgr;
  mgr.Init(&impl);
  const std::string device = engine::SystemInfo::deviceUniqueIdentifier();
  // The device's id replaces the stored one in memory; the SDK's user id is merged and stored.
  EXPECT_EQ(engine::PlayerPrefs::GetString(ZAttributionMgr::PLAYERPREFS_DEVICEID),
            R"({"deviceid":")" + device + R"(","userid":"u2"})");
  std::vector<std::string> heard;
  mgr.OnDeviceIdChange([&](const ZFatId& id) { heard.push_back(id.GetId(ZIdEnum::USERID).value_or("")); });
  // The listener was added after the id had arrived, yet it hears the current record at once.
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], "u2");

  // The same user id again: nothing stored, the listener still hears.
  engine::PlayerPrefs::SetString(ZAttributionMgr::PLAYERPREFS_DEVICEID, "marker");
  impl.later(WithUser("u2"));
  EXPECT_EQ(engine::PlayerPrefs::GetString(ZAttributionMgr::PLAYERPREFS_DEVICEID), "marker");
  EXPECT_EQ(heard.size(), 2u);
  // An empty answer erases nothing.
  impl.later(ZFatId{});
  EXPECT_EQ(mgr.DeviceId.GetId(ZIdEnum::USERID).value_or(""), "u2");

  // The next run starts from the stored record, with no SDK answer at all.
  impl.later(WithUser("u3"));
  ASSERT_TRUE(engine::PlayerPrefs::Save());
  // Drops the values held in memory, so the next manager has to read them from the saved file.
  engine::PlayerPrefs::Unload();
  ZAttributionMgr nextRun;
  nextRun.Init(nullptr);
  EXPECT_EQ(nextRun.DeviceId.GetId(ZIdEnum::USERID).value_or(""), "u3");
}

TEST_F(TrackingTest, StoredRecordsThatDoNotParseAreLoggedAndReplaced) {
  struct Case {
    const char* deviceRecord;
    const char* attrRecord;
  };
  // The records are either cut off or valid JSON of the wrong shape, such as an array or a number
  // where a string belongs.
  for (const Case& c :
       {Case{"{broken", "{\"network\":"}, Case{"[\"userid\"]", "{\"network\":3}"}, Case{"\"u1\"", "[]"}}) {
    errorLines.clear();
    engine::PlayerPrefs::SetString(ZAttributionMgr::PLAYERPREFS_DEVICEID, c.deviceRecord);
    engine::PlayerPrefs::SetString(ZAttributionMgr::PLAYERPREFS_ATTR, c.attrRecord);
    GivenIds impl;
    impl.now = WithUser("fresh");
    impl.attr = ZAttributionData{"Organic"};
    ZAttributionMgr mgr;
    mgr.Init(&impl);
    // One error for each of the two records; neither keeps the fresh answers from being stored.
    EXPECT_EQ(errorLines.size(), 2u) << c.deviceRecord;
    auto stored = ZFatId{};
    ASSERT_TRUE(stored.UpdateFromJson(engine::PlayerPrefs::GetString(ZAttributionMgr::PLAYERPREFS_DEVICEID)));
    EXPECT_EQ(stored.GetId(ZIdEnum::USERID).value_or(""), "fresh");
    EXPECT_EQ(engine::PlayerPrefs::GetString(ZAttributionMgr::PLAYERPREFS_ATTR), R"({"network":"Organic"})");
  }
}

TEST_F(TrackingTest, EventsAreCheckedAgainstTheConfigurationAndSentWithTheirTokens) {
  ZTrackingMgrEx mgr;
  auto* host = engine::GameObject::Create("SDK")->AddComponent<engine::MonoBehaviour>();
  (void)host;
  mgr.Init(nullptr);
  mgr.TrackEvent("nobody_knows", {{"id", "1"}});
  EXPECT_TRUE(Logged("TrackEvent 错误的key: nobody_knows"));
  mgr.TrackEvent("deeplink", {{"link", "tarnwick://x"}, {"id", "7"}});
  // The check on content keys only logs. The event still goes out with its link, as the dump below
  // shows.
  EXPECT_EQ(CountLogged("打点内容Key错误 link"), 1);
  EXPECT_FALSE(Logged("打点内容Key错误 id"));
  mgr.TrackAdEvent(true, false, "shop");
  mgr.TrackAdTrackingEvent(ZTrackingMgrEx::AdState::IV_InCold, "lvl", true);
  auto out = Adjust::outbox();
  ASSERT_EQ(out.size(), 3u) << "the unknown name sent nothing";
  EXPECT_EQ(out[0]["event_token"], "tok_deeplink");
  // Comparing the dumped text also fixes the order: link stays before id, as it was passed, and is
  // not sorted by name.
  EXPECT_EQ(out[0]["callback_params"].dump(), R"({"link":"tarnwick://x","id":"7"})");
  EXPECT_EQ(out[1]["event_token"], "tok_noads");
  EXPECT_EQ(out[1]["callback_params"].dump(), R"({"id":"shop","type":"1"})");
  EXPECT_EQ(out[2]["callback_params"].dump(), R"({"id":"lvl","name":"IV_InCold","type":"1"})");
  // The outbox is a file in the data folder, one event a line, without the app token.
  auto text = engine::Files::ReadAll(Adjust::outboxPath());
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(std::count(text->begin(), text->end(), '\n'), 3);
  EXPECT_EQ(text->find(kAppToken), std::string::npos);
}

TEST_F(TrackingTest, WithoutAnAdjustSectionTrackingIsOffAndSaysSoOnce) {
  UseConfig(ConfigText("", "", false));
  engine::GameObject::Create("SDK")->AddComponent<SDK>();
  SDK* sdk = SDK::Instance();
  ASSERT_NE(sdk, nullptr);
  sdk->LOG("stage_start", {{"id", "3"}});
  sdk->LOG("open", {});
  Step(30);
  // Two events were logged through the SDK, but the notice appears once and not per event.
  EXPECT_EQ(CountLogged("tracking is off"), 1);
  EXPECT_TRUE(Adjust::outbox().empty());
  EXPECT_FALSE(Adjust::isStarted());
}

TEST_F(TrackingTest, StubWritesEventsToTheInfoLog) {
  UseConfig(ConfigText("", R"(, "use_stub_tracking": true)"));
  ZTrackingMgrEx mgr;
  mgr.Init(nullptr);
  mgr.TrackEvent("stage_start", {{"id", "3"}});
  mgr.TrackEvent("open");
  EXPECT_TRUE(Logged("TrackEvent: stage_start  (id, 3)"));
  EXPECT_TRUE(Logged("TrackEvent: open"));
  EXPECT_TRUE(Adjust::outbox().empty());
  ZFatId got;
  // The stub answers within the call, so got can be checked without stepping a frame.
  mgr.GetAttribution()->GetID([&](const ZFatId& id) { got = id; });
  EXPECT_EQ(got.GetId(ZIdEnum::USERID).value_or(""), "stub");
}

TEST_F(TrackingTest, StartSendsOpenAndHandsTheUserIdToTheAdManager) {
  engine::GameObject::Create("SDK")->AddComponent<SDK>();
  Step(5);
  auto out = Adjust::outbox();
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out[0]["event_token"], "tok_open");
  EXPECT_TRUE(out[0]["callback_params"].empty());
  const std::string stored = engine::PlayerPrefs::GetString(ZAttributionMgr::PLAYERPREFS_DEVICEID);
  ZFatId id;
  ASSERT_TRUE(id.UpdateFromJson(stored));
  EXPECT_TRUE(id.HasId(ZIdEnum::USERID));
  EXPECT_TRUE(id.HasId(ZIdEnum::ANDROIDID));
  // The advertising id answered on another thread and reached the record through the main thread.
  ASSERT_TRUE(StepUntilAnswered([] {
    ZFatId r;
    return r.UpdateFromJson(engine::PlayerPrefs::GetString(ZAttributionMgr::PLAYERPREFS_DEVICEID)) &&
           r.HasId(ZIdEnum::GAID);
  }));
  EXPECT_EQ(engine::PlayerPrefs::GetString(ZAttributionMgr::PLAYERPREFS_ATTR), R"({"network":"Organic"})");
}

TEST_F(TrackingTest, UserIdThatArrivesLaterIsPolledOnceASecond) {
  // The id is due at 2.5 seconds. After 1.5 seconds at least two polls have found nothing; after 3
  // seconds a poll has found it and the ad manager is initialised.
  UseConfig(ConfigText("", R"(, "sim_attribution_seconds": 2.5)"));
  engine::GameObject::Create("SDK")->AddComponent<SDK>();
  SDK* sdk = SDK::Instance();
  Advance(1.5);
  EXPECT_FALSE(sdk->ADMgr()->IsInit);
  EXPECT_GE(CountLogged("WaitUntil running.... False"), 2);
  Advance(1.5);
  EXPECT_TRUE(Logged("WaitUntil running.... True"));
  EXPECT_TRUE(sdk->ADMgr()->IsInit) << "initialised with the user id, before the 10 s fallback";
}

TEST_F(TrackingTest, LoomRunsActionsFromOtherThreadsOnTheMainThreadInOrder) {
  // Called on the main thread before the worker starts queueing.
  Loom::Current();
  std::vector<int> order;
  const auto mainThread = std::this_thread::get_id();
  bool onMain = true;
  std::thread worker([&] {
    for (int i = 0; i < 50; ++i) {
      // i is copied because the loop goes on changing it. The other variables are captured by
      // reference and outlive the Step that runs the actions.
      Loom::QueueOnMainThread([&, i] {
        order.push_back(i);
        onMain = onMain && std::this_thread::get_id() == mainThread;
      });
    }
  });
  worker.join();
  // All 50 actions are queued once the worker has joined, yet none has run. A single frame then
  // runs them all.
  EXPECT_TRUE(order.empty());
  Step();
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
  EXPECT_TRUE(onMain);
}

TEST_F(TrackingTest, OutboxIsPostedToTheEndpointAndKeptUntilAccepted) {
  TestServer server;
  // Atomic because the handler reads it on the server's thread while the test changes it.
  std::atomic<int> status{500};
  server.server().Post("/events", [&](const httplib::Request&, httplib::Response& res) {
    res.status = status.load();
    res.set_content("{}", "application/json");
  });
  // The server starts before its address goes into the configuration, and the configuration must
  // be in place before Init.
  server.Start();
  UseConfig(ConfigText("", R"(, "endpoint": ")" + server.Url("/events") + "\""));
  ZTrackingMgrEx mgr;
  mgr.Init(nullptr);
  mgr.TrackEvent("stage_start", {{"id", "4"}});
  ASSERT_TRUE(StepUntilAnswered([] { return !Adjust::postInFlight(); }));
  // Status 500 counts as refused, so the event waits in the outbox for a later attempt.
  EXPECT_EQ(Adjust::outbox().size(), 1u) << "a refused event stays";
  EXPECT_TRUE(Logged("posting to the endpoint failed"));
  status = 200;
  mgr.TrackEvent("open");
  ASSERT_TRUE(StepUntilAnswered([] { return Adjust::outbox().empty() && !Adjust::postInFlight(); }));
  auto seen = server.seen();
  // At least one refused request and two accepted ones.
  ASSERT_GE(seen.size(), 3u);
  auto body = nlohmann::json::parse(seen.back().body);
  EXPECT_EQ(body["app_token"], kAppToken) << "the endpoint is the one place the token goes";
  // The last two requests are the accepted ones, oldest event first: stage_start, then open.
  auto first = nlohmann::json::parse(seen[seen.size() - 2].body);
  EXPECT_EQ(first["event_token"], "tok_stage");
  EXPECT_EQ(first["callback_params"]["id"], "4");
  // Kept in order across a restart: the file is empty now.
  auto text = engine::Files::ReadAll(Adjust::outboxPath());
  ASSERT_TRUE(text.ok());
  EXPECT_TRUE(text->empty());
}
