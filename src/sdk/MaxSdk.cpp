/*
 * Simulates an ad network in process: requests only record what is wanted in one shared State, and
 * Tick later turns them into answers through the static events of MaxSdkCallbacks. A full-screen
 * unit goes from load to ready to shown, and each show uses up the loaded ad. Banners and
 * rectangles skip loading; they need both a create and a show call, in either order. Time passes
 * only while something calls Tick, which is why requests that need an answer first make sure the
 * screen object exists. State is changed before the matching event goes out, because handlers may
 * call straight back into this class.
 */
#include "sdk/MaxSdk.h"

#include <map>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "sdk/MaxAdScreen.h"
#include "sdk/SdkViews.h"
#include "sdk/ZText.h"

namespace Zelk {

// The events are static and listed by hand, so a new one must be added here too, or its
// subscribers would outlive Shutdown.
void MaxSdkCallbacks::ClearAll() {
  OnSdkInitializedEvent.Clear();
  Interstitial::OnAdLoadedEvent.Clear();
  Interstitial::OnAdLoadFailedEvent.Clear();
  Interstitial::OnAdDisplayedEvent.Clear();
  Interstitial::OnAdDisplayFailedEvent.Clear();
  Interstitial::OnAdClickedEvent.Clear();
  Interstitial::OnAdRevenuePaidEvent.Clear();
  Interstitial::OnAdHiddenEvent.Clear();
  Rewarded::OnAdLoadedEvent.Clear();
  Rewarded::OnAdLoadFailedEvent.Clear();
  Rewarded::OnAdDisplayedEvent.Clear();
  Rewarded::OnAdDisplayFailedEvent.Clear();
  Rewarded::OnAdClickedEvent.Clear();
  Rewarded::OnAdRevenuePaidEvent.Clear();
  Rewarded::OnAdReceivedRewardEvent.Clear();
  Rewarded::OnAdHiddenEvent.Clear();
  Banner::OnAdClickedEvent.Clear();
  Banner::OnAdRevenuePaidEvent.Clear();
  MRec::OnAdClickedEvent.Clear();
  MRec::OnAdRevenuePaidEvent.Clear();
}

namespace {

constexpr const char* kNetworkName = "Tarnwick House Ads";
// Error codes of the answers (the mediation layer's own numbering).
constexpr int kNoFill = 204;
constexpr int kNotInitialized = -1;
constexpr int kNoUnit = -5603;
// This code and the next go out with OnAdDisplayFailedEvent, the ones above with
// OnAdLoadFailedEvent.
constexpr int kNotReady = -24;
constexpr int kAlreadyShowing = -23;

// A unit is idle, loading or ready, and loading and ready are not true together: Load refuses a
// unit in either state, and Tick clears one before setting the other. A failed load returns the
// unit to idle, and nothing retries it until Load is called again.
struct UnitState {
  bool loading = false;
  bool failNext = false;  // a load asked for before start-up fails
  float loadLeft = 0;
  bool ready = false;
};

struct ViewState {
  bool created = false;
  bool wanted = false;  // asked to show, maybe before it was created
  int position = 0;
};

struct State {
  MaxSdk::Simulation sim;
  std::string sdkKey;
  std::string userId;
  bool initializing = false;
  float initLeft = 0;
  bool initialized = false;
  std::map<std::string, UnitState> interstitials;
  std::map<std::string, UnitState> rewardeds;
  std::map<std::string, ViewState> banners;
  std::map<std::string, ViewState> mrecs;
  // The one banner on screen, or empty for none; showing another unit replaces it. The rectangle
  // below works the same way.
  std::string shownBanner;
  std::string shownMRec;
  MaxSdk::ShowingAd showing;
  // The game's values from before the ad, meaningful only while a full-screen ad is up.
  float savedTimeScale = 1;
  bool savedAudioPause = false;
  engine::Handle<engine::GameObject> screen;
};

// Built on first use and kept in place: Shutdown assigns a fresh State into the same object, so
// references to it stay valid.
State& S() {
  static State state;
  return state;
}

void EnsureScreen() {
  State& s = S();
  if (!s.screen.Get()) s.screen = BuildMaxAdsCanvas();
}

void RefreshScreen() {
  if (engine::GameObject* go = S().screen.Get()) {
    if (auto* screen = go->GetComponent<MaxAdScreen>()) screen->Refresh();
  }
}

MaxAdInfo InfoFor(const std::string& unit, const char* format, const std::string& placement = {}) {
  MaxAdInfo info;
  info.AdUnitIdentifier = unit;
  info.AdFormat = format;
  info.NetworkName = kNetworkName;
  info.Placement = placement;
  return info;
}

void Load(std::map<std::string, UnitState>& units, const std::string& unit, const char* what) {
  UnitState& u = units[unit];
  if (u.loading || u.ready) return;  // the network ignores a repeated load
  u.loading = true;
  u.loadLeft = S().sim.loadSeconds;
  // Decided when the load is asked for, not when it is answered. With the default times, a load
  // requested together with InitializeSdk still fails after 2 s, although start-up was done after
  // 0.5 s.
  u.failNext = !S().initialized || unit.empty();
  if (!S().initialized) engine::Log::Error("MaxSdk: {} load of {} before the SDK is initialised", what, unit);
  EnsureScreen();  // its runner answers the load
}

// Revenue of one impression in dollars: a small random amount, as house ads earn.
double DrawRevenue() { return 0.001 + 0.02 * static_cast<double>(engine::Random::value()); }

// The calls must alternate. A second pause in a row would save the paused values, 0 and true, as
// the ones to return to, and the game would stay frozen after the ad.
void Pause(bool pause) {
  State& s = S();
  if (pause) {
    s.savedTimeScale = engine::Time::timeScale();
    s.savedAudioPause = engine::AudioListener::pause();
    engine::Time::SetTimeScale(0);
    engine::AudioListener::SetPause(true);
    // A finger held on the game when the ad came up must not keep firing under it.
    if (auto* input = engine::Input::System()) input->ReleaseAll();
  } else {
    // Unless something else set a time scale meanwhile.
    if (engine::Time::timeScale() == 0) engine::Time::SetTimeScale(s.savedTimeScale);
    engine::AudioListener::SetPause(s.savedAudioPause);
  }
}

// Both refusals come before any state changes, so an ad turned away because another is showing
// stays ready for a later try. The check for a showing ad also keeps Pause from being entered
// twice.
void ShowFullscreen(bool rewarded, const std::string& unit, const std::string& placement) {
  State& s = S();
  auto& units = rewarded ? s.rewardeds : s.interstitials;
  const char* format = rewarded ? "REWARDED" : "INTER";
  auto& displayFailed = rewarded ? MaxSdkCallbacks::Rewarded::OnAdDisplayFailedEvent
                                 : MaxSdkCallbacks::Interstitial::OnAdDisplayFailedEvent;
  MaxAdInfo info = InfoFor(unit, format, placement);
  auto it = units.find(unit);
  if (it == units.end() || !it->second.ready) {
    engine::Log::Warn("MaxSdk: {} {} shown while not ready", format, unit);
    displayFailed.Invoke(unit, MaxErrorInfo{kNotReady, "Ad not ready"}, info);
    return;
  }
  if (s.showing.active) {
    displayFailed.Invoke(unit, MaxErrorInfo{kAlreadyShowing, "Another ad is showing"}, info);
    return;
  }
  // One load pays for one show; the caller must load again for the next.
  it->second.ready = false;
  // Drawn once and kept in the showing ad, so the click, reward and hidden events report the same
  // amount as the revenue event. A draw of 0.5 gives 0.001 + 0.02 * 0.5 = 0.011 dollars.
  info.Revenue = DrawRevenue();
  s.showing = MaxSdk::ShowingAd{};
  s.showing.active = true;
  s.showing.rewarded = rewarded;
  s.showing.adUnitId = unit;
  s.showing.placement = placement;
  s.showing.duration = rewarded ? s.sim.rewardedSeconds : s.sim.interstitialSeconds;
  s.showing.info = info;
  EnsureScreen();
  Pause(true);
  RefreshScreen();
  engine::Log::Info("MaxSdk: showing {} {} at placement '{}', revenue {} USD", format, unit, placement,
                    engine::FormatNumber(info.Revenue));
  // The events go out last, when the ad is already active and the game held, so a handler that
  // asks for showingAd() sees the new ad.
  if (rewarded) {
    MaxSdkCallbacks::Rewarded::OnAdDisplayedEvent.Invoke(unit, info);
    MaxSdkCallbacks::Rewarded::OnAdRevenuePaidEvent.Invoke(unit, info);
  } else {
    MaxSdkCallbacks::Interstitial::OnAdDisplayedEvent.Invoke(unit, info);
    MaxSdkCallbacks::Interstitial::OnAdRevenuePaidEvent.Invoke(unit, info);
  }
}

// Creating alone shows nothing. The view appears here only if ShowView has set its wanted flag and
// HideView has not cleared it since: show, hide, create leaves the screen without it.
void CreateView(std::map<std::string, ViewState>& views, std::string& shown, const std::string& unit,
                int position, bool banner) {
  if (unit.empty()) {
    engine::Log::Error("MaxSdk: {} created without an ad unit id", banner ? "banner" : "rectangle");
    return;
  }
  ViewState& v = views[unit];
  v.created = true;
  v.position = position;
  EnsureScreen();
  if (v.wanted) {
    shown = unit;
    const MaxAdInfo info = InfoFor(unit, banner ? "BANNER" : "MREC");
    RefreshScreen();
    if (banner) {
      MaxSdkCallbacks::Banner::OnAdRevenuePaidEvent.Invoke(unit, info);
    } else {
      MaxSdkCallbacks::MRec::OnAdRevenuePaidEvent.Invoke(unit, info);
    }
  }
}

void ShowView(std::map<std::string, ViewState>& views, std::string& shown, const std::string& unit,
              bool banner) {
  ViewState& v = views[unit];
  v.wanted = true;
  if (!v.created) {
    engine::Log::Info("MaxSdk: {} {} asked for before it exists; it shows once it is created",
                      banner ? "banner" : "rectangle", unit);
    return;
  }
  // An impression is paid when the view appears, not on each call. Showing the unit already on
  // screen earns nothing; hiding it and showing it again counts anew.
  const bool wasShown = shown == unit;
  shown = unit;
  RefreshScreen();
  if (!wasShown) {
    MaxAdInfo info = InfoFor(unit, banner ? "BANNER" : "MREC");
    info.Revenue = DrawRevenue();
    if (banner) {
      MaxSdkCallbacks::Banner::OnAdRevenuePaidEvent.Invoke(unit, info);
    } else {
      MaxSdkCallbacks::MRec::OnAdRevenuePaidEvent.Invoke(unit, info);
    }
  }
}

void HideView(std::map<std::string, ViewState>& views, std::string& shown, const std::string& unit) {
  // Also cancels a show still waiting for its create. Hiding a unit that is not the one on screen
  // leaves the other in place, and hiding the shown one does not bring back a unit it had
  // replaced.
  views[unit].wanted = false;
  if (shown == unit) shown.clear();
  RefreshScreen();
}

// Reads any bounded number, the fill rate included. A missing key falls back silently; a wrong
// type or range is logged first.
float ReadSeconds(const nlohmann::json& section, const char* key, float fallback, float min, float max) {
  auto it = section.find(key);
  if (it == section.end()) return fallback;
  if (!it->is_number()) {
    engine::Log::Warn("MaxSdk: setting {} is not a number; using {}", key, engine::FormatNumber(fallback));
    return fallback;
  }
  const float v = it->get<float>();
  // Written as a negated test so that NaN, which fails both comparisons, is refused too. Both
  // limits are themselves allowed.
  if (!(v >= min && v <= max)) {
    engine::Log::Warn("MaxSdk: setting {} = {} is outside {}..{}; using {}", key, engine::FormatNumber(v),
                      engine::FormatNumber(min), engine::FormatNumber(max), engine::FormatNumber(fallback));
    return fallback;
  }
  return v;
}

}  // namespace

MaxSdk::Simulation MaxSdk::SimulationFromJson(const nlohmann::json& maxSection) {
  Simulation sim;
  // Each value is checked on its own, so one bad entry leaves the others in force: a fill rate of
  // 1.5 falls back to 0.85 while a valid load time beside it is used. A section that is not an
  // object gives the defaults throughout.
  if (!maxSection.is_object()) return sim;
  sim.fillRate = ReadSeconds(maxSection, "sim_fill_rate", sim.fillRate, 0, 1);
  sim.loadSeconds = ReadSeconds(maxSection, "sim_load_seconds", sim.loadSeconds, 0, 600);
  sim.initSeconds = ReadSeconds(maxSection, "sim_init_seconds", sim.initSeconds, 0, 600);
  sim.interstitialSeconds =
      ReadSeconds(maxSection, "sim_interstitial_seconds", sim.interstitialSeconds, 0, 600);
  sim.rewardedSeconds = ReadSeconds(maxSection, "sim_rewarded_seconds", sim.rewardedSeconds, 0, 600);
  return sim;
}

// Delays are copied when a start-up, load or show begins, so those under way keep their old
// length. The fill rate is read when a load is answered, so it applies to pending loads as well.
void MaxSdk::SetSimulation(const Simulation& simulation) { S().sim = simulation; }
const MaxSdk::Simulation& MaxSdk::simulation() { return S().sim; }

void MaxSdk::SetSdkKey(const std::string& sdkKey) { S().sdkKey = sdkKey; }
void MaxSdk::SetUserId(const std::string& userId) { S().userId = userId; }

void MaxSdk::InitializeSdk() {
  State& s = S();
  // A repeated call neither restarts the delay nor raises the event again.
  if (s.initialized || s.initializing) return;
  if (s.sdkKey.empty()) {
    engine::Log::Error("MaxSdk: no SDK key is configured; the ad network stays off");
    return;
  }
  engine::Log::Info("MaxSdk: initialising with key {} and user id '{}'", MaskSecret(s.sdkKey), s.userId);
  s.initializing = true;
  // Even a delay of 0 is answered by a later Tick, not inside this call, so a caller may still
  // subscribe right after it.
  s.initLeft = s.sim.initSeconds;
  EnsureScreen();
}

bool MaxSdk::IsInitialized() { return S().initialized; }
void MaxSdk::SetIsAgeRestrictedUser(bool restricted) {
  engine::Log::Info("MaxSdk: age-restricted user {}", ToText(restricted));
}
void MaxSdk::SetDoNotSell(bool doNotSell) { engine::Log::Info("MaxSdk: do not sell {}", ToText(doNotSell)); }

void MaxSdk::LoadInterstitial(const std::string& adUnitId) {
  Load(S().interstitials, adUnitId, "interstitial");
}
bool MaxSdk::IsInterstitialReady(const std::string& adUnitId) {
  // Looked up with find, since indexing the map would add an entry for each unit merely asked
  // about.
  auto it = S().interstitials.find(adUnitId);
  return it != S().interstitials.end() && it->second.ready;
}
void MaxSdk::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
  ShowFullscreen(false, adUnitId, placement);
}
void MaxSdk::LoadRewardedAd(const std::string& adUnitId) { Load(S().rewardeds, adUnitId, "rewarded"); }
bool MaxSdk::IsRewardedAdReady(const std::string& adUnitId) {
  auto it = S().rewardeds.find(adUnitId);
  return it != S().rewardeds.end() && it->second.ready;
}
void MaxSdk::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
  ShowFullscreen(true, adUnitId, placement);
}

void MaxSdk::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  CreateView(S().banners, S().shownBanner, adUnitId, static_cast<int>(position), true);
}
void MaxSdk::ShowBanner(const std::string& adUnitId) {
  ShowView(S().banners, S().shownBanner, adUnitId, true);
}
void MaxSdk::HideBanner(const std::string& adUnitId) { HideView(S().banners, S().shownBanner, adUnitId); }
void MaxSdk::CreateMRec(const std::string& adUnitId, AdViewPosition position) {
  CreateView(S().mrecs, S().shownMRec, adUnitId, static_cast<int>(position), false);
}
void MaxSdk::ShowMRec(const std::string& adUnitId) { ShowView(S().mrecs, S().shownMRec, adUnitId, false); }
void MaxSdk::HideMRec(const std::string& adUnitId) { HideView(S().mrecs, S().shownMRec, adUnitId); }
// Tells whether a banner is set to show, not whether it is visible: MaxAdScreen hides it under a
// full-screen ad while this still returns true.
bool MaxSdk::IsBannerShowing() { return !S().shownBanner.empty(); }
bool MaxSdk::IsMRecShowing() { return !S().shownMRec.empty(); }

void MaxSdk::ShowMediationDebugger() {
  const State& s = S();
  engine::Log::Info("MaxSdk debugger: key {}, initialised {}, user id '{}', fill rate {}",
                    MaskSecret(s.sdkKey), ToText(s.initialized), s.userId,
                    engine::FormatNumber(s.sim.fillRate));
  // Both maps have the same type, so the address tells below which format a unit belongs to.
  for (const auto* units : {&s.interstitials, &s.rewardeds}) {
    for (const auto& [unit, u] : *units) {
      engine::Log::Info("MaxSdk debugger: {} {}: loading {}, ready {}",
                        units == &s.interstitials ? "INTER" : "REWARDED", unit, ToText(u.loading),
                        ToText(u.ready));
    }
  }
  for (const auto& [unit, v] : s.banners) {
    engine::Log::Info("MaxSdk debugger: BANNER {}: created {}, shown {}", unit, ToText(v.created),
                      ToText(s.shownBanner == unit));
  }
  for (const auto& [unit, v] : s.mrecs) {
    engine::Log::Info("MaxSdk debugger: MREC {}: created {}, shown {}", unit, ToText(v.created),
                      ToText(s.shownMRec == unit));
  }
}

const MaxSdk::ShowingAd& MaxSdk::showingAd() { return S().showing; }

bool MaxSdk::CloseFullscreenAd() {
  State& s = S();
  if (!s.showing.active) return false;
  // At the default 5 s, an interstitial is refused at 4.9 s and closes from 5 s on. A rewarded
  // video passes at any time.
  if (!s.showing.rewarded && s.showing.elapsed < s.showing.duration) return false;
  // Copied because the shared record is cleared next. With that done and the game resumed before
  // the hidden event, its handler can show another ad at once, and that ad's pause saves the
  // game's real time scale.
  const ShowingAd ad = s.showing;
  s.showing = ShowingAd{};
  Pause(false);
  RefreshScreen();
  engine::Log::Info("MaxSdk: {} {} closed after {} s{}", ad.rewarded ? "REWARDED" : "INTER", ad.adUnitId,
                    engine::FormatNumber(ad.elapsed), ad.rewarded && !ad.rewardGiven ? " (no reward)" : "");
  if (ad.rewarded) {
    MaxSdkCallbacks::Rewarded::OnAdHiddenEvent.Invoke(ad.adUnitId, ad.info);
  } else {
    MaxSdkCallbacks::Interstitial::OnAdHiddenEvent.Invoke(ad.adUnitId, ad.info);
  }
  return true;
}

void MaxSdk::ClickFullscreenAd() {
  const ShowingAd& ad = S().showing;
  if (!ad.active) return;
  // Copies, because a click handler may close the ad, which resets the record that the reference
  // points to.
  const std::string unit = ad.adUnitId;
  const MaxAdInfo info = ad.info;
  if (ad.rewarded) {
    MaxSdkCallbacks::Rewarded::OnAdClickedEvent.Invoke(unit, info);
  } else {
    MaxSdkCallbacks::Interstitial::OnAdClickedEvent.Invoke(unit, info);
  }
}

void MaxSdk::ClickBanner() {
  // A copy, since a handler that hides the banner clears the shared string during the call.
  // ClickMRec does the same.
  const std::string unit = S().shownBanner;
  if (!unit.empty()) MaxSdkCallbacks::Banner::OnAdClickedEvent.Invoke(unit, InfoFor(unit, "BANNER"));
}

void MaxSdk::ClickMRec() {
  const std::string unit = S().shownMRec;
  if (!unit.empty()) MaxSdkCallbacks::MRec::OnAdClickedEvent.Invoke(unit, InfoFor(unit, "MREC"));
}

// Works in a fixed order: start-up, loads, then the ad on screen. A negative or NaN time step
// counts as 0, so the countdowns never run backwards.
void MaxSdk::Tick(float unscaledDeltaTime) {
  State& s = S();
  const float dt = unscaledDeltaTime > 0 ? unscaledDeltaTime : 0;
  if (s.initializing) {
    s.initLeft -= dt;
    if (s.initLeft <= 0) {
      s.initializing = false;
      // Set before the event, so that a load started by its handler is not marked to fail. That
      // load is also counted down by the loop below in this same Tick.
      s.initialized = true;
      engine::Log::Info("MaxSdk: initialised");
      MaxSdkCallbacks::OnSdkInitializedEvent.Invoke(MaxSdkConfiguration{true});
    }
  }
  // Answers are collected first: a callback may start a new load.
  struct Answer {
    bool rewarded;
    std::string unit;
    bool filled;
    MaxErrorInfo error;
  };
  std::vector<Answer> answers;
  for (auto* units : {&s.interstitials, &s.rewardeds}) {
    for (auto& [unit, u] : *units) {
      if (!u.loading) continue;
      u.loadLeft -= dt;
      if (u.loadLeft > 0) continue;
      u.loading = false;
      Answer a{units == &s.rewardeds, unit, false, {}};
      // Tested before failNext, which Load sets for an empty id as well; the other way round a
      // missing id would be reported as an SDK that has not started.
      if (unit.empty()) {
        a.error = {kNoUnit, "No ad unit id"};
      } else if (u.failNext) {
        a.error = {kNotInitialized, "SDK not initialised"};
      } else if (engine::Random::value() < s.sim.fillRate) {
        // The draw was below the fill rate: at the default 0.85, a draw of 0.84 fills and one of
        // 0.9 gives no fill. Loads that fail for the reasons above take no draw from the
        // generator.
        a.filled = true;
        u.ready = true;
      } else {
        a.error = {kNoFill, "No Fill"};
      }
      u.failNext = false;
      answers.push_back(std::move(a));
    }
  }
  // By now every due unit has its final state, so a loaded handler finds its ad ready. A failure
  // handler may load again straight away; the new request waits for a later Tick even with a load
  // time of 0, so retries cannot loop within one frame.
  for (const Answer& a : answers) {
    const MaxAdInfo info = InfoFor(a.unit, a.rewarded ? "REWARDED" : "INTER");
    if (a.rewarded) {
      if (a.filled) {
        MaxSdkCallbacks::Rewarded::OnAdLoadedEvent.Invoke(a.unit, info);
      } else {
        MaxSdkCallbacks::Rewarded::OnAdLoadFailedEvent.Invoke(a.unit, a.error);
      }
    } else if (a.filled) {
      MaxSdkCallbacks::Interstitial::OnAdLoadedEvent.Invoke(a.unit, info);
    } else {
      MaxSdkCallbacks::Interstitial::OnAdLoadFailedEvent.Invoke(a.unit, a.error);
    }
  }
  if (s.showing.active) {
    s.showing.elapsed += dt;
    // Pays the reward once, at the first Tick that reaches the full duration, and leaves the ad up
    // until CloseFullscreenAd. An interstitial gets no event here; the end of its countdown only
    // makes closing possible.
    if (s.showing.rewarded && !s.showing.rewardGiven && s.showing.elapsed >= s.showing.duration) {
      // Set before the event so the reward cannot be paid twice. The unit and info are copied
      // because the handler may close the ad and so reset the record.
      s.showing.rewardGiven = true;
      const std::string unit = s.showing.adUnitId;
      const MaxAdInfo info = s.showing.info;
      engine::Log::Info("MaxSdk: REWARDED {} watched to the end", unit);
      MaxSdkCallbacks::Rewarded::OnAdReceivedRewardEvent.Invoke(unit, MaxReward{"reward", 1}, info);
    }
  }
}

void MaxSdk::Shutdown() {
  State& s = S();
  // Has to come before the state is replaced, since the time scale and sound setting to restore
  // are kept in it. The screen is destroyed first for the same reason: its handle is there too. An
  // ad cut off this way raises no hidden event.
  if (s.showing.active) Pause(false);
  if (engine::GameObject* go = s.screen.Get()) engine::Object::DestroyImmediate(go);
  s = State{};
  MaxSdkCallbacks::ClearAll();
}

}  // namespace Zelk
