/*
 * Works out what timeline clips do at a given time: how strongly they weigh, whether an object is
 * switched on, and which signals are due. A clip covers its start but not its end. The weights
 * rely on clips being in start order, since only direct neighbours are compared. Activation and
 * signal tracks keep state between evaluations, which started() resets for a new run.
 */
#include <algorithm>

#include "platform/timeline.h"

namespace platform {

// The lower of the two ramps wins. For a clip from 2 to 6 with an ease-in of 1 and an ease-out of
// 2, time 5.5 is past the ramp in and 0.5 / 2 = 0.25 up the ramp out, so the weight is 0.25.
float clipWeight(const ClipSpan& clip, double easeIn, double easeOut, double t) {
  if (clip.duration <= 0.0 || t < clip.start || t >= clip.end()) return 0.0f;
  double w = 1.0;
  if (easeIn > 0.0) w = std::min(w, (t - clip.start) / easeIn);
  if (easeOut > 0.0) w = std::min(w, (clip.end() - t) / easeOut);
  return static_cast<float>(std::clamp(w, 0.0, 1.0));
}

double TimelineTrack::end() const {
  double e = 0.0;
  for (int i = 0; i < clipCount(); ++i) e = std::max(e, span(i).end());
  return e;
}

std::vector<float> TimelineTrack::weightsAt(double t) const {
  const int n = clipCount();
  std::vector<float> out(static_cast<size_t>(n), 0.0f);
  for (int i = 0; i < n; ++i) {
    const ClipSpan& c = span(i);
    double easeIn = c.easeIn;
    double easeOut = c.easeOut;
    // Where a neighbour overlaps, the two cross-fade over the whole overlap, so their weights
    // add up to 1 there.
    if (i > 0) {
      // With clips from 0 to 3 and from 2 to 5 the overlap lasts 1 second, so at 2.5 both weigh
      // 0.5.
      const ClipSpan& before = span(i - 1);
      easeIn = std::max(easeIn, std::min(before.end(), c.end()) - c.start);
    }
    if (i + 1 < n) {
      const ClipSpan& after = span(i + 1);
      easeOut = std::max(easeOut, c.end() - std::max(after.start, c.start));
    }
    out[static_cast<size_t>(i)] = clipWeight(c, easeIn, easeOut, t);
  }
  return out;
}

ClipSpan& ActivationTrack::addClip(double start, double duration) {
  ClipSpan c;
  c.start = start;
  c.duration = duration;
  // A clip with the same start as others goes after them, which keeps the start order that runs of
  // neighbours depend on.
  auto at = std::upper_bound(clips.begin(), clips.end(), start,
                             [](double s, const ClipSpan& other) { return s < other.start; });
  return *clips.insert(at, c);
}

bool ActivationTrack::runningAt(double t) const {
  return std::any_of(clips.begin(), clips.end(),
                     [t](const ClipSpan& c) { return c.duration > 0.0 && t >= c.start && t < c.end(); });
}

void ActivationTrack::started(double /*t*/) {
  wasActive_ = binding && binding->activeSelf();
  // -1 matches neither wanted state, so the next evaluate() sets the object whatever it is now.
  lastState_ = -1;
}

void ActivationTrack::evaluate(double /*previous*/, double t) {
  if (!binding) return;
  const int want = runningAt(t) ? 1 : 0;
  // The object is touched only when the wanted state changes, so a switch made elsewhere lasts
  // until the next clip edge.
  if (want == lastState_) return;
  lastState_ = want;
  binding->setActive(want == 1);
}

void ActivationTrack::stopped() {
  lastState_ = -1;
  if (!binding) return;
  switch (postPlayback) {
  case PostPlayback::Revert: binding->setActive(wasActive_); break;
  case PostPlayback::Active: binding->setActive(true); break;
  case PostPlayback::Inactive: binding->setActive(false); break;
  case PostPlayback::LeaveAsIs: break;
  }
}

void SignalTrack::addSignal(double time, std::string name, std::function<void()> call) {
  Signal s;
  s.time = time;
  s.name = std::move(name);
  s.call = std::move(call);
  s.span.start = time;
  s.span.duration = 0.0;
  signals.push_back(std::move(s));
  fired_.push_back(false);
}

void SignalTrack::started(double t) {
  fired_.assign(signals.size(), false);
  // After a jump to 2, a signal at 1 counts as given, one at exactly 2 fires in the evaluation
  // that follows, and one at 3 waits.
  for (size_t i = 0; i < signals.size(); ++i) fired_[i] = signals[i].time < t;
}

void SignalTrack::evaluate(double /*previous*/, double t) {
  // Signals put in the list since started() get an unfired flag. Those due in the same step run in
  // list order, not in order of time.
  fired_.resize(signals.size(), false);
  for (size_t i = 0; i < signals.size(); ++i) {
    if (fired_[i] || signals[i].time > t) continue;
    fired_[i] = true; // first, so a call that stops or replays the timeline does not repeat it
    if (signals[i].call) signals[i].call();
  }
}

} // namespace platform
