#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

void LogFailure(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Error("Routine failed: {}", e.what());
  } catch (...) {
    Log::Error("Routine failed: {}", "unknown exception");
  }
}

// Float time drifts by a few ulps over many frames; without slack a 1 s wait at 60 frames per
// second would often end one frame late.
constexpr double kScaledSlack = 1e-5;
constexpr double kRealSlack = 1e-9;

}  // namespace

class RoutineScheduler::Scope {
 public:
  explicit Scope(RoutineScheduler& s) : s_(s) { ++s_.depth_; }
  ~Scope() {
    if (--s_.depth_ == 0) s_.Compact();
  }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  RoutineScheduler& s_;
};

RoutineScheduler::~RoutineScheduler() {
  StopAllRoutines();
  tasks_.clear();
}

Coroutine RoutineScheduler::Start(uint64_t ownerKey, Routine routine) {
  if (!routine.valid()) return {};
  Scope scope(*this);
  auto owned = std::make_unique<detail::RoutineTask>();
  detail::RoutineTask& task = *owned;
  task.id = nextId_++;
  task.owner = ownerKey;
  task.scheduler = this;
  task.root = std::move(routine);
  task.root.handle().promise().task = &task;
  task.leaf = task.root.handle();
  tasks_.push_back(std::move(owned));
  live_.emplace(task.id, &task);
  const Coroutine handle(task.id);
  Resume(task);
  return handle;
}

void RoutineScheduler::Stop(Coroutine coroutine) {
  auto it = live_.find(coroutine.id());
  if (it == live_.end()) return;
  Scope scope(*this);
  End(*it->second);
}

void RoutineScheduler::StopAll(uint64_t ownerKey) {
  Scope scope(*this);
  // Destroying a frame runs the routine's destructors, which may start routines: iterate by index.
  const size_t n = tasks_.size();
  for (size_t i = 0; i < n; ++i) {
    detail::RoutineTask& t = *tasks_[i];
    if (!t.ended && t.owner == ownerKey) End(t);
  }
}

void RoutineScheduler::StopAllRoutines() {
  Scope scope(*this);
  for (size_t i = 0; i < tasks_.size(); ++i) {
    if (!tasks_[i]->ended) End(*tasks_[i]);
  }
}

bool RoutineScheduler::IsRunning(Coroutine coroutine) const { return live_.count(coroutine.id()) != 0; }

size_t RoutineScheduler::Count(uint64_t ownerKey) const {
  return static_cast<size_t>(
      std::count_if(live_.begin(), live_.end(), [&](const auto& e) { return e.second->owner == ownerKey; }));
}

void RoutineScheduler::BeginWait(detail::RoutineTask* task, std::coroutine_handle<> leaf,
                                 detail::WaitSpec spec) {
  assert(task && "a routine ran outside a scheduler");
  task->leaf = leaf;
  task->waiting = true;
  task->waitFrame = Time::frameCount();
  switch (spec.kind) {
    case detail::WaitKind::Seconds:
      task->due = static_cast<double>(Time::time()) + std::max(0.0, spec.seconds);
      break;
    case detail::WaitKind::SecondsRealtime:
      task->due = Time::realtimeSinceStartupAsDouble() + std::max(0.0, spec.seconds);
      break;
    case detail::WaitKind::FixedUpdate:
      task->waitStep = task->scheduler->fixedSteps_;
      break;
    case detail::WaitKind::EndOfFrame:
      task->waitStep = task->scheduler->endsOfFrame_;
      break;
    default:
      break;
  }
  task->wait = std::move(spec);
}

void RoutineScheduler::Resume(detail::RoutineTask& task) {
  task.waiting = false;
  std::coroutine_handle<> leaf = std::exchange(task.leaf, {});
  task.running = true;
  try {
    leaf.resume();
  } catch (...) {
    // Exceptions of the routine's body are caught by its promise; this is a last line of defence.
    LogFailure(std::current_exception());
    task.running = false;
    End(task);
    return;
  }
  task.running = false;

  if (task.root.done()) {
    if (auto& error = task.root.handle().promise().exception) LogFailure(error);
    End(task);
  } else if (task.ended) {
    DestroyFrames(task);  // stopped while it ran
  } else if (!task.waiting) {
    Log::Error("Routine failed: {}", "suspended without a wait");
    End(task);
  }
}

bool RoutineScheduler::Ready(detail::RoutineTask& task) {
  using detail::WaitKind;
  const detail::WaitSpec& w = task.wait;
  switch (w.kind) {
    case WaitKind::NextFrame:
      return true;
    case WaitKind::Seconds:
      return static_cast<double>(Time::time()) + kScaledSlack >= task.due;
    case WaitKind::SecondsRealtime:
      return Time::realtimeSinceStartupAsDouble() + kRealSlack >= task.due;
    case WaitKind::Routine:
      return live_.count(w.routineId) == 0;
    case WaitKind::Until:
    case WaitKind::While: {
      // The predicate may stop this very routine; keep the frame (and the predicate) alive.
      bool result = false;
      task.running = true;
      try {
        result = w.predicate() == (w.kind == WaitKind::Until);
      } catch (...) {
        task.running = false;
        LogFailure(std::current_exception());
        End(task);
        return false;
      }
      task.running = false;
      if (task.ended) {
        DestroyFrames(task);
        return false;
      }
      return result;
    }
    case WaitKind::FixedUpdate:
    case WaitKind::EndOfFrame:
      return false;
  }
  return false;
}

void RoutineScheduler::ResumeAfterUpdate() {
  using detail::WaitKind;
  Scope scope(*this);
  const int frame = Time::frameCount();
  endedDuringPass_ = false;
  // A snapshot: routines started during the pass began their wait this frame and are not due.
  const size_t n = tasks_.size();
  for (size_t i = 0; i < n; ++i) {
    detail::RoutineTask& t = *tasks_[i];
    if (!t.waiting || t.ended || t.waitFrame >= frame) continue;
    if (t.wait.kind == WaitKind::FixedUpdate || t.wait.kind == WaitKind::EndOfFrame) continue;
    if (Ready(t)) Resume(t);
  }
  // A routine that awaits another resumes in the frame the other one ends, as in the engine this
  // mirrors. Only handle waits are looked at again, so predicates still run once per frame.
  while (endedDuringPass_) {
    endedDuringPass_ = false;
    for (size_t i = 0; i < tasks_.size(); ++i) {
      detail::RoutineTask& t = *tasks_[i];
      if (t.waiting && !t.ended && t.wait.kind == WaitKind::Routine && t.waitFrame < frame && Ready(t))
        Resume(t);
    }
  }
}

void RoutineScheduler::ResumeAfterFixedStep() {
  Scope scope(*this);
  const uint64_t step = ++fixedSteps_;
  const size_t n = tasks_.size();
  for (size_t i = 0; i < n; ++i) {
    detail::RoutineTask& t = *tasks_[i];
    if (t.waiting && !t.ended && t.wait.kind == detail::WaitKind::FixedUpdate && t.waitStep < step) Resume(t);
  }
}

void RoutineScheduler::ResumeEndOfFrame() {
  Scope scope(*this);
  const uint64_t mark = ++endsOfFrame_;
  const size_t n = tasks_.size();
  for (size_t i = 0; i < n; ++i) {
    detail::RoutineTask& t = *tasks_[i];
    if (t.waiting && !t.ended && t.wait.kind == detail::WaitKind::EndOfFrame && t.waitStep < mark) Resume(t);
  }
}

void RoutineScheduler::End(detail::RoutineTask& task) {
  if (!task.ended) {
    task.ended = true;
    task.waiting = false;
    live_.erase(task.id);
    endedDuringPass_ = true;
  }
  if (!task.running) DestroyFrames(task);
}

void RoutineScheduler::DestroyFrames(detail::RoutineTask& task) {
  // Move everything out first: the frames' destructors may call back into the scheduler.
  Routine root = std::move(task.root);
  detail::WaitSpec wait = std::move(task.wait);
  task.wait = {};
  task.leaf = {};
}

void RoutineScheduler::Compact() {
  std::erase_if(tasks_, [](const auto& t) { return t->ended && !t->running && !t->root.valid(); });
}

}  // namespace engine
