/*
 * Moves tweens and sequences through time and holds the calls that configure and control them.
 * advanceTween() spends the delay, counts loops and runs callbacks, while gotoTween() only places
 * a tween at a given time. A sequence has no value of its own: it places its children from its own
 * clock, so they must not be advanced separately as well. Handles share one TweenState, whose
 * started, paused and finished flags decide what each call may do.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/tween/tween_state.h"

namespace platform {

float evaluateEase(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  constexpr float pi = engine::kPi;
  constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1.0f;
  // Four parabolas joined end to end. The first reaches 1 at x = 1/2.75; the later ones dip to
  // 0.75, 0.9375 and 0.984375 before returning to 1.
  auto outBounce = [](float x) {
    const float n = 7.5625f, d = 2.75f;
    if (x < 1 / d) return n * x * x;
    if (x < 2 / d) {
      x -= 1.5f / d;
      return n * x * x + 0.75f;
    }
    if (x < 2.5f / d) {
      x -= 2.25f / d;
      return n * x * x + 0.9375f;
    }
    x -= 2.625f / d;
    return n * x * x + 0.984375f;
  };
  switch (ease) {
  case Ease::Linear: return t;
  case Ease::InSine: return 1 - std::cos(t * pi / 2);
  case Ease::OutSine: return std::sin(t * pi / 2);
  case Ease::InOutSine: return -(std::cos(pi * t) - 1) / 2;
  case Ease::InQuad: return t * t;
  case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
  case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
  case Ease::InCubic: return t * t * t;
  case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
  case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
  // Dips below the start before rising: at t = 0.5 it gives about 0.338 - 0.425 = -0.088.
  case Ease::InBack: return c3 * t * t * t - c1 * t * t;
  case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
  case Ease::InOutBack:
    return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                    : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
  case Ease::InBounce: return 1 - outBounce(1 - t);
  case Ease::OutBounce: return outBounce(t);
  // The ends are returned as they are, because the formulas miss one of them by about 0.0005:
  // InElastic at 0 and OutElastic at 1.
  case Ease::InElastic:
    return t == 0 || t == 1 ? t : -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * pi / 3));
  case Ease::OutElastic:
    return t == 0 || t == 1 ? t : std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * pi / 3)) + 1;
  }
  return t;
}

// Three loops of 1.5 seconds give 4.5. The endless case returns a finite maximum, so it can still
// be compared and passed to min().
float TweenState::totalDuration() const {
  if (loops < 0) return std::numeric_limits<float>::max();
  return duration * static_cast<float>(std::max(1, loops));
}

namespace {

float easedFraction(const TweenState& s, float fraction, int loop) {
  // Odd loops run backwards. The fraction is flipped before easing, so the way back retraces the
  // same curve: 0.25 into loop 1 is eased as 0.75.
  const bool backwards = s.loopType == LoopType::Yoyo && (loop % 2 == 1);
  const float t = backwards ? 1.0f - fraction : fraction;
  return evaluateEase(s.ease, t);
}

void finish(TweenState& s, bool runCallback) {
  // The flags are set before the callback so that it may restart this tween; setting them
  // afterwards would end the new run.
  s.finished = true;
  s.completed = runCallback;
  if (runCallback && s.onComplete) s.onComplete();
}

void applyAt(TweenState& s, float fraction, int loop) {
  if (s.isSequence) return;
  if (s.apply) s.apply(easedFraction(s, fraction, loop), loop);
}

void ensureStarted(TweenState& s) {
  if (s.started) return;
  // The start value is read once. rewind() leaves this flag set, so a replay begins from the first
  // captured value, not from where the target is by then.
  s.started = true;
  if (s.begin) s.begin();
}

// Items are handled in the order they were added, and those ahead of t are left alone. With A from
// 0 to 1 and B from 1 to 3 on the same property, time 1.5 holds A at its end and then puts B at
// 0.5, so B has the last word. B also reads its start value only after A has written its end.
void sequenceGoto(TweenState& seq, float t) {
  for (auto& item : seq.items) {
    if (item.callback) {
      if (!item.fired && t >= item.at) {
        // Marked first, so a callback that completes the sequence does not run itself again.
        item.fired = true;
        item.callback();
      }
      continue;
    }
    if (t < item.at) continue;
    TweenState& child = *item.tween;
    if (child.finished && !child.completed) continue; // killed inside the sequence
    gotoTween(child, std::min(t - item.at, child.totalDuration()));
  }
}

} // namespace

void gotoTween(TweenState& s, float t) {
  ensureStarted(s);
  if (s.isSequence) {
    sequenceGoto(s, t);
    return;
  }
  // Avoids dividing by zero below; a tween without length goes straight to its end value.
  if (s.duration <= 0.0f) {
    applyAt(s, 1.0f, 0);
    return;
  }
  const float total = s.totalDuration();
  // The end counts as fraction 1 of the last loop, not fraction 0 of a loop after it. With 3 loops
  // of 1 second, 3.0 gives loop 2 at 1, while 2.5 gives loop 2 at 0.5.
  if (t >= total) {
    const int last = std::max(0, (s.loops < 0 ? 1 : s.loops) - 1);
    applyAt(s, 1.0f, last);
    return;
  }
  const int loop = static_cast<int>(t / s.duration);
  applyAt(s, (t - static_cast<float>(loop) * s.duration) / s.duration, loop);
}

void advanceTween(TweenState& s, float dt) {
  if (s.finished || s.paused) return;
  if (s.delayLeft > 0) {
    s.delayLeft -= dt;
    if (s.delayLeft > 0) return;
    // The part of the step beyond the delay still counts: 0.1 left and a step of 0.25 leave 0.15
    // for the tween.
    dt = -s.delayLeft;
    s.delayLeft = 0;
  }
  ensureStarted(s);
  s.time += dt;
  const float loopLength = s.duration;
  if (s.isSequence) {
    // A sequence's loop is as long as its furthest item.
    float length = 0;
    for (const auto& item : s.items)
      length = std::max(length, item.at + (item.tween ? item.tween->totalDuration() : 0.0f));
    // The length is worked out on each step because items can change; storing it lets duration()
    // and complete() use it.
    s.duration = length;
    while (s.time >= length) {
      // Going to the very end first lands the children on their end values and fires callbacks
      // that this step would otherwise jump over.
      sequenceGoto(s, length);
      ++s.loopsDone;
      if (s.loops >= 0 && s.loopsDone >= std::max(1, s.loops)) {
        if (s.onUpdate) s.onUpdate();
        finish(s, true);
        return;
      }
      s.time -= length;
      // The next loop needs its callbacks armed again and its children back at their start.
      for (auto& item : s.items) {
        item.fired = false;
        if (item.tween) gotoTween(*item.tween, 0.0f);
      }
      // An endless sequence without length would never leave this loop.
      if (length <= 0) break;
    }
    sequenceGoto(s, s.time);
    if (s.onUpdate) s.onUpdate();
    return;
  }
  // Without this branch an endless tween of zero length would hang in the loop below, and the
  // fraction would divide by zero.
  if (loopLength <= 0.0f) {
    applyAt(s, 1.0f, 0);
    if (s.onUpdate) s.onUpdate();
    finish(s, true);
    return;
  }
  // One long step can cross several loops. With a length of 0.5, a step of 1.2 from the start ends
  // two loops and leaves 0.2, a fraction of 0.4.
  while (s.time >= loopLength) {
    applyAt(s, 1.0f, s.loopsDone);
    ++s.loopsDone;
    if (s.loops >= 0 && s.loopsDone >= std::max(1, s.loops)) {
      if (s.onUpdate) s.onUpdate();
      finish(s, true);
      return;
    }
    s.time -= loopLength;
  }
  applyAt(s, s.time / loopLength, s.loopsDone);
  if (s.onUpdate) s.onUpdate();
}

Tween& Tween::setEase(Ease e) {
  if (s_) s_->ease = e;
  return *this;
}
Tween& Tween::setDelay(float seconds) {
  if (s_) s_->delay = s_->delayLeft = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::setLoops(int count, LoopType type) {
  if (s_) {
    // A count of 0 becomes 1, and any negative count means endless.
    s_->loops = count < 0 ? -1 : std::max(1, count);
    s_->loopType = type;
  }
  return *this;
}
Tween& Tween::setUnscaled(bool on) {
  if (s_) s_->unscaled = on;
  return *this;
}
Tween& Tween::from() {
  // Works only before the start and only for tweens that supply swapForFrom. The value is written
  // at once, even when a delay is still to come.
  if (s_ && s_->swapForFrom && !s_->started) {
    s_->swapForFrom();
    s_->started = true; // the start value is set: nothing to capture later
  }
  return *this;
}
Tween& Tween::setRelative(bool on) {
  // Value tweens read this when they capture their start, so setting it later has no effect on
  // them.
  if (s_) s_->relative = on;
  return *this;
}
Tween& Tween::onComplete(std::function<void()> fn) {
  if (s_) s_->onComplete = std::move(fn);
  return *this;
}
Tween& Tween::onUpdate(std::function<void()> fn) {
  if (s_) s_->onUpdate = std::move(fn);
  return *this;
}

bool Tween::isActive() const { return s_ && !s_->finished; }
bool Tween::isPlaying() const { return isActive() && !s_->paused; }
bool Tween::isComplete() const { return s_ && s_->completed; }
float Tween::elapsed() const { return s_ ? s_->time : 0.0f; }
float Tween::duration() const { return s_ ? s_->duration : 0.0f; }

void Tween::pause() {
  if (s_) s_->paused = true;
}

void Tween::play() {
  if (!s_ || s_->finished) return;
  s_->paused = false;
  // A finished tween that was rewound may have left the manager's list, so it has to join again;
  // one still listed is not added twice.
  registerTween(s_);
}

void Tween::rewind() {
  if (!s_) return;
  // A tween that never started has written nothing, and going to 0 would capture its start value
  // too early.
  if (s_->started) gotoTween(*s_, 0.0f);
  s_->time = 0;
  s_->loopsDone = 0;
  s_->delayLeft = s_->delay;
  for (auto& item : s_->items) item.fired = false;
  s_->paused = true;
  s_->finished = false;
  s_->completed = false;
}

void Tween::restart() {
  if (!s_) return;
  rewind();
  s_->paused = false;
  registerTween(s_);
}

void Tween::kill(bool complete) {
  if (!s_ || s_->finished) return;
  if (complete) {
    this->complete();
    return;
  }
  // No completion callback runs and the value stays where it is; the manager drops the entry on
  // its next pass.
  s_->finished = true;
}

void Tween::complete() {
  if (!s_ || s_->finished) return;
  if (s_->loops < 0) {
    // An endless tween has no end: it stops where a loop ends.
    gotoTween(*s_, s_->duration);
  } else {
    gotoTween(*s_, s_->totalDuration());
  }
  // Children are marked completed as well as finished, because sequenceGoto() takes finished alone
  // as killed and would skip them after a restart.
  if (s_->isSequence)
    for (auto& item : s_->items)
      if (item.tween && !item.tween->finished) item.tween->finished = item.tween->completed = true;
  finish(*s_, true);
}

namespace {
// Places a tween in the sequence. Put at 2 with a delay of 0.5, it starts at 2.5; its own delay is
// then cleared, since gotoTween() does not count delays.
void adopt(TweenState& seq, const Tween& t, float at) {
  if (!t.state()) return;
  auto child = t.state();
  child->inSequence = true;
  child->finished = false;
  // The sequence drives its children: take it out of the manager's own list.
  child->registered = true;
  // A child's delay becomes its place in the timeline.
  seq.items.push_back({at + child->delay, child, nullptr, false});
  child->delay = child->delayLeft = 0;
  child->time = 0;
}
// The furthest end counts, not that of the last item: a long joined tween pushes back whatever is
// appended next.
float endOfItems(const TweenState& seq) {
  float end = 0;
  for (const auto& item : seq.items) end = std::max(end, item.at + (item.tween ? item.tween->totalDuration() : 0.0f));
  return end;
}
} // namespace

Sequence& Sequence::append(const Tween& t) {
  if (!state()) return *this;
  const float at = endOfItems(*state());
  // Kept for join(). After appending a 2-second tween at 0, a joined one also starts at 0, and the
  // next append goes to 2 or later.
  state()->lastAppendAt = at;
  adopt(*state(), t, at);
  return *this;
}

Sequence& Sequence::join(const Tween& t) {
  if (state()) adopt(*state(), t, state()->lastAppendAt);
  return *this;
}

Sequence& Sequence::insert(float atSeconds, const Tween& t) {
  if (state()) adopt(*state(), t, atSeconds);
  return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
  if (!state()) return *this;
  // An empty tween of that length holds the place.
  auto gap = std::make_shared<TweenState>();
  gap->duration = std::max(0.0f, seconds);
  gap->inSequence = gap->registered = true;
  gap->begin = [] {};
  gap->apply = [](float, int) {};
  const float at = endOfItems(*state());
  // A join() after an interval starts together with the interval.
  state()->lastAppendAt = at;
  state()->items.push_back({at, gap, nullptr, false});
  return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> fn) {
  // Leaves lastAppendAt alone, so a later join() still lines up with the tween or interval
  // appended before the callback.
  if (state()) state()->items.push_back({endOfItems(*state()), nullptr, std::move(fn), false});
  return *this;
}

Sequence& Sequence::insertCallback(float atSeconds, std::function<void()> fn) {
  if (state()) state()->items.push_back({atSeconds, nullptr, std::move(fn), false});
  return *this;
}

} // namespace platform
