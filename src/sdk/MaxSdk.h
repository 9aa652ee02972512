#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "sdk/MaxSdkCallbacks.h"

namespace Zelk {

enum class BannerPosition {
  TopLeft,
  TopCenter,
  TopRight,
  Centered,
  CenterLeft,
  CenterRight,
  BottomLeft,
  BottomCenter,
  BottomRight
};
enum class AdViewPosition {
  TopLeft,
  TopCenter,
  TopRight,
  Centered,
  CenterLeft,
  CenterRight,
  BottomLeft,
  BottomCenter,
  BottomRight
};

// The ad mediation layer of this platform: the calls and callbacks of a mediation SDK, served by
// an in-process house-ad network. Loads answer after a delay and fill by a rate (drawn from the
// game's seeded generator, so a run with a seed is reproducible); a full-screen ad is a
// promotional card drawn over the game with a countdown, while the game's sound and time are
// held; the banner and the medium rectangle are drawn where a player expects them. All its
// timing is in unscaled time, since the game is paused under a full-screen ad. Main thread only.
class MaxSdk final {
 public:
  // How the simulated network behaves; the configuration's "max" section may override each
  // value ("sim_fill_rate", "sim_load_seconds", "sim_init_seconds", "sim_interstitial_seconds",
  // "sim_rewarded_seconds").
  struct Simulation {
    float fillRate = 0.85f;
    float loadSeconds = 2.0f;
    float initSeconds = 0.5f;
    // The countdown of an interstitial before it can be closed.
    float interstitialSeconds = 5.0f;
    // How long a rewarded video must be watched to earn its reward.
    float rewardedSeconds = 15.0f;
  };
  // The full-screen ad on screen, if any.
  struct ShowingAd {
    bool active = false;
    bool rewarded = false;
    std::string adUnitId;
    std::string placement;
    float elapsed = 0;
    float duration = 0;
    bool rewardGiven = false;
    MaxAdInfo info;
  };

  [[nodiscard]] static Simulation SimulationFromJson(const nlohmann::json& maxSection);
  static void SetSimulation(const Simulation& simulation);
  [[nodiscard]] static const Simulation& simulation();

  static void SetSdkKey(const std::string& sdkKey);
  static void SetUserId(const std::string& userId);
  // Starts the SDK; OnSdkInitializedEvent follows after the start-up delay. Refused (logged)
  // without an SDK key.
  static void InitializeSdk();
  [[nodiscard]] static bool IsInitialized();
  static void SetIsAgeRestrictedUser(bool restricted);
  static void SetDoNotSell(bool doNotSell);

  static void LoadInterstitial(const std::string& adUnitId);
  [[nodiscard]] static bool IsInterstitialReady(const std::string& adUnitId);
  static void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {});
  static void LoadRewardedAd(const std::string& adUnitId);
  [[nodiscard]] static bool IsRewardedAdReady(const std::string& adUnitId);
  static void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {});

  // A banner or rectangle asked to show before it is created is remembered and shown once it is.
  static void CreateBanner(const std::string& adUnitId, BannerPosition position);
  static void ShowBanner(const std::string& adUnitId);
  static void HideBanner(const std::string& adUnitId);
  static void CreateMRec(const std::string& adUnitId, AdViewPosition position);
  static void ShowMRec(const std::string& adUnitId);
  static void HideMRec(const std::string& adUnitId);
  [[nodiscard]] static bool IsBannerShowing();
  [[nodiscard]] static bool IsMRecShowing();

  // Writes the state of every unit to the log (the keys never appear).
  static void ShowMediationDebugger();

  [[nodiscard]] static const ShowingAd& showingAd();
  // The player's actions on the full-screen ad (its buttons call these). Closing an interstitial
  // before its countdown ends is refused; closing a rewarded video early forfeits the reward.
  static bool CloseFullscreenAd();
  static void ClickFullscreenAd();
  static void ClickBanner();
  static void ClickMRec();

  // Advances start-up, loads and the ad on screen; called once a frame by the layer's runner.
  static void Tick(float unscaledDeltaTime);
  // Removes the layer's screen objects and forgets all state and subscribers (tests).
  static void Shutdown();
};

}  // namespace Zelk
