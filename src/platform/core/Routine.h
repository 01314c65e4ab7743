#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/Coroutine.h"

namespace vm {

class RoutineScheduler;

/// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { Seconds, NextFrame, Until };
  Kind kind = Kind::NextFrame;
  /// Scaled game time at which a Seconds wait is over.
  double until = 0;
  /// Frame in which the routine suspended (a NextFrame wait resumes in a later one).
  std::uint64_t frame = 0;
  std::function<bool()> done;
};

/// A C++20 coroutine run by the frame loop: `co_await WaitForSeconds{1.5}`,
/// `co_await NextFrame{}`, `co_await WaitUntil{[&] { return ready; }}`.
/// It is started by a component, runs at once up to its first wait, resumes
/// in the routine step of later frames and ends with its component.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    RoutineScheduler* scheduler = nullptr;
    std::exception_ptr error;

    Routine get_return_object() { return Routine{coro::coroutine_handle<promise_type>::from_promise(*this)}; }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  /// Hands the coroutine over to the scheduler.
  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

/// Waits this many seconds of scaled game time; resumes on the first frame at which they have passed.
struct WaitForSeconds {
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Waits for the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Waits until `done` returns true, tested once per frame (web requests, posters).
struct WaitUntil {
  std::function<bool()> done;
  bool await_ready() const { return done(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace vm
