#pragma once
#include <functional>

#include "engine/routine/Routine.h"

namespace engine {

// The waits a routine can co_await. A wait object may be kept and awaited again: the clock is
// read when the await begins. Every wait lasts at least until the next frame, as in the engine
// this mirrors (WaitForSeconds(0) still skips a frame); only WaitForEndOfFrame and
// WaitForFixedUpdate can resume later in the frame they began in.

// Resumes in the next frame's routine phase (the "yield return null" of that engine).
class NextFrame final {
 public:
  using IsRoutineWait = void;
  [[nodiscard]] bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine) const;
  void await_resume() const noexcept {}
};

// Scaled game time: at time scale 0.01 one second lasts a hundred.
class WaitForSeconds final {
 public:
  using IsRoutineWait = void;
  explicit WaitForSeconds(float seconds) : seconds_(seconds) {}
  [[nodiscard]] bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine) const;
  void await_resume() const noexcept {}

 private:
  float seconds_;
};

// Real time, whatever the time scale.
class WaitForSecondsRealtime final {
 public:
  using IsRoutineWait = void;
  explicit WaitForSecondsRealtime(float seconds) : seconds_(seconds) {}
  [[nodiscard]] bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine) const;
  void await_resume() const noexcept {}

 private:
  float seconds_;
};

// After rendering: the same frame when awaited before its end.
class WaitForEndOfFrame final {
 public:
  using IsRoutineWait = void;
  [[nodiscard]] bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine) const;
  void await_resume() const noexcept {}
};

// After the next fixed step's FixedUpdate.
class WaitForFixedUpdate final {
 public:
  using IsRoutineWait = void;
  [[nodiscard]] bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine) const;
  void await_resume() const noexcept {}
};

// Checked once per frame in the routine phase, from the next frame on.
class WaitUntil final {
 public:
  using IsRoutineWait = void;
  explicit WaitUntil(std::function<bool()> predicate) : predicate_(std::move(predicate)) {}
  [[nodiscard]] bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine) const;
  void await_resume() const noexcept {}

 private:
  std::function<bool()> predicate_;
};

class WaitWhile final {
 public:
  using IsRoutineWait = void;
  explicit WaitWhile(std::function<bool()> predicate) : predicate_(std::move(predicate)) {}
  [[nodiscard]] bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine) const;
  void await_resume() const noexcept {}

 private:
  std::function<bool()> predicate_;
};

}  // namespace engine
