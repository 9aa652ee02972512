/*
 * Polls a condition from a coroutine, testing before the first wait so that a condition already
 * true finishes without delay.
 */
#include "sdk/ZHelper.h"

#include "engine/routine/Waits.h"
#include "sdk/ZDebug.h"

namespace Zelk {

engine::Routine ZHelper::WaitUntil(std::function<bool()> callback, float interval) {
  while (true) {
    const bool done = callback();
    ZDebug::Log("WaitUntil running....", done);
    if (done) co_return;
    co_await engine::WaitForSeconds(interval);
  }
}

}  // namespace Zelk
