/*
 * Runs a set of tracks along one clock that is stopped, playing or paused. play() starts the
 * tracks and evaluates them at 0, update() moves the clock and evaluates the step, and stop() lets
 * each track clean up. Calls made by a track can re-enter these methods, so the state changes
 * before the tracks are told.
 */
#include <algorithm>

#include "platform/timeline.h"

namespace platform {

double TimelineSequencer::duration() const {
  // A negative fixedDuration_ means that the track ending last sets the length.
  if (fixedDuration_ >= 0.0) return fixedDuration_;
  double d = 0.0;
  for (const auto& t : tracks_) d = std::max(d, t->end());
  return d;
}

void TimelineSequencer::play() {
  if (state_ == State::Playing) return;
  if (state_ == State::Paused) {
    state_ = State::Playing;
    return;
  }
  state_ = State::Playing;
  time_ = 0.0;
  for (const auto& t : tracks_) t->started(0.0);
  evaluateAll(0.0, 0.0);
}

void TimelineSequencer::pause() {
  if (state_ == State::Playing) state_ = State::Paused;
}

void TimelineSequencer::stop() {
  if (state_ == State::Stopped) return;
  state_ = State::Stopped;
  time_ = 0.0;
  for (const auto& t : tracks_) t->stopped();
}

// Only signal tracks are started again here, so an activation track keeps the object state it
// recorded in play().
void TimelineSequencer::setTime(double t) {
  time_ = std::clamp(t, 0.0, duration());
  if (state_ == State::Stopped) return;
  // Signals behind the new time count as given; those ahead fire when reached.
  for (const auto& track : tracks_)
    if (auto* signals = dynamic_cast<SignalTrack*>(track.get())) signals->started(time_);
  evaluateAll(time_, time_);
}

void TimelineSequencer::evaluateAll(double previous, double t) {
  for (const auto& track : tracks_)
    if (!track->muted) track->evaluate(previous, t);
}

void TimelineSequencer::onEnable() {
  if (!playOnAwake) return;
  stop();
  play();
}

void TimelineSequencer::onDisable() { stop(); }

void TimelineSequencer::update() {
  if (state_ != State::Playing) return;
  const double dt = useUnscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
  const double end = duration();
  const double previous = time_;
  // Clamping to the end lets a signal placed exactly there fire before the timeline stops.
  time_ = std::min(time_ + dt, end);
  evaluateAll(previous, time_);
  // A track's call may have stopped or restarted the timeline.
  if (state_ != State::Playing || time_ < end) return;
  // Stopping comes first so that a finished listener can call play() again; while the state is
  // Playing that call would return at once.
  stop();
  finished.invoke();
}

} // namespace platform
