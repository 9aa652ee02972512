#pragma once
#include <exception>

#include "engine/core/Log.h"

namespace engine {

// Game code runs inside the frame; an exception it lets out is logged and the frame goes on,
// as the engine this mirrors does with script exceptions.
template <class F>
void SafeCall(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error("{} failed: {}", what, e.what());
  } catch (...) {
    Log::Error("{} failed with an unknown exception", what);
  }
}

}  // namespace engine
