#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "sdk/ZAttributionImpl.h"
#include "sdk/ZFatId.h"

namespace Zelk {

// Gathers the device's identifiers and the install attribution, keeps both in the preferences,
// and tells a listener each time they arrive.
class ZAttributionMgr {
 public:
  static constexpr const char* PLAYERPREFS_DEVICEID = "PLAYERPREFS_DEVICEID";
  static constexpr const char* PLAYERPREFS_ATTR = "PLAYERPREFS_ATTR";

  ZAttributionMgr();
  virtual ~ZAttributionMgr();
  ZAttributionMgr(const ZAttributionMgr&) = delete;
  ZAttributionMgr& operator=(const ZAttributionMgr&) = delete;

  // Loads the stored records (a record that does not parse is logged and replaced) and asks
  // `impl` (may be null) for identifiers and attribution.
  virtual void Init(ZAttributionImpl* impl);
  // Makes `callfunc` the listener and calls it at once with the current record.
  void OnDeviceIdChange(std::function<void(const ZFatId&)> callfunc);
  void OnAttributionChange(std::function<void(const ZAttributionData&)> callfunc);

  ZFatId DeviceId;
  std::optional<ZAttributionData> AttrData;
  ZAttributionImpl* mAttrImpl = nullptr;
  std::function<void(const ZFatId&)> _DeviceIdCallfunc;
  std::function<void(const ZAttributionData&)> _AttributionCallfunc;

 private:
  void tryEmitDeviceId(const ZFatId* id);
  void tryEmitAttribution(const ZAttributionData* attr);
  // Answers that arrive after this manager is gone are dropped.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace Zelk
