/*
 * Sends tracking events to the Adjust SDK and fetches identifiers and attribution from it, with a
 * stub that answers locally. The constructor starts the SDK, and the other calls rely on that.
 * Values the SDK does not have yet are asked for again by a routine on the SDK behaviour, so
 * answers may come during the call or later. The stub calls back before its methods return, so
 * callers must be ready for both.
 */
#include "sdk/ZAdjustTackingImpl.h"

#include "engine/platform/Application.h"
#include "engine/platform/SystemInfo.h"
#include "sdk/Adjust.h"
#include "sdk/Loom.h"
#include "sdk/ZDebug.h"
#include "sdk/ZHelper.h"
#include "sdk/ZSDKBehaviour.h"

namespace Zelk {

using namespace AdjustSdk;

ZAdjustTackingImpl::ZAdjustTackingImpl(const ConfigManager::Adjust& config, ZSDKBehaviour* sdk) {
  _events = config.events;
  // Editor and debug builds report to the sandbox, which keeps their events out of production
  // data.
  const AdjustEnvironment environment = engine::Application::isEditor() || engine::Application::isDebugBuild()
                                            ? AdjustEnvironment::Sandbox
                                            : AdjustEnvironment::Production;
  AdjustConfig adjustConfig(config.AppID, environment);
  adjustConfig.setLogLevel(AdjustLogLevel::Verbose);
  adjustConfig.setLogDelegate([](const std::string& line) { ZDebug::Log(line); });
  adjustConfig.setAttributionChangedDelegate(
      [](const AdjustAttribution&) { ZDebug::LogError("AttributionChangedCallback"); });
  Adjust::start(adjustConfig);
  _mSDK = sdk;
}

void ZAdjustTackingImpl::TrackEvent(const std::string& id) { TrackEvent(id, {}); }

void ZAdjustTackingImpl::TrackEvent(const std::string& id, const ZTrackPairs& list) {
  // Callers pass the game's own event name, and the configuration maps it to the token AdjustEvent
  // needs. A name without an entry is logged and nothing is sent.
  auto it = _events.find(id);
  if (it == _events.end()) {
    ZDebug::LogError("TrackEvent 错误的key:", id);
    return;
  }
  AdjustEvent event(it->second);
  for (const auto& [key, value] : list) event.addCallbackParameter(key, value);
  Adjust::trackEvent(event);
}

// One request can call back up to three times: during this call with what is known now, later with
// the advertising id, and later with the user id if it was empty at first.
void ZAdjustTackingImpl::GetID(IdCallback callfunc) {
  ZFatId record;
  const std::string adid = Adjust::getAdid();
  if (adid.empty()) {
    if (ZSDKBehaviour* sdk = _mSDK.Get()) {
      sdk->StartCoroutine(ZHelper::WaitUntil(
          [callfunc] {
            // Asked again on each check; returning false keeps the wait going, and true ends it
            // after the one delivery.
            const std::string later = Adjust::getAdid();
            if (later.empty()) return false;
            ZFatId answer;
            answer.UpdateId(ZIdEnum::USERID, later);
            callfunc(answer);
            return true;
          },
          1.0f));
    }
  } else {
    record.UpdateId(ZIdEnum::USERID, adid);
  }
  // This platform takes the Android path: the device id doubles as the Android id, and the
  // advertising id is answered on another thread.
  record.UpdateId(ZIdEnum::ANDROIDID, engine::SystemInfo::deviceUniqueIdentifier());
  Loom::Current();  // made here, on the main thread, before the answer can arrive
  Adjust::getGoogleAdId([callfunc](const std::string& gaid) {
    // The answer arrives on another thread, so it is handed over before the callback touches any
    // game state.
    Loom::QueueOnMainThread([callfunc, gaid] {
      ZFatId answer;
      answer.UpdateId(ZIdEnum::GAID, gaid);
      callfunc(answer);
    });
  });
  // The IDFA is added only when the status is 3; otherwise the record goes out without it.
  if (Adjust::getAppTrackingAuthorizationStatus() == 3) record.UpdateId(ZIdEnum::IDFA, Adjust::getIdfa());
  callfunc(record);
}

bool ZAdjustTackingImpl::TryEmitAttribution() {
  auto attribution = Adjust::getAttribution();
  // False means nothing was delivered, which makes the waiting routine try again.
  if (!attribution || !attrCallfunc) return false;
  ZDebug::LogError("Attribution:", attribution->network);
  attrCallfunc(ZAttributionData{attribution->network});
  return true;
}

void ZAdjustTackingImpl::GetAttribution(AttributionCallback callfunc) {
  // Stored before the first attempt, because TryEmitAttribution delivers through this field.
  attrCallfunc = std::move(callfunc);
  if (TryEmitAttribution()) return;
  if (ZSDKBehaviour* sdk = _mSDK.Get()) {
    sdk->StartCoroutine(ZHelper::WaitUntil([this] { return TryEmitAttribution(); }, 1.0f));
  }
}

void ZAdjustTackingImpl::RequestIdfa(IdfaCallback callfunc) {
  Adjust::requestTrackingAuthorizationWithCompletionHandler([callfunc](int status) {
    // The status may come after this method has returned. Any status but 3 is answered with an
    // empty optional, so the caller still gets a reply.
    if (!callfunc) return;
    if (status == 3) {
      callfunc(Adjust::getIdfa());
    } else {
      callfunc(std::nullopt);
    }
  });
}

void ZStubTackingImpl::TrackEvent(const std::string& id) { ZDebug::Log("TrackEvent:", id); }

void ZStubTackingImpl::TrackEvent(const std::string& id, const ZTrackPairs& list) {
  std::string line = "TrackEvent: " + id + "  ";
  // The id "win" with pairs a=1 and b=2 gives "TrackEvent: win  (a, 1)(b, 2)".
  for (const auto& [key, value] : list) line += "(" + key + ", " + value + ")";
  ZDebug::Log(line);
}

void ZStubTackingImpl::GetID(IdCallback callfunc) {
  ZFatId record;
  record.UpdateId(ZIdEnum::USERID, "stub");
  if (callfunc) callfunc(record);
}

void ZStubTackingImpl::GetAttribution(AttributionCallback callfunc) {
  if (callfunc) callfunc(ZAttributionData{"Organic"});
}

void ZStubTackingImpl::RequestIdfa(IdfaCallback callfunc) {
  if (callfunc) callfunc(std::string("stub"));
}

}  // namespace Zelk
