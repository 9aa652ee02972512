/*
 * Keeps an install identity and a queue of events on disk and sends the queue to an endpoint one
 * event at a time. All of it works on a single State reached through S(); start must run first,
 * because it loads both files and opens the way for tracking and posting. trackEvent appends,
 * saves and calls PostNext, whose answer lands in OnPosted, which removes the delivered event and
 * calls PostNext again until the queue is empty. Nothing runs on a timer: attribution is noticed
 * when a public call happens to check the clock.
 */
#include "sdk/Adjust.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <random>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/WebRequest.h"
#include "engine/time/Recording.h"
#include "engine/time/Time.h"
#include "sdk/ZText.h"

namespace Zelk::AdjustSdk {

namespace {

// Everything that Reset forgets. The fields are used without a lock, so they belong to the main
// thread.
struct State {
  bool started = false;
  Adjust::Settings settings;
  AdjustConfig config{"", AdjustEnvironment::Production};
  std::string adid;
  std::string gaid;
  std::string network;
  bool attributed = false;  // the attribution-changed callback was called for this run
  float knownAt = 0;        // unscaled time at which the network knows the install
  std::vector<nlohmann::ordered_json> outbox;
  int64_t nextSequence = 1;
  bool posting = false;
  bool endpointOffSaid = false;
  bool postFailureSaid = false;
  std::string folder;
};

State& S() {
  static State s;
  return s;
}

// The answering threads of the advertising id; joined before the state goes.
struct Threads {
  std::mutex lock;
  std::vector<std::thread> list;
  void JoinAll() {
    std::vector<std::thread> taken;
    {
      std::lock_guard<std::mutex> g(lock);
      // The list is emptied under the lock but joined outside it, so a callback that asks for the
      // advertising id again can take the lock instead of blocking the join forever.
      taken.swap(list);
    }
    for (auto& t : taken) {
      if (t.joinable()) t.join();
    }
  }
  ~Threads() { JoinAll(); }
};
Threads& T() {
  static Threads t;
  return t;
}

// The configured level is a lower bound: at Info (2), Warn (3) passes and Verbose (0) does not.
// Suppress (6) stops all the levels below it.
bool Allows(AdjustLogLevel level) { return static_cast<int>(S().config.logLevel) <= static_cast<int>(level); }

void SdkLog(AdjustLogLevel level, const std::string& line) {
  if (!Allows(level)) return;
  static const char* const kLetters = "vdiwea";
  // The level picks its letter by position, so Warn (3) gives 'w'. The remainder keeps Suppress
  // (6) inside the six letters.
  const std::string text = std::string("[Adjust]") + kLetters[static_cast<int>(level) % 6] + ": " + line;
  if (S().config.logDelegate) {
    S().config.logDelegate(text);
  } else {
    engine::Log::Info("{}", text);
  }
}

// Writes two digits a byte, high half first: 0xa7 becomes "a7", and 16 bytes give 32 characters.
std::string RandomHex(size_t bytes) {
  std::string out;
  static const char* const kHex = "0123456789abcdef";
  for (size_t i = 0; i < bytes; ++i) {
    const unsigned v = engine::Recording::Entropy() & 0xffu;
    out += kHex[v >> 4];
    out += kHex[v & 0xfu];
  }
  return out;
}

// An advertising id in its usual 8-4-4-4-12 form.
std::string RandomUuid() {
  const std::string h = RandomHex(16);
  return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" +
         h.substr(20);
}

std::string NowIso() {
  const std::time_t now = std::chrono::system_clock::to_time_t(engine::Recording::WallNow());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

std::string InstallPath() { return engine::Files::Join(S().folder, "install.json"); }

void SaveInstall() {
  nlohmann::ordered_json doc;
  doc["adid"] = S().adid;
  doc["gaid"] = S().gaid;
  doc["network"] = S().network;
  auto status = engine::Files::WriteAtomic(InstallPath(), engine::Json::Dump(doc));
  if (!status) engine::Log::Error("Attribution: the install record could not be written: {}", status.error());
}

// Reads the stored identity or makes a new one. The device id and the network must both be present
// for the install to count as known; otherwise both are set anew.
void LoadInstall() {
  State& s = S();
  auto text = engine::Files::ReadAll(InstallPath());
  bool known = false;
  if (text) {
    auto doc = engine::Json::Parse(*text);
    if (doc && doc->is_object()) {
      s.adid = engine::Json::GetString(*doc, "adid");
      s.gaid = engine::Json::GetString(*doc, "gaid");
      s.network = engine::Json::GetString(*doc, "network");
      known = !s.adid.empty() && !s.network.empty();
    } else {
      engine::Log::Error("Attribution: the install record {} does not parse; a new install is made",
                         InstallPath());
    }
  }
  // Checked apart from the other two, so a stored advertising id survives when the device id or
  // network is missing.
  if (s.gaid.empty()) s.gaid = RandomUuid();
  if (!known) {
    // A new install: the network answers after a short while.
    s.adid = RandomHex(16);
    s.network = s.settings.network;
    // Started at 2.0 seconds with the default delay of 1.5, the install becomes known at 3.5. The
    // delay uses unscaled time, so game time scaling does not stretch it.
    s.knownAt = engine::Time::unscaledTime() + s.settings.attributionSeconds;
  } else {
    s.knownAt = engine::Time::unscaledTime();
  }
  // Saved in both cases, since the advertising id may be new even for a known install. As the
  // record is written at once, a restart during the delay already counts as known.
  SaveInstall();
}

bool Known() { return S().started && engine::Time::unscaledTime() >= S().knownAt; }

// The attribution-changed callback, once a run, when the install becomes known.
void MaybeAttribute() {
  State& s = S();
  if (s.attributed || !Known()) return;
  // Set before the callback runs: a callback that calls getAdid comes back into this function and
  // must not be called a second time.
  s.attributed = true;
  SdkLog(AdjustLogLevel::Info, "Attribution: network " + s.network);
  if (s.config.attributionChangedDelegate) {
    AdjustAttribution a;
    a.network = s.network;
    a.trackerName = s.network;
    a.adid = s.adid;
    s.config.attributionChangedDelegate(a);
  }
}

std::string OutboxText() {
  std::string text;
  // dump() without indentation escapes line breaks inside strings, so each event stays on one line
  // and LoadOutbox can split at '\n'.
  for (const auto& line : S().outbox) text += line.dump() + "\n";
  return text;
}

// Rewrites the whole file, so it has to be called after each change to the outbox.
void SaveOutbox() {
  auto status = engine::Files::WriteAtomic(Adjust::outboxPath(), OutboxText());
  if (!status) engine::Log::Error("Attribution: the outbox could not be written: {}", status.error());
}

void LoadOutbox() {
  State& s = S();
  s.outbox.clear();
  auto text = engine::Files::ReadAll(Adjust::outboxPath());
  if (!text) return;
  size_t start = 0;
  int dropped = 0;
  while (start < text->size()) {
    size_t end = text->find('\n', start);
    // A last line without a line break is still read.
    if (end == std::string::npos) end = text->size();
    const std::string line = text->substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    auto doc = engine::Json::ParseOrdered(line);
    if (!doc || !doc->is_object()) {
      ++dropped;
      continue;
    }
    // Continues after the highest stored number: events 4 and 7 make the next one 8. Numbers must
    // not repeat within the outbox, as OnPosted finds an event by its number.
    s.nextSequence = std::max<int64_t>(s.nextSequence, engine::Json::GetInt64(*doc, "sequence") + 1);
    s.outbox.push_back(std::move(*doc));
  }
  if (dropped > 0) engine::Log::Warn("Attribution: {} unreadable outbox lines dropped", dropped);
}

// Declared ahead because PostNext and OnPosted call each other.
void PostNext();

void OnPosted(int64_t sequence, engine::WebRequest& request) {
  State& s = S();
  // Cleared first, on success and failure alike, because PostNext refuses to send while it is set.
  s.posting = false;
  // An answer that arrives after Reset finds no started state and must not touch the outbox.
  if (!s.started) return;
  const long code = request.responseCode();
  if (request.result() == engine::WebRequestResult::Success && code >= 200 && code < 300) {
    // Removed by number and not from the front: while the request was under way, trackEvent may
    // have dropped the oldest events to keep the limit.
    std::erase_if(s.outbox,
                  [sequence](const auto& e) { return engine::Json::GetInt64(e, "sequence") == sequence; });
    SaveOutbox();
    // Lets a later failure be reported again; during a run of failures just the first one is
    // logged.
    s.postFailureSaid = false;
    SdkLog(AdjustLogLevel::Verbose, "Event " + std::to_string(sequence) + " delivered");
    PostNext();
    return;
  }
  // Nothing is sent again from here. The event waits for the next trackEvent or the next start,
  // which keeps a dead endpoint from being called in a loop.
  if (!s.postFailureSaid) {
    s.postFailureSaid = true;
    engine::Log::Warn("Attribution: posting to the endpoint failed ({}); events stay in the outbox",
                      request.error().empty() ? std::to_string(code) : request.error());
  }
}

void PostNext() {
  State& s = S();
  // One request at a time keeps delivery in order, oldest first.
  if (s.posting || s.outbox.empty() || !s.started) return;
  if (s.settings.endpoint.empty()) {
    if (!s.endpointOffSaid) {
      s.endpointOffSaid = true;
      engine::Log::Info("Attribution: no endpoint is configured; events stay in the outbox");
    }
    return;
  }
  // A copy, so the token added below does not reach the stored event.
  nlohmann::ordered_json body = s.outbox.front();
  const int64_t sequence = engine::Json::GetInt64(body, "sequence");
  // The app token travels only to the endpoint, never into a log or the outbox.
  body["app_token"] = s.config.appToken;
  auto request = engine::WebRequest::Post(s.settings.endpoint, body.dump(), "application/json");
  request->timeout = 10;
  // Set before Send, so that an answer delivered during the call is not overwritten and posting
  // left stuck on.
  s.posting = true;
  // Just the number is captured, since the event's place in the outbox can change before the
  // answer comes.
  request->Send([sequence](engine::WebRequest& r) { OnPosted(sequence, r); });
}

}  // namespace

Adjust::Settings Adjust::SettingsFromJson(const nlohmann::json& section) {
  Settings settings;
  if (!section.is_object()) return settings;
  settings.endpoint = engine::Json::GetString(section, "endpoint");
  const float seconds =
      engine::Json::GetFloat(section, "sim_attribution_seconds", settings.attributionSeconds);
  // A value outside 0 to 600 is ignored, not clamped: 700 leaves the default of 1.5.
  if (seconds >= 0 && seconds <= 600) settings.attributionSeconds = seconds;
  const std::string network = engine::Json::GetString(section, "sim_network");
  if (!network.empty()) settings.network = network;
  return settings;
}

// Needed before start for the delay and network to count, as LoadInstall reads them there.
void Adjust::SetSettings(Settings settings) { S().settings = std::move(settings); }

void Adjust::start(const AdjustConfig& config) {
  State& s = S();
  if (s.started) {
    SdkLog(AdjustLogLevel::Warn, "start called twice; ignored");
    return;
  }
  s.config = config;
  s.folder = engine::Files::Join(engine::Application::persistentDataPath(), "attribution");
  if (auto status = engine::Files::CreateDirectories(s.folder); !status) {
    engine::Log::Error("Attribution: cannot create {}: {}", s.folder, status.error());
  }
  // Set even if the folder could not be created: events are then still queued in memory. The
  // folder must be set before the loads, and this flag before PostNext, which does nothing without
  // it.
  s.started = true;
  LoadInstall();
  LoadOutbox();
  SdkLog(AdjustLogLevel::Info,
         std::string("Started with app token ") + MaskSecret(config.appToken) + " in " +
             (config.environment == AdjustEnvironment::Production ? "production" : "sandbox"));
  PostNext();
}

bool Adjust::isStarted() { return S().started; }

void Adjust::trackEvent(const AdjustEvent& event) {
  State& s = S();
  if (!s.started) {
    engine::Log::Error("Attribution: an event was tracked before start; it is dropped");
    return;
  }
  if (event.eventToken().empty()) {
    SdkLog(AdjustLogLevel::Error, "Event without a token; dropped");
    return;
  }
  // Gives the attribution callback its chance before the event is recorded.
  MaybeAttribute();
  nlohmann::ordered_json line;
  line["sequence"] = s.nextSequence++;
  line["event_token"] = event.eventToken();
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const auto& [k, v] : event.callbackParameters()) params[k] = v;
  line["callback_params"] = std::move(params);
  line["environment"] = s.config.environment == AdjustEnvironment::Production ? "production" : "sandbox";
  // An event tracked before the install is known is stored with an empty id, and it is not filled
  // in later.
  line["adid"] = Known() ? s.adid : "";
  line["created_at"] = NowIso();
  s.outbox.push_back(std::move(line));
  if (s.outbox.size() > s.settings.outboxLimit) {
    // With a limit of 1000, the 1001st event pushes out one. More can go at once when the loaded
    // outbox was already above the limit.
    const size_t over = s.outbox.size() - s.settings.outboxLimit;
    s.outbox.erase(s.outbox.begin(), s.outbox.begin() + static_cast<std::ptrdiff_t>(over));
    engine::Log::Warn("Attribution: the outbox is full; the {} oldest events are dropped", over);
  }
  // Written before posting, so an event that is not delivered in this run is still there at the
  // next start.
  SaveOutbox();
  SdkLog(AdjustLogLevel::Verbose, "Event tracked: " + event.eventToken());
  PostNext();
}

std::string Adjust::getAdid() {
  MaybeAttribute();
  return Known() ? S().adid : std::string();
}

std::optional<AdjustAttribution> Adjust::getAttribution() {
  MaybeAttribute();
  if (!Known()) return std::nullopt;
  AdjustAttribution a;
  a.network = S().network;
  a.trackerName = S().network;
  a.adid = S().adid;
  return a;
}

void Adjust::getGoogleAdId(std::function<void(const std::string&)> onDeviceIdsRead) {
  // Copied on the calling thread, because the new thread must not read the shared state. Before
  // start the answer is an empty string.
  const std::string gaid = S().started ? S().gaid : std::string();
  std::lock_guard<std::mutex> g(T().lock);
  // The thread is kept in the list to be joined later, so a callback that never returns would hold
  // up Reset and the end of the program.
  T().list.emplace_back([callback = std::move(onDeviceIdsRead), gaid] {
    if (callback) callback(gaid);
  });
}

int Adjust::getAppTrackingAuthorizationStatus() { return 0; }
std::string Adjust::getIdfa() { return {}; }

void Adjust::requestTrackingAuthorizationWithCompletionHandler(std::function<void(int)> completion) {
  if (completion) completion(getAppTrackingAuthorizationStatus());
}

std::string Adjust::outboxPath() {
  // Before start the folder is not set yet, so the same path is worked out here.
  const std::string folder =
      S().folder.empty() ? engine::Files::Join(engine::Application::persistentDataPath(), "attribution")
                         : S().folder;
  return engine::Files::Join(folder, "outbox.jsonl");
}

std::vector<nlohmann::ordered_json> Adjust::outbox() { return S().outbox; }
bool Adjust::postInFlight() { return S().posting; }

void Adjust::Reset() {
  // Joined first, so that no callback is still running while the state is replaced. This must not
  // be called from such a callback, as a thread cannot join itself.
  T().JoinAll();
  // Settings return to their defaults too and must be set again before the next start. The files
  // on disk stay, so that start finds the same install and outbox.
  S() = State{};
}

}  // namespace Zelk::AdjustSdk
