#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analytics/UnsentOnlineTimes.h"
#include "engine/core/MonoBehaviour.h"
#include "profile/OnlineTimeLogdata.h"

class ConfigManager;
namespace engine {
class WebRequest;
}

// The event log client of the persistent root. It posts one launch event per run and, about
// every ten minutes, the list of online intervals (JSON over HTTP POST to the configuration's
// "analytics_url"), and hands the game's named events to the tracking layer.
//
// Online-time lists whose post fails are kept in a small file beside the profile and sent again
// with the next post (at least once: a list whose answer never came may arrive twice). The launch
// event is never sent again.
class LogServerManager final : public engine::MonoBehaviour {
 public:
  // One (key, value) text pair of a tracking event, and the pairs of one event.
  using EventPair = std::pair<std::string, std::string>;
  using EventPairs = std::vector<EventPair>;

  static constexpr int ONLINE_TIME_LOG_PER_LOG_TIME = 60;
  static constexpr int ONLINE_TIME_LOG_PER_LOG = 600;
  static constexpr const char* ONLINE_TIME_LOG_START_KEY = "start";
  static constexpr const char* ONLINE_TIME_LOG_END_KEY = "end";
  // The name of the launch event.
  static constexpr const char* kLaunchEventName = "启动游戏";
  // The file of online intervals not yet accepted by the endpoint, in the profile's folder.
  static constexpr const char* kUnsentFileName = "OnlineTimeUnsent";
  // Seconds a post may take before it counts as failed.
  static constexpr int kDefaultRequestTimeout = 15;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool hasFocus) override;
  void Reflect(engine::Reflector& r) override;

  // The one manager of the run, or null before it is created.
  [[nodiscard]] static LogServerManager* Instance();

  // The address of the launch event from the configuration's "analytics_url": empty when that is
  // empty or not an http(s) address. The path is made to end in "event/" (added unless the
  // setting already ends so).
  [[nodiscard]] static std::string EndpointFromSetting(const std::string& analyticsUrl);

  // Unix seconds now: the system clock; in a run on the engine's virtual clock, the system time at
  // the run's start plus the run's virtual time, so a headless run reports the times it simulates.
  [[nodiscard]] static int64_t Now();
  // The same clock to the fraction of a second.
  [[nodiscard]] static double NowPrecise();
  // Replaces the clock (Unix seconds) of Now (tests); an empty function restores it.
  static void SetClockForTesting(std::function<double()> clock);

  // Tracking events, handed to the tracking layer through the ad facade.
  void AdjustEvent(const std::string& id);
  void AdjustEvent(const std::string& id, const EventPairs& list);

  // Play pressed: the battle controller's play time is set to now and "stage_start" is sent.
  void LogStartBattle();
  // The level `stage` ended with `value` ("3" won, "0" left): "stage_end" with the whole seconds
  // since Play.
  void LogMissionPassEvent(const std::string& stage, const std::string& value);
  void LogItemChange(const std::string& name, const std::string& reason);
  // Accepted and ignored: money changes and rewarded ads are not reported.
  void LogMoneyChange(int money, const std::string& reason);
  void LogRewardAd(const std::string& id);

  // Posts the event named `message` (as the launch event is posted).
  void SentMessage(const std::string& message);

  // Opens a new online interval at now / closes the current one up to now.
  void OnlineTimeLogStart();
  void OnlineTimeLogEnd();
  // Copies the online data back into the profile and saves the profile.
  void Save();

  // The JSON texts of the two posts, built from the fields and `now`.
  [[nodiscard]] std::string BuildEventJson(int64_t now) const;
  [[nodiscard]] std::string BuildOnlineTimeJson(const std::vector<OnlineInterval>& times, int64_t now) const;

  [[nodiscard]] const UnsentOnlineTimes& unsent() const { return unsent_; }
  [[nodiscard]] const OnlineTimeLogdata& onlineData() const { return _online_data; }
  // Posts still waiting for their answer.
  [[nodiscard]] int postsInFlight() const { return postsInFlight_; }

  std::string url;
  std::string PhoneUid = "null";
  std::string PhoneUid_Field = "adid";
  std::string App_name = "Tarnwick";
  std::string Phone_Platform = "android";
  std::string Version;
  std::string EventName;
  int EventValue = 0;
  int EventIncome = 0;
  bool isPause = false;
  bool isFocus = false;
  bool is_init_online_time_log = false;
  float _log_time = 0;
  int levelTime = 0;
  // Seconds before a post is given up (0 or less: the web request's default).
  int requestTimeout = kDefaultRequestTimeout;

 private:
  void PostEvent();
  void PostOnlineTimeLog();
  void SendCheck(int64_t now);
  [[nodiscard]] bool Enabled() const { return !url.empty(); }
  using PostDone = std::function<void(LogServerManager&, engine::WebRequest&)>;
  void SendPost(const std::string& address, std::string body, PostDone done);

  OnlineTimeLogdata _online_data;
  UnsentOnlineTimes unsent_;
  // Play time to the fraction of a second, and the text written to the battle controller with
  // it: while that text is unchanged the level time is measured from the exact start.
  double playStart_ = 0;
  std::string playStartText_;
  bool disabledSaid_ = false;
  int postsInFlight_ = 0;
};
