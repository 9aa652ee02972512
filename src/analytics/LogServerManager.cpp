/*
 * Sends the game's launch event and the player's online time as JSON over HTTP, and hands level
 * and item events to the ad SDK. Awake derives the post address and Start loads identifiers and
 * the saved online-time record, so Start must run before intervals can be recorded. From then on
 * Update and the pause and focus callbacks stamp the open interval. When enough time has passed,
 * the collected intervals go to an on-disk store, from there into a post, and a new interval
 * begins. With no usable address nothing is posted, but SDK events still go out.
 */
#include "analytics/LogServerManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "battle/GameManager.h"
#include "data/GameDefines.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/WebRequest.h"
#include "engine/time/Recording.h"
#include "engine/time/Time.h"
#include "profile/LocalDateTime.h"
#include "profile/SaveData.h"
#include "profile/SaveManager.h"
#include "sdk/AdjustEventType.h"
#include "sdk/SDK.h"
#include "services/ConfigManager.h"

using engine::Log;
using nlohmann::ordered_json;

namespace {

// Set by Awake and cleared by OnDestroy, so Instance() gives null outside that span and callers
// must check it.
engine::Handle<LogServerManager> instanceHandle;

// Function-local, so it is constructed on first use whatever the static initialization order. An
// empty function means no override.
std::function<double()>& ClockOverride() {
  static std::function<double()> clock;
  return clock;
}

double SystemSeconds() {
  using namespace std::chrono;
  return duration<double>(engine::Recording::WallNow().time_since_epoch()).count();
}

// The player's clock time of a Unix time, as the battle controller keeps its play time.
LocalDateTime LocalTimeOf(int64_t unixSeconds) {
  // tm counts years from 1900 and months from 0, hence the two offsets below. tm_sec may be 60 on
  // a leap second and is cut to 59. A date FromCivil refuses becomes a default LocalDateTime.
  const time_t t = static_cast<time_t>(unixSeconds);
  std::tm local{};
  localtime_r(&t, &local);
  return LocalDateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                  local.tm_min, std::min(local.tm_sec, 59))
      .value_or(LocalDateTime());
}

// Both tests are needed: a request can finish successfully at the transport level and still carry
// a refusal such as 500. 204 is accepted, 302 is not.
bool Accepted(const engine::WebRequest& r) {
  return r.result() == engine::WebRequestResult::Success && r.responseCode() >= 200 && r.responseCode() < 300;
}

// A completed request with a bad status may have no error text, so the status code stands in for
// it.
std::string Describe(const engine::WebRequest& r) {
  if (!r.error().empty()) return r.error();
  return fmt::format("status {}", r.responseCode());
}

}  // namespace

// ---- clock ----

double LogServerManager::NowPrecise() {
  // A test clock wins over everything, the virtual clock included.
  if (const auto& clock = ClockOverride()) return clock();
  engine::Engine* e = engine::Engine::CurrentOrNull();
  if (!e || !e->virtualClock()) return SystemSeconds();
  // On the virtual clock the run's time is simulated: anchor it to the system time once per run.
  static engine::Engine* anchoredEngine = nullptr;
  // Example: at system time 1000 with realtime 5 the anchor is 995, so at realtime 65 the result
  // is 1060 however long the run really took.
  static double anchor = 0;
  static double lastRealtime = 0;
  const double realtime = engine::Time::realtimeSinceStartupAsDouble();
  // A new engine can be allocated at the address of the old one, so the pointer alone does not
  // reveal a new run. Realtime going backwards does, and forces a new anchor.
  if (anchoredEngine != e || realtime < lastRealtime) {
    anchoredEngine = e;
    anchor = SystemSeconds() - realtime;
  }
  lastRealtime = realtime;
  return anchor + realtime;
}

// Floor, not a plain cast, so times before 1970 also round down: -0.5 gives -1.
int64_t LogServerManager::Now() { return static_cast<int64_t>(std::floor(NowPrecise())); }

// Passing an empty function brings the normal clock back.
void LogServerManager::SetClockForTesting(std::function<double()> clock) { ClockOverride() = std::move(clock); }

// ---- lifecycle ----

LogServerManager* LogServerManager::Instance() { return instanceHandle.Get(); }

// Returns an address ending in /event/, or an empty string if the setting cannot be used. A
// setting ending in /event gains only the slash, one ending in /event/ stays as it is, and any
// other gets event/ appended. PostOnlineTimeLog relies on the final slash when it adds its own
// path.
std::string LogServerManager::EndpointFromSetting(const std::string& analyticsUrl) {
  size_t hostAt = 0;
  if (analyticsUrl.rfind("http://", 0) == 0) {
    hostAt = 7;
  } else if (analyticsUrl.rfind("https://", 0) == 0) {
    hostAt = 8;
  } else {
    return {};
  }
  // Refuses a scheme with no host after it, whether the text stops there or goes straight on to a
  // path.
  if (hostAt >= analyticsUrl.size() || analyticsUrl[hostAt] == '/') return {};
  // The paths are appended to it: a query, a fragment or blanks would end up in the wrong place.
  for (unsigned char c : analyticsUrl) {
    // The unsigned char matters: as negative values of a signed char, bytes from 0x80 up would
    // pass for blanks.
    if (c <= ' ' || c == 0x7f || c == '?' || c == '#') return {};
  }
  std::string out = analyticsUrl;
  if (out.back() != '/') out += '/';
  if (!out.ends_with("/event/")) out += "event/";
  return out;
}

void LogServerManager::Awake() {
  instanceHandle = this;
  isPause = false;
  isFocus = false;
  const std::string setting = engine::Json::GetString(ConfigManager::Instance().JsonNode, "analytics_url");
  url = EndpointFromSetting(setting);
  // An empty setting is a normal way to switch posting off, so it is left to the milder message in
  // Start.
  if (url.empty() && !setting.empty()) {
    // Said here instead of the "no analytics_url" line of the start.
    disabledSaid_ = true;
    Log::Error("Analytics: analytics_url \"{}\" is not an http or https address; the event log posts nothing",
               setting);
  }
}

// The identifiers must be filled before PostEvent, which copies them into the launch event.
void LogServerManager::Start() {
  PhoneUid = engine::SystemInfo::deviceUniqueIdentifier();
  Version = engine::Application::version();
  if (!Enabled() && !disabledSaid_) {
    disabledSaid_ = true;
    Log::Info("Analytics: no analytics_url in the configuration; the event log posts nothing");
  }
  unsent_.Open(engine::Files::Join(GameDefines::SAVEDATA_DIRECTORY(), kUnsentFileName));

  _online_data = SaveData::Instance().OnlineTimeLog;
  // Opens the gate in OnlineTimeLogStart and OnlineTimeLogEnd. Set earlier, a pause arriving
  // before the copy above could save an empty record over the one in the profile.
  is_init_online_time_log = true;

  EventName = kLaunchEventName;
  PostEvent();
  AdjustEvent(Zelk::AdjustEventType::open);
}

void LogServerManager::Update() {
  _log_time += engine::Time::deltaTime();
  // The period counts frame time, and OnlineTimeLogStart restarts it too. Each pass moves the end
  // of the open interval forward, so a killed game loses about one period at most.
  if (_log_time > ONLINE_TIME_LOG_PER_LOG_TIME) {
    _log_time = 0;
    OnlineTimeLogEnd();
  }
}

void LogServerManager::OnDestroy() {
  // Another instance may have taken the handle in its own Awake; that one must stay registered.
  if (instanceHandle.Get() == this) instanceHandle = nullptr;
}

// The engine reports each change without the new state; a pause followed by a focus change is
// one stay in the background.
void LogServerManager::OnApplicationPause(bool /*paused*/) {
  // The first pause closes the interval. A second one before the return only marks that the next
  // focus change is the return, so pause, pause, focus and pause, focus, focus both end in
  // OnlineTimeLogStart.
  if (isPause) {
    isFocus = true;
  } else {
    OnlineTimeLogEnd();
  }
  isPause = true;
}

// Focus changes with no pause before them do nothing, so losing focus alone does not split an
// interval.
void LogServerManager::OnApplicationFocus(bool /*hasFocus*/) {
  if (isFocus) {
    OnlineTimeLogStart();
    isPause = false;
    isFocus = false;
  } else if (isPause) {
    isFocus = true;
  }
}

void LogServerManager::Reflect(engine::Reflector& r) {
  r.Field("url", url);
  r.Field("PhoneUid", PhoneUid);
  r.Field("PhoneUid_Field", PhoneUid_Field);
  r.Field("App_name", App_name);
  r.Field("Phone_Platform", Phone_Platform);
  r.Field("Version", Version);
  r.Field("EventName", EventName);
  r.Field("EventValue", EventValue);
  r.Field("EventIncome", EventIncome);
  r.Field("isPause", isPause);
  r.Field("isFocus", isFocus);
  r.Field("_online_data.OnlineTimeLogSendTime", _online_data.OnlineTimeLogSendTime);
  r.Field("_online_data.online_time_log_index", _online_data.online_time_log_index);
  r.Field("is_init_online_time_log", is_init_online_time_log);
  r.Field("_log_time", _log_time);
  r.Field("levelTime", levelTime);
  r.Field("requestTimeout", requestTimeout);
}

// ---- tracking events ----

void LogServerManager::AdjustEvent(const std::string& id) { AdjustEvent(id, {}); }

// Without the SDK the event is dropped with a warning; it is not queued for later.
void LogServerManager::AdjustEvent(const std::string& id, const EventPairs& list) {
  Zelk::SDK* sdk = Zelk::SDK::Instance();
  if (!sdk) {
    Log::Warn("Analytics: no ad framework to take the tracking event {}", id);
    return;
  }
  sdk->LOG(id, list);
}

void LogServerManager::LogStartBattle() {
  GameManager* gm = GameManager::Instance();
  if (!gm) {
    Log::Error("Analytics: no battle controller to start a level on");
    return;
  }
  // The start is kept twice: as a precise number for measuring, and as text, shared through
  // ClickPlayTime, by which LogMissionPassEvent recognizes its own start.
  playStart_ = NowPrecise();
  playStartText_ = LocalTimeOf(static_cast<int64_t>(std::floor(playStart_))).ToIso8601();
  gm->ClickPlayTime = playStartText_;
  AdjustEvent(Zelk::AdjustEventType::stage_start, {{"id", std::to_string(gm->nowLevel)}});
}

// If ClickPlayTime still holds the text written by LogStartBattle, the precise start is used: from
// 100.4 to 163.9 is 63.5, sent as 63. The event goes out even without a battle controller. The
// upper cap is there because converting a larger double to int is undefined.
void LogServerManager::LogMissionPassEvent(const std::string& stage, const std::string& value) {
  GameManager* gm = GameManager::Instance();
  const std::string started = gm ? gm->ClickPlayTime : std::string();
  double seconds = 0;
  if (!started.empty() && started == playStartText_) {
    seconds = NowPrecise() - playStart_;
  } else if (auto parsed = LocalDateTime::Parse(started)) {
    // Written by someone else: measure on the player's clock, to the second.
    seconds = static_cast<double>((LocalTimeOf(Now()).time() - parsed->time()).count());
  } else {
    Log::Warn("Analytics: a level ended with no play time (\"{}\"); its time is sent as 0", started);
  }
  // A clock set back during the level gives no negative time.
  levelTime = seconds > 0 ? static_cast<int>(std::min(seconds, 2147483647.0)) : 0;
  AdjustEvent(Zelk::AdjustEventType::stage_end,
              {{"id", stage}, {"time", std::to_string(levelTime)}, {"result", value}});
  levelTime = 0;
}

void LogServerManager::LogItemChange(const std::string& name, const std::string& reason) {
  Log::Info("{}{}", reason, name);
  AdjustEvent(Zelk::AdjustEventType::item_change, {{"id", "money"}, {"name", name}, {"type", reason}});
}

void LogServerManager::LogMoneyChange(int /*money*/, const std::string& /*reason*/) {}

void LogServerManager::LogRewardAd(const std::string& /*id*/) {}

// ---- posts ----

void LogServerManager::SentMessage(const std::string& message) {
  EventName = message;
  PostEvent();
}

// Only builds text from the current fields; PostEvent clears the value and income afterwards. The
// ordered type keeps the keys in the order written here.
std::string LogServerManager::BuildEventJson(int64_t now) const {
  ordered_json event = ordered_json::object();
  event["name"] = EventName;
  event["uid"] = PhoneUid;
  event["uid_field"] = PhoneUid_Field;
  event["app_name"] = App_name;
  event["phone_platform"] = Phone_Platform;
  event["value"] = EventValue;
  event["income"] = EventIncome;
  event["version"] = Version;
  event["created"] = now;
  ordered_json root = ordered_json::object();
  root["event"] = std::move(event);
  return engine::Json::Dump(root);
}

std::string LogServerManager::BuildOnlineTimeJson(const std::vector<OnlineInterval>& times, int64_t now) const {
  ordered_json list = ordered_json::array();
  for (const auto& t : times) {
    ordered_json entry = ordered_json::object();
    entry[ONLINE_TIME_LOG_START_KEY] = t.start;
    entry[ONLINE_TIME_LOG_END_KEY] = t.end;
    list.push_back(std::move(entry));
  }
  ordered_json data = ordered_json::object();
  data["times"] = std::move(list);
  data["app_name"] = App_name;
  data["phone_platform"] = Phone_Platform;
  data["uid"] = PhoneUid;
  data["uid_field"] = PhoneUid_Field;
  data["version"] = Version;
  data["created"] = now;
  ordered_json root = ordered_json::object();
  root["onlinedata"] = std::move(data);
  return engine::Json::Dump(root);
}

// The answer may arrive after this object is gone, so the callback holds a handle, not a plain
// pointer. In that case `done` is not called at all; otherwise it receives the live manager and
// need not capture one.
void LogServerManager::SendPost(const std::string& address, std::string body, PostDone done) {
  auto request = engine::WebRequest::Post(address, std::move(body), "application/json");
  request->timeout = requestTimeout;
  ++postsInFlight_;
  engine::Handle<LogServerManager> self(this);
  request->Send([self, done = std::move(done)](engine::WebRequest& r) {
    LogServerManager* manager = self.Get();
    if (!manager) return;
    --manager->postsInFlight_;
    if (done) done(*manager, r);
  });
}

void LogServerManager::PostEvent() {
  const std::string body = BuildEventJson(Now());
  // Value and income belong to one event. They are reset after the body is built, and also when
  // posting is off, so they cannot leak into the next event.
  EventValue = 0;
  EventIncome = 0;
  if (!Enabled()) return;
  // One launch per run: the event is not sent again whatever the answer.
  SendPost(url, body, [](LogServerManager&, engine::WebRequest& r) {
    Log::Info("Status Code: {}", r.responseCode());
    if (!Accepted(r)) Log::Warn("Analytics: the event post failed: {}", Describe(r));
  });
}

void LogServerManager::PostOnlineTimeLog() {
  if (!Enabled()) return;
  std::vector<OnlineInterval> current;
  for (const auto& entry : _online_data.time_log_list) {
    auto start = entry.find(ONLINE_TIME_LOG_START_KEY);
    auto end = entry.find(ONLINE_TIME_LOG_END_KEY);
    // A damaged entry (read from a damaged profile) has no times to report.
    if (start == entry.end() || end == entry.end()) continue;
    current.push_back({start->second, end->second});
  }
  // Kept on disk before the post, so an answer that never comes loses nothing.
  unsent_.Add(current);
  std::vector<OnlineInterval> times;
  // Zero means there is nothing to send. Any other number must be settled by Accept or GiveBack
  // once the answer comes.
  const uint64_t batch = unsent_.TakeBatch(times);
  if (batch == 0) return;
  std::string body = BuildOnlineTimeJson(times, Now());
  Log::Error("[PostOnlineTimeLog] : {}", body);
  // Taken now because `times` no longer exists when the callback runs.
  const size_t count = times.size();
  SendPost(url + "online_time/", std::move(body), [batch, count](LogServerManager& m, engine::WebRequest& r) {
    if (Accepted(r)) {
      m.unsent_.Accept(batch);
    } else {
      m.unsent_.GiveBack(batch);
      Log::Warn("Analytics: the online times post failed ({}); {} intervals kept for the next post", Describe(r),
                count);
    }
  });
}

// ---- online-time log ----

void LogServerManager::SendCheck(int64_t now) {
  // Called from OnlineTimeLogEnd after the open interval got its end time, so the post includes
  // it.
  if (now - _online_data.OnlineTimeLogSendTime < ONLINE_TIME_LOG_PER_LOG) return;
  _online_data.OnlineTimeLogSendTime = now;
  PostOnlineTimeLog();
  Log::Warn("SendUrlPostOnlineTimeLog : {}", now);
  // Safe to clear only after the post call has copied the intervals to the unsent store. It is
  // cleared with posting off too, which keeps the list from growing. OnlineTimeLogStart then sees
  // an empty list and starts again at index 0.
  _online_data.time_log_list.clear();
  OnlineTimeLogStart();
}

void LogServerManager::OnlineTimeLogEnd() {
  if (!is_init_online_time_log) return;
  auto& list = _online_data.time_log_list;
  if (list.empty()) {
    Log::Info("OnlineTimeLogEnd _online_data is null ！");
    return;
  }
  const int index = _online_data.online_time_log_index;
  // A negative index (a damaged profile) is as inconsistent as one past the end.
  if (index < 0 || static_cast<size_t>(index) >= list.size()) {
    Log::Error("OnlineTimeLogEnd error time_log_list.Count : {} online_time_log_index {}", list.size(), index);
    return;
  }
  const int64_t now = Now();
  // The interval stays open: later calls overwrite this end until OnlineTimeLogStart adds a new
  // entry.
  list[static_cast<size_t>(index)][ONLINE_TIME_LOG_END_KEY] = now;
  SendCheck(now);
  Save();
}

void LogServerManager::OnlineTimeLogStart() {
  if (!is_init_online_time_log) return;
  const int64_t now = Now();
  auto& list = _online_data.time_log_list;
  if (list.empty()) {
    _online_data.OnlineTimeLogSendTime = now;
    // The increment below turns -1 into 0, so the index points at the entry just added.
    _online_data.online_time_log_index = -1;
  }
  // End equals start at first, so an interval cut off before its first stamp is still complete,
  // with length 0.
  list.push_back({{ONLINE_TIME_LOG_START_KEY, now}, {ONLINE_TIME_LOG_END_KEY, now}});
  _log_time = 0;
  _online_data.online_time_log_index += 1;
  Save();
}

// The working copy replaces the one in the profile before the profile is saved; changes to
// `_online_data` reach the profile only through here.
void LogServerManager::Save() {
  SaveData::Instance().OnlineTimeLog = _online_data;
  SaveManager::Save();
}
