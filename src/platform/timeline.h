#pragma once
// Timelines: tracks of clips played on scaled time by a TimelineSequencer. Each frame every
// track hands its mixer the clips' weights (0 outside a clip, rising and falling over its ease-in
// and ease-out and across overlaps with its neighbours, so overlapping clips fade into each
// other) and their values. Activation tracks keep an object active while a clip runs, signal
// tracks call operations at set times, and two sample tracks change a text and fade a screen
// colour. Game code adds its own track kinds by deriving from Track.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace platform {

// Where a clip sits on its track, in seconds of timeline time.
struct ClipSpan {
  double start = 0.0;
  double duration = 1.0;
  double easeIn = 0.0;  // seconds the weight takes to rise from 0 to 1
  double easeOut = 0.0; // seconds it takes to fall back to 0 before the end
  double end() const { return start + duration; }
};

// A clip's weight at time t, with the fades it has after overlaps are counted (0..1).
float clipWeight(const ClipSpan& clip, double easeIn, double easeOut, double t);

// The base of every track: a name, a mute switch and its clips' spans. The sequencer calls
// evaluate each frame it plays and stopped when the playback ends.
class TimelineTrack {
public:
  virtual ~TimelineTrack() = default;
  std::string name;
  bool muted = false;

  virtual int clipCount() const = 0;
  virtual const ClipSpan& span(int index) const = 0;
  // The end of the last clip (0 for an empty track).
  virtual double end() const;
  // Applies the track at time t; `previous` is the time of the last evaluation (t on the first).
  virtual void evaluate(double previous, double t) = 0;
  // The playback ended or was stopped: put back what the track changed, if it does that.
  virtual void stopped() {}
  // Playback (re)started at time t.
  virtual void started(double /*t*/) {}

  // The weights of every clip at time t, each clip's ease widened to cover its overlaps.
  std::vector<float> weightsAt(double t) const;
};

// One clip's part in a frame: its weight, its values, and how far into the clip time is.
template <class Values>
struct MixInput {
  float weight = 0.0f;
  const Values* values = nullptr;
  double localTime = 0.0; // seconds since the clip's start (clamped to the clip)
  double duration = 0.0;
};

// A track of clips carrying Values, bound to an object of type Binding. Derive and override
// mix, or set mixer; either gets the bound object (null when it is gone) and every clip's
// input, in clip order, each frame the timeline plays.
template <class Binding, class Values>
class Track : public TimelineTrack {
public:
  struct Clip : ClipSpan {
    Values values{};
  };
  engine::Ref<Binding> binding;
  std::vector<Clip> clips;
  std::function<void(Binding*, const std::vector<MixInput<Values>>&)> mixer;

  Clip& addClip(double start, double duration, Values values, double easeIn = 0.0, double easeOut = 0.0) {
    Clip c;
    c.start = start;
    c.duration = duration;
    c.easeIn = easeIn;
    c.easeOut = easeOut;
    c.values = std::move(values);
    // Kept in start order: overlaps are worked out between neighbours.
    auto at = std::upper_bound(clips.begin(), clips.end(), start,
                               [](double s, const Clip& other) { return s < other.start; });
    return *clips.insert(at, std::move(c));
  }

  int clipCount() const override { return static_cast<int>(clips.size()); }
  const ClipSpan& span(int index) const override { return clips[static_cast<size_t>(index)]; }

  void evaluate(double /*previous*/, double t) override {
    const std::vector<float> w = weightsAt(t);
    inputs_.resize(clips.size());
    for (size_t i = 0; i < clips.size(); ++i) {
      const Clip& c = clips[i];
      inputs_[i] = {w[i], &c.values, std::clamp(t - c.start, 0.0, c.duration), c.duration};
    }
    mix(binding.get(), inputs_);
  }

protected:
  virtual void mix(Binding* bound, const std::vector<MixInput<Values>>& inputs) {
    if (mixer) mixer(bound, inputs);
  }

private:
  std::vector<MixInput<Values>> inputs_;
};

// Keeps its bound object active while any of its clips runs and inactive between them. The
// object is switched only at a clip's edges, so others may switch it in between; when playback
// ends it is left as postPlayback says.
class ActivationTrack : public TimelineTrack {
public:
  enum class PostPlayback { Revert, Active, Inactive, LeaveAsIs };
  engine::Ref<engine::GameObject> binding;
  PostPlayback postPlayback = PostPlayback::Revert;
  std::vector<ClipSpan> clips;

  ClipSpan& addClip(double start, double duration);
  int clipCount() const override { return static_cast<int>(clips.size()); }
  const ClipSpan& span(int index) const override { return clips[static_cast<size_t>(index)]; }
  void started(double t) override;
  void evaluate(double previous, double t) override;
  void stopped() override;

private:
  bool runningAt(double t) const;
  bool wasActive_ = false;
  int lastState_ = -1; // -1 not yet written, else 0/1
};

// Calls operations at set times: each fires once when playback reaches or passes its time
// (again only after the timeline is played from before it).
class SignalTrack : public TimelineTrack {
public:
  struct Signal {
    double time = 0.0;
    std::string name;
    std::function<void()> call;
    ClipSpan span; // a zero-length span at the time, so the timeline lasts until it
  };
  std::vector<Signal> signals;

  void addSignal(double time, std::string name, std::function<void()> call);
  int clipCount() const override { return static_cast<int>(signals.size()); }
  const ClipSpan& span(int index) const override { return signals[static_cast<size_t>(index)].span; }
  void started(double t) override;
  void evaluate(double previous, double t) override;

private:
  std::vector<bool> fired_;
};

// Sample track: while a clip runs the bound text reads the text of the strongest clip; between
// clips and after playback it goes back to what it read before.
class TextChangeTrack : public Track<Text, std::string> {
public:
  void stopped() override;

protected:
  void mix(Text* bound, const std::vector<MixInput<std::string>>& inputs) override;

private:
  std::string default_;
  std::string assigned_;
  bool holding_ = false;
};

// Sample track: the bound image's colour is the clips' colours blended by weight with its own
// colour (so a clip with easing fades the screen in and out); after playback it gets its own
// colour back.
class ScreenFadeTrack : public Track<Image, Color> {
public:
  void stopped() override;

protected:
  void mix(Image* bound, const std::vector<MixInput<Color>>& inputs) override;

private:
  Color default_{0, 0, 0, 0};
  Color assigned_{0, 0, 0, 0};
  bool holding_ = false;
};

// Plays a timeline of tracks on scaled time: time stands still while the game is paused.
class TimelineSequencer : public engine::Behaviour {
public:
  enum class State { Stopped, Playing, Paused };

  // Starts from the beginning whenever the object is enabled (so activating a cutscene object
  // plays it).
  bool playOnAwake = false;
  // Runs on unscaled time instead (for timelines that must go on while the game is paused).
  bool useUnscaledTime = false;
  // Called once each time playback reaches the end (not when stopped early).
  engine::Response finished;

  template <class T>
  T& addTrack(std::string name = {}) {
    auto t = std::make_unique<T>();
    t->name = std::move(name);
    T& ref = *t;
    tracks_.push_back(std::move(t));
    return ref;
  }
  const std::vector<std::unique_ptr<TimelineTrack>>& tracks() const { return tracks_; }

  // From the start (or from where pause left it).
  void play();
  void pause();
  // Ends playback; tracks put back what they changed.
  void stop();
  double time() const { return time_; }
  // Jumps to t and shows it there, without firing the signals it skips.
  void setTime(double t);
  // The end of the last clip of any track, unless a fixed duration is set.
  double duration() const;
  void setDuration(double seconds) { fixedDuration_ = seconds; }
  State state() const { return state_; }
  bool isPlaying() const { return state_ == State::Playing; }

protected:
  void onEnable() override;
  void onDisable() override;
  void update() override;

private:
  void evaluateAll(double previous, double t);
  std::vector<std::unique_ptr<TimelineTrack>> tracks_;
  State state_ = State::Stopped;
  double time_ = 0.0;
  double fixedDuration_ = -1.0;
};

} // namespace platform
