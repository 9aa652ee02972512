#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/routine/Coroutine.h"
#include "engine/routine/Routine.h"

namespace engine {

namespace detail {

enum class WaitKind : uint8_t {
  NextFrame,
  Seconds,
  SecondsRealtime,
  Until,
  While,
  Routine,
  FixedUpdate,
  EndOfFrame
};

// What a suspended routine waits for.
struct WaitSpec {
  WaitKind kind = WaitKind::NextFrame;
  double seconds = 0;
  std::function<bool()> predicate;
  uint64_t routineId = 0;
};

// One started routine: its root frame and the innermost frame that is waiting.
struct RoutineTask {
  uint64_t id = 0;
  uint64_t owner = 0;
  RoutineScheduler* scheduler = nullptr;
  Routine root;
  std::coroutine_handle<> leaf;
  WaitSpec wait;
  int waitFrame = 0;      // Time::frameCount() when the wait began
  uint64_t waitStep = 0;  // fixed-step or end-of-frame count when the wait began
  double due = 0;         // seconds waits: the clock value to reach
  bool waiting = false;
  bool running = false;  // its code is on the stack: the frame must not be destroyed yet
  bool ended = false;    // finished or stopped; the frame goes once it is off the stack
};

}  // namespace detail

// Runs the routines of one engine. The engine calls the three phase entry points at their
// places in the frame; MonoBehaviour::StartCoroutine calls Start.
class RoutineScheduler final {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine now up to its first wait. A routine that ends without waiting gets a handle
  // that is already done; an empty routine gets the null handle.
  Coroutine Start(uint64_t ownerKey, Routine routine);
  // Ends the routine and destroys its frames. Safe from inside that routine: it then runs on to
  // its next wait and its frames go when it suspends.
  void Stop(Coroutine coroutine);
  void StopAll(uint64_t ownerKey);
  // Every routine (engine shutdown).
  void StopAllRoutines();

  [[nodiscard]] bool IsRunning(Coroutine coroutine) const;
  // Routines started and not yet ended.
  [[nodiscard]] size_t Count() const { return live_.size(); }
  [[nodiscard]] size_t Count(uint64_t ownerKey) const;

  // After Update: next-frame, seconds, realtime, predicate, routine-handle and operation waits.
  void ResumeAfterUpdate();
  // After each fixed step's FixedUpdate.
  void ResumeAfterFixedStep();
  // After rendering.
  void ResumeEndOfFrame();

  [[nodiscard]] static RoutineScheduler* Current() { return current_; }
  static void SetCurrent(RoutineScheduler* scheduler) { current_ = scheduler; }

  // Engine side: a frame of `task` suspends on `spec`.
  static void BeginWait(detail::RoutineTask* task, std::coroutine_handle<> leaf, detail::WaitSpec spec);

 private:
  // Counts the entry points on the stack; dead tasks are dropped only by the outermost one, so
  // loops over tasks_ and references to tasks stay valid.
  class Scope;

  void Resume(detail::RoutineTask& task);
  // Whether the task's wait is over; evaluates predicates (their exceptions end the task).
  bool Ready(detail::RoutineTask& task);
  void End(detail::RoutineTask& task);
  static void DestroyFrames(detail::RoutineTask& task);
  void Compact();

  std::vector<std::unique_ptr<detail::RoutineTask>> tasks_;
  std::unordered_map<uint64_t, detail::RoutineTask*> live_;
  uint64_t nextId_ = 1;
  uint64_t fixedSteps_ = 0;
  uint64_t endsOfFrame_ = 0;
  int depth_ = 0;
  bool endedDuringPass_ = false;

  static inline RoutineScheduler* current_ = nullptr;
};

}  // namespace engine
