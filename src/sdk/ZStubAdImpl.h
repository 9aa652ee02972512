#pragma once
#include <string>

#include "sdk/ZAdImpl.h"

namespace Zelk {

// An ad implementation without a network: tips say what an ad would do, and outcomes are drawn
// at random (about one in five loads, shows and rewards fail).
class ZStubAdImpl final : public ZAdImpl {
 public:
  ZStubAdImpl(engine::MonoBehaviour* behaviour, const std::string& userID);

  void LoadAdImpl(ZAdType adType, const std::string& adUnitId) override;
  [[nodiscard]] bool IsAdLoadedImpl(ZAdType adType, const std::string& adUnitId) override;
  void HideAdImpl(ZAdType adType, const std::string& adUnitId) override;
  void ShowAdImpl(ZAdType adType, const std::string& adUnitId) override;
  void EnableDebug() override;

  // The component that runs its routines (the same as mBehaviour).
  engine::Handle<engine::MonoBehaviour> behaviour;

 private:
  static engine::Routine InitRoutine(ZStubAdImpl* self);
  static engine::Routine ShowRoutine(ZStubAdImpl* self, ZAdType adType, std::string adUnitId);
  // Stops the routines that point at this object.
  void StopRoutines();
  engine::Coroutine initRoutine_;
  std::vector<engine::Coroutine> showRoutines_;

 public:
  ~ZStubAdImpl() override;
};

}  // namespace Zelk
