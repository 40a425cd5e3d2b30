/*
 * Passes control between nested coroutines and records what they wait for. Awaiting a child makes
 * it the leaf of the shared RoutineState and jumps into it; when the child finishes, its parent
 * becomes the leaf again and continues. The wait functions only describe a wait, which setWait
 * stores in that state once the routine suspends.
 */
#include "platform/engine/routine.h"

#include <exception>
#include <string>

#include "platform/engine/engine_core.h"
#include "platform/engine/log.h"

namespace engine {

std::coroutine_handle<>
Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    if (p.state) p.state->leaf = p.continuation;
    // Returning the handle resumes the parent directly, without nesting another resume call on the
    // stack.
    return p.continuation;
  }
  // Only a frame with no continuation gets here, normally the root. It stays suspended until its
  // owner destroys it.
  if (p.state) p.state->done = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::error(std::string("Exception in routine: ") + e.what());
  } catch (...) {
    Log::error("Exception in routine");
  }
  // The routine (and any routine awaiting it) ends here.
  if (state) state->done = true;
  // The final awaiter runs after this, so clearing the continuation stops it from resuming the
  // parent.
  continuation = nullptr;
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = h_.promise();
  // The child shares the parent's state, so a wait at any depth lands where the root's waits do.
  child.state = parent.promise().state;
  child.continuation = parent;
  if (child.state) child.state->leaf = h_;
  return h_;
}

RoutineState::~RoutineState() {
  // Destroying the root frame also destroys the Routine objects living in it, and with them the
  // frames of awaited children.
  if (root) root.destroy();
}

namespace detail {
void setWait(RoutineState* s, RoutineWait w) {
  if (s) s->wait = std::move(w);
}
} // namespace detail

WaitAwaiter waitSeconds(float seconds) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::ScaledSeconds;
  // The deadline is absolute and fixed when the function is called: at time 12, waiting 1.5
  // seconds stores 13.5.
  w.until = Engine::current().time().time + seconds;
  return {std::move(w)};
}

WaitAwaiter waitRealSeconds(float seconds) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::RealSeconds;
  w.until = Engine::current().time().realtime + seconds;
  return {std::move(w)};
}

WaitAwaiter nextFrame() {
  RoutineWait w;
  w.kind = RoutineWait::Kind::NextFrame;
  w.frame = Engine::current().time().frameCount;
  return {std::move(w)};
}

WaitAwaiter waitUntil(std::function<bool()> condition) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Until;
  w.condition = std::move(condition);
  return {std::move(w)};
}

WaitAwaiter waitWhile(std::function<bool()> condition) {
  // The inverted condition lets this share the Until kind.
  return waitUntil([c = std::move(condition)] { return !c(); });
}

} // namespace engine
