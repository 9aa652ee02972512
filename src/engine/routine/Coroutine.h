#pragma once
#include <cstdint>

namespace engine {

class RoutineScheduler;

// Handle of a started routine. A default handle is none; a handle outlives its routine and then
// simply reports it as no longer running. Awaiting a handle waits until that routine ends or is
// stopped.
class Coroutine final {
 public:
  constexpr Coroutine() = default;

  explicit operator bool() const { return id_ != 0; }
  friend bool operator==(const Coroutine&, const Coroutine&) = default;
  [[nodiscard]] uint64_t id() const { return id_; }

 private:
  friend class RoutineScheduler;
  explicit constexpr Coroutine(uint64_t id) : id_(id) {}

  uint64_t id_ = 0;
};

}  // namespace engine
