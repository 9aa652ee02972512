#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Zelk::AdjustSdk {

enum class AdjustEnvironment { Sandbox = 0, Production = 1 };
enum class AdjustLogLevel { Verbose = 0, Debug = 1, Info = 2, Warn = 3, Error = 4, Assert = 5, Suppress = 6 };

struct AdjustAttribution {
  std::string trackerToken;
  std::string trackerName;
  std::string network;
  std::string campaign;
  std::string adgroup;
  std::string creative;
  std::string adid;
};

class AdjustConfig final {
 public:
  AdjustConfig(std::string appToken, AdjustEnvironment environment)
      : appToken(std::move(appToken)), environment(environment) {}
  void setLogLevel(AdjustLogLevel level) { logLevel = level; }
  void setLogDelegate(std::function<void(const std::string&)> d) { logDelegate = std::move(d); }
  void setAttributionChangedDelegate(std::function<void(const AdjustAttribution&)> d) {
    attributionChangedDelegate = std::move(d);
  }

  std::string appToken;
  AdjustEnvironment environment;
  AdjustLogLevel logLevel = AdjustLogLevel::Info;
  std::function<void(const std::string&)> logDelegate;
  std::function<void(const AdjustAttribution&)> attributionChangedDelegate;
};

class AdjustEvent final {
 public:
  explicit AdjustEvent(std::string eventToken) : eventToken_(std::move(eventToken)) {}
  void addCallbackParameter(const std::string& key, const std::string& value) {
    params_.emplace_back(key, value);
  }
  [[nodiscard]] const std::string& eventToken() const { return eventToken_; }
  [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& callbackParameters() const {
    return params_;
  }

 private:
  std::string eventToken_;
  std::vector<std::pair<std::string, std::string>> params_;
};

// The attribution layer of this platform: the calls of an attribution SDK, served in process.
// Every tracked event is appended to an outbox in the data folder ("attribution/outbox.jsonl",
// one JSON object a line, written atomically) and, when an endpoint is configured, posted to
// it; a posted event leaves the outbox once the endpoint accepts it (2xx), otherwise it stays
// for the next attempt. The install's identifiers ("attribution/install.json") are made once:
// the SDK's device id and the attribution become known a short while after the first start,
// at once on later starts. The advertising id is answered on another thread. Main thread only,
// except for the advertising id's answer.
class Adjust final {
 public:
  // From the configuration's "adjust" section: "endpoint" (empty: no posting),
  // "sim_attribution_seconds", "sim_network".
  struct Settings {
    std::string endpoint;
    float attributionSeconds = 1.5f;
    std::string network = "Organic";
    size_t outboxLimit = 1000;
  };
  [[nodiscard]] static Settings SettingsFromJson(const nlohmann::json& adjustSection);
  static void SetSettings(Settings settings);

  static void start(const AdjustConfig& config);
  [[nodiscard]] static bool isStarted();
  static void trackEvent(const AdjustEvent& event);
  // Empty until the install is known to the network.
  [[nodiscard]] static std::string getAdid();
  [[nodiscard]] static std::optional<AdjustAttribution> getAttribution();
  // The answer arrives on another thread.
  static void getGoogleAdId(std::function<void(const std::string&)> onDeviceIdsRead);
  // 0: not determined (this platform has no tracking authorisation prompt).
  [[nodiscard]] static int getAppTrackingAuthorizationStatus();
  [[nodiscard]] static std::string getIdfa();
  static void requestTrackingAuthorizationWithCompletionHandler(std::function<void(int)> completion);

  [[nodiscard]] static std::string outboxPath();
  // The events not yet accepted by the endpoint, oldest first.
  [[nodiscard]] static std::vector<nlohmann::ordered_json> outbox();
  [[nodiscard]] static bool postInFlight();
  // Waits for the advertising-id threads and forgets all state (tests; the end of a run).
  static void Reset();
};

}  // namespace Zelk::AdjustSdk
