#pragma once
// Waiting routines on C++20 coroutines. A behaviour member function returning Routine may
// co_await waitSeconds (scaled time), waitRealSeconds, nextFrame, waitUntil, or another
// Routine (which then runs to its end inside this one).

#include <coroutine>
#include <functional>
#include <memory>

namespace engine {

class Behaviour;
struct RoutineState;

class Routine {
public:
  struct promise_type {
    RoutineState* state = nullptr;                  // the started routine this frame belongs to
    std::coroutine_handle<> continuation = nullptr; // the routine awaiting this one, if any

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(h_); }
  Handle release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }

  // Awaiting a routine inside another runs it as a sub-routine.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_ = nullptr;
};

// What a routine is waiting for.
struct RoutineWait {
  enum class Kind { None, ScaledSeconds, RealSeconds, NextFrame, Until } kind = Kind::None;
  double until = 0.0;
  unsigned long long frame = 0;
  std::function<bool()> condition;
};

// Shared by the scheduler and every RoutineHandle; the coroutine frames die with it.
struct RoutineState {
  Routine::Handle root = nullptr;
  std::coroutine_handle<> leaf = nullptr; // the innermost frame to resume
  Behaviour* owner = nullptr;
  RoutineWait wait;
  bool running = false; // scheduled by the engine
  bool done = false;
  bool resuming = false;
  ~RoutineState();
};

// A started routine; keep it to stop the routine or to resume it later where it stopped.
class RoutineHandle {
public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool running() const { return state_ && state_->running && !state_->done; }
  bool done() const { return !state_ || state_->done; }
  explicit operator bool() const { return static_cast<bool>(state_); }
  const std::shared_ptr<RoutineState>& state() const { return state_; }
  bool operator==(const RoutineHandle& o) const { return state_ == o.state_; }

private:
  std::shared_ptr<RoutineState> state_;
};

namespace detail {
void setWait(RoutineState* s, RoutineWait w);
}

struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { detail::setWait(h.promise().state, std::move(wait)); }
  void await_resume() const noexcept {}
};

// Resumes once `seconds` of scaled time have passed (stands still while paused).
WaitAwaiter waitSeconds(float seconds);
// Resumes once `seconds` of unscaled (real) time have passed.
WaitAwaiter waitRealSeconds(float seconds);
// Resumes in the routine step of the next frame.
WaitAwaiter nextFrame();
// Resumes in the first routine step in which condition() is true (checked once per frame).
WaitAwaiter waitUntil(std::function<bool()> condition);
WaitAwaiter waitWhile(std::function<bool()> condition);

} // namespace engine
