#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "sdk/ZTrackingImpl.h"

namespace Zelk {

class ZSDKBehaviour;

// Forwards the game's named events to every tracking implementation in order.
class ZTrackingMgr {
 public:
  ZTrackingMgr();
  virtual ~ZTrackingMgr();
  ZTrackingMgr(const ZTrackingMgr&) = delete;
  ZTrackingMgr& operator=(const ZTrackingMgr&) = delete;

  // Keeps the root component and adds the attribution-SDK implementation made from the
  // configuration (or the stub implementation when the configuration asks for it).
  virtual void Init(ZSDKBehaviour* behaviour);
  // Pairs put ahead of the pairs of every event sent with pairs; none here.
  [[nodiscard]] virtual std::optional<ZTrackPairs> OnTrackingGlobalParams();

  void TrackEvent(const std::string& id);
  // Unknown pair keys are logged ("打点内容Key错误" + key) and sent all the same.
  void TrackEvent(const std::string& id, const ZTrackPairs& list);
  // The first implementation's attribution side, in list order, or null.
  [[nodiscard]] ZAttributionImpl* GetAttribution();

  // Adds an implementation after the ones Init made (also used by tests with a recording one).
  void AddImpl(std::unique_ptr<ZTrackingImpl> impl);
  [[nodiscard]] const std::vector<std::unique_ptr<ZTrackingImpl>>& impls() const { return _trackMgr; }

 protected:
  std::vector<std::unique_ptr<ZTrackingImpl>> _trackMgr;
  engine::Handle<ZSDKBehaviour> _behaviour;
};

}  // namespace Zelk
