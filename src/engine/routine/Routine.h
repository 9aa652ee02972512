#pragma once
#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/routine/Coroutine.h"

namespace engine {

namespace detail {
struct RoutineTask;

template <class A>
concept RoutineWait = requires {
  typename std::remove_cvref_t<A>::IsRoutineWait;
};

// Web request and scene-load operations: anything that can say whether it has finished.
template <class T>
concept DoneQueryable = requires(const T& t) {
  { t.isDone() } -> std::convertible_to<bool>;
};
}  // namespace detail

// The return type of a routine:
//   Routine Fade() { co_await WaitForSeconds(1); ... }
// Move-only; owns its coroutine frame. Nothing runs until the routine is started by a scheduler
// (MonoBehaviour::StartCoroutine) or awaited by another routine.
//
// A routine may co_await: the waits of Waits.h; another Routine (the child runs at once up to its
// first wait; the parent goes on when the child ends); a Coroutine handle; any object (or pointer,
// shared_ptr, unique_ptr to one) with `bool isDone() const`.
class Routine final {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  // False for a default or moved-from routine.
  [[nodiscard]] bool valid() const { return static_cast<bool>(handle_); }
  // True once the body has returned (or thrown), and for an empty routine.
  [[nodiscard]] bool done() const { return !handle_ || handle_.done(); }

  // Engine side.
  [[nodiscard]] Handle handle() const { return handle_; }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) std::exchange(handle_, {}).destroy();
  }

  Handle handle_;
};

namespace detail {

// co_await of a child routine. Owns the child when it was handed over as a temporary.
struct ChildAwaiter {
  Routine owned;
  Routine::Handle child;

  [[nodiscard]] bool await_ready() const noexcept { return !child || child.done(); }
  bool await_suspend(Routine::Handle parent);
  void await_resume() const;
};

// co_await of a started routine's handle.
struct HandleAwaiter {
  uint64_t id = 0;

  [[nodiscard]] bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine) const;
  void await_resume() const noexcept {}
};

// co_await of an operation: waits until the predicate holds.
struct PredicateAwaiter {
  std::function<bool()> predicate;

  [[nodiscard]] bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine);
  void await_resume() const noexcept {}
};

}  // namespace detail

struct Routine::promise_type {
  // The started routine this frame belongs to (set by the scheduler or by the awaiting parent).
  detail::RoutineTask* task = nullptr;
  std::coroutine_handle<> continuation;
  std::exception_ptr exception;
  // While a parent runs its child synchronously, the child's end returns to the parent's
  // await_suspend instead of resuming the parent; that keeps loops of instant children flat.
  bool runningInline = false;

  struct FinalAwaiter {
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle self) const noexcept {
      promise_type& p = self.promise();
      if (p.runningInline || !p.continuation) return std::noop_coroutine();
      return p.continuation;
    }
    void await_resume() const noexcept {}
  };

  Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() const noexcept { return {}; }
  FinalAwaiter final_suspend() const noexcept { return {}; }
  void return_void() const noexcept {}
  void unhandled_exception() noexcept { exception = std::current_exception(); }

  template <detail::RoutineWait A>
  A&& await_transform(A&& wait) const noexcept {
    return std::forward<A>(wait);
  }
  detail::ChildAwaiter await_transform(Routine&& child) const noexcept {
    Handle h = child.handle();
    return detail::ChildAwaiter{std::move(child), h};
  }
  detail::ChildAwaiter await_transform(Routine& child) const noexcept {
    return detail::ChildAwaiter{Routine(), child.handle()};
  }
  detail::HandleAwaiter await_transform(Coroutine started) const noexcept {
    return detail::HandleAwaiter{started.id()};
  }
  // An operation object. A temporary lives in the frame until the await ends, so the pointer
  // stays good.
  template <class T>
  requires(detail::DoneQueryable<std::remove_cvref_t<T>> && !detail::RoutineWait<T>) detail::PredicateAwaiter
      await_transform(T&& operation)
  const {
    const auto* op = &operation;
    return detail::PredicateAwaiter{[op] { return static_cast<bool>(op->isDone()); }};
  }
  // A null operation counts as finished.
  template <detail::DoneQueryable T>
  detail::PredicateAwaiter await_transform(T* operation) const {
    return detail::PredicateAwaiter{
        [operation] { return !operation || static_cast<bool>(operation->isDone()); }};
  }
  template <detail::DoneQueryable T>
  detail::PredicateAwaiter await_transform(const std::shared_ptr<T>& operation) const {
    return detail::PredicateAwaiter{
        [operation] { return !operation || static_cast<bool>(operation->isDone()); }};
  }
  template <detail::DoneQueryable T>
  detail::PredicateAwaiter await_transform(const std::unique_ptr<T>& operation) const {
    return await_transform(operation.get());
  }
};

}  // namespace engine
