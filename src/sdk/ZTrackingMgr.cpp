/*
 * Hands tracking events to a list of implementations that Init fills from the configuration: none
 * when the adjust section is not valid, a stub when use_stub_tracking is set, otherwise the Adjust
 * one. AddImpl can append more. With an empty list TrackEvent does nothing and GetAttribution
 * returns null, so callers need no separate test for tracking being off.
 */
#include "sdk/ZTrackingMgr.h"

#include <algorithm>

#include "engine/platform/Json.h"
#include "sdk/Adjust.h"
#include "sdk/ZAdjustTackingImpl.h"
#include "sdk/ZDebug.h"
#include "sdk/ZSDKBehaviour.h"
#include "services/ConfigManager.h"

namespace Zelk {

namespace {
// Walks from the root through "libs" to "adjust" and falls back to an empty object when a step is
// missing or is not an object, so callers can read members straight away. The fallback is static
// because a reference to it is returned.
const nlohmann::json& AdjustSection() {
  static const nlohmann::json empty = nlohmann::json::object();
  const nlohmann::json& root = ConfigManager::Instance().JsonNode;
  const nlohmann::json* libs = root.is_object() ? engine::Json::Find(root, "libs") : nullptr;
  const nlohmann::json* section = libs && libs->is_object() ? engine::Json::Find(*libs, "adjust") : nullptr;
  return section && section->is_object() ? *section : empty;
}
}  // namespace

ZTrackingMgr::ZTrackingMgr() = default;
ZTrackingMgr::~ZTrackingMgr() = default;

void ZTrackingMgr::Init(ZSDKBehaviour* behaviour) {
  _behaviour = behaviour;
  const ConfigManager& config = ConfigManager::Instance();
  if (!config.adjust.Vaild) {
    ZDebug::LogError("ZTrackingMgr: the configuration has no adjust section; tracking is off");
    return;
  }
  const nlohmann::json& section = AdjustSection();
  if (engine::Json::GetBool(section, "use_stub_tracking", false)) {
    ZDebug::Log("ZTrackingMgr: the configuration asks for tracking without the attribution SDK");
    _trackMgr.push_back(std::make_unique<ZStubTackingImpl>());
    return;
  }
  // The settings go in before the implementation is built, so its constructor can already rely on
  // them.
  AdjustSdk::Adjust::SetSettings(AdjustSdk::Adjust::SettingsFromJson(section));
  _trackMgr.push_back(std::make_unique<ZAdjustTackingImpl>(config.adjust, behaviour));
}

std::optional<ZTrackPairs> ZTrackingMgr::OnTrackingGlobalParams() { return std::nullopt; }

// Events without pairs get no global parameters and no key check.
void ZTrackingMgr::TrackEvent(const std::string& id) {
  for (auto& impl : _trackMgr) impl->TrackEvent(id);
}

void ZTrackingMgr::TrackEvent(const std::string& id, const ZTrackPairs& list) {
  // Tracking is off: nothing would be sent, so there is nothing to check either.
  if (_trackMgr.empty()) return;
  ZTrackPairs pairs;
  if (auto global = OnTrackingGlobalParams()) pairs = std::move(*global);
  // Global pairs come first, then the event's own. Nothing is merged, so a key present in both
  // appears twice.
  pairs.insert(pairs.end(), list.begin(), list.end());
  const auto& keys = ConfigManager::Instance().adjust.eventKeyList;
  for (const auto& [key, value] : pairs) {
    // An unlisted key is logged but its pair is still sent.
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) ZDebug::LogError("打点内容Key错误", key);
  }
  for (auto& impl : _trackMgr) impl->TrackEvent(id, pairs);
}

// The first implementation that offers an attribution side wins, so the order in which they were
// added matters.
ZAttributionImpl* ZTrackingMgr::GetAttribution() {
  for (auto& impl : _trackMgr) {
    if (ZAttributionImpl* a = impl->GetAttribution()) return a;
  }
  return nullptr;
}

void ZTrackingMgr::AddImpl(std::unique_ptr<ZTrackingImpl> impl) {
  if (impl) _trackMgr.push_back(std::move(impl));
}

}  // namespace Zelk
