#pragma once
#include <functional>

#include "engine/routine/Routine.h"

namespace Zelk {

class ZHelper final {
 public:
  // Calls `callback` at once and then every `interval` seconds of game time until it returns
  // true, logging "WaitUntil running...." and the result each time.
  [[nodiscard]] static engine::Routine WaitUntil(std::function<bool()> callback, float interval);
};

}  // namespace Zelk
