/*
 * Restores the stored identifiers and attribution, then lets the implementation's answers update
 * and save them. Init registers callbacks that lead to the two tryEmit methods, which store a
 * record first and notify the listener after. Listeners may be set before or after Init, because
 * registering one replays what is already held.
 */
#include "sdk/ZAttributionMgr.h"

#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SystemInfo.h"
#include "sdk/ZDebug.h"

namespace Zelk {

ZAttributionMgr::ZAttributionMgr() = default;
ZAttributionMgr::~ZAttributionMgr() = default;

void ZAttributionMgr::Init(ZAttributionImpl* impl) {
  mAttrImpl = impl;
  DeviceId = ZFatId{};
  const std::string stored = engine::PlayerPrefs::GetString(PLAYERPREFS_DEVICEID);
  // An empty string means no record yet, as on a first run, and is not logged as a parse failure.
  if (!stored.empty() && !DeviceId.UpdateFromJson(stored)) {
    // Never trusted: the record is rebuilt from the identifiers that arrive now.
    ZDebug::LogError("ZAttributionMgr: the stored", PLAYERPREFS_DEVICEID,
                     "record does not parse; it is replaced");
    engine::PlayerPrefs::DeleteKey(PLAYERPREFS_DEVICEID);
  }
  DeviceId.UpdateId(ZIdEnum::DEVICEID, engine::SystemInfo::deviceUniqueIdentifier());
  // The callbacks hold only a weak reference to life_. Once the manager is destroyed the lock
  // fails and `this` is not touched.
  std::weak_ptr<int> alive = life_;
  if (impl) {
    impl->GetID([this, alive](const ZFatId& id) {
      if (alive.lock()) tryEmitDeviceId(&id);
    });
  }
  // Loaded before the implementation is asked, since it may answer inside the call, as the stub
  // does; loading afterwards would overwrite the fresh answer with the old record.
  if (engine::PlayerPrefs::HasKey(PLAYERPREFS_ATTR)) {
    AttrData = ZAttributionData::FromJson(engine::PlayerPrefs::GetString(PLAYERPREFS_ATTR));
    if (!AttrData) {
      ZDebug::LogError("ZAttributionMgr: the stored", PLAYERPREFS_ATTR,
                       "record does not parse; it is dropped");
      engine::PlayerPrefs::DeleteKey(PLAYERPREFS_ATTR);
    }
  }
  if (impl) {
    impl->GetAttribution([this, alive](const ZAttributionData& attr) {
      if (alive.lock()) tryEmitAttribution(&attr);
    });
  }
}

void ZAttributionMgr::OnDeviceIdChange(std::function<void(const ZFatId&)> callfunc) {
  _DeviceIdCallfunc = std::move(callfunc);
  if (_DeviceIdCallfunc) _DeviceIdCallfunc(DeviceId);
}

void ZAttributionMgr::OnAttributionChange(std::function<void(const ZAttributionData&)> callfunc) {
  _AttributionCallfunc = std::move(callfunc);
  // Unlike the device record, attribution may not exist yet; the listener then first hears of it
  // from tryEmitAttribution.
  if (_AttributionCallfunc && AttrData) _AttributionCallfunc(*AttrData);
}

void ZAttributionMgr::tryEmitDeviceId(const ZFatId* id) {
  // Preferences are written only when Merge returns true, but the listener is called for every
  // answer.
  if (id && DeviceId.Merge(*id)) {
    engine::PlayerPrefs::SetString(PLAYERPREFS_DEVICEID, DeviceId.ToJson());
    engine::PlayerPrefs::Save();
  }
  if (_DeviceIdCallfunc) _DeviceIdCallfunc(DeviceId);
}

void ZAttributionMgr::tryEmitAttribution(const ZAttributionData* attr) {
  if (attr) {
    AttrData = *attr;
    engine::PlayerPrefs::SetString(PLAYERPREFS_ATTR, attr->ToJson());
    engine::PlayerPrefs::Save();
  }
  if (AttrData && _AttributionCallfunc) _AttributionCallfunc(*AttrData);
}

}  // namespace Zelk
