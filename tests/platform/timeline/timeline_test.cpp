/*
 * Drives timelines through simulated time and checks what their tracks do to the objects bound to
 * them. A test builds a sequencer, adds tracks with clips or signals, calls play(), then moves the
 * engine on with seconds() or frames() and looks at the bound object. play() already applies the
 * state at time zero, so several checks come straight after it without a frame between. Because
 * time moves in steps, values in mid-playback are compared with a tolerance, and exact comparisons
 * are kept for times that must not move at all.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/timeline.h"
#include "support/engine_test.h"

using namespace engine;
using platform::ActivationTrack;
using platform::MixInput;
using platform::SignalTrack;
using platform::TimelineSequencer;

namespace {

// A custom track kind as game code would write it: it records what its mixer was handed.
struct Probe : engine::Behaviour {
  std::vector<float> weights;
  std::vector<int> values;
  int frames = 0;
};
using ProbeTrack = platform::Track<Probe, int>;

class TimelineTest : public testing_support::EngineTest {
protected:
  // The tests choose their times around this 0.05 step: a tolerance such as 0.06 allows for one
  // step of lag, and events are checked a little after they are due.
  TimelineTest() : EngineTest(0.05) {}

  // Each call makes a new object with its own sequencer, so two calls in one test give independent
  // timelines.
  TimelineSequencer& sequencer() { return GameObject::create("Timeline").addComponent<TimelineSequencer>(); }
  // Adds a track whose mixer copies its inputs into `probe`. The captured state lives in the
  // component, not in the lambda, so the mixer only reaches it through the binding it is handed.
  ProbeTrack& probeTrack(TimelineSequencer& seq, Probe& probe) {
    auto& track = seq.addTrack<ProbeTrack>("probe");
    track.binding = probe;
    track.mixer = [](Probe* p, const std::vector<MixInput<int>>& inputs) {
      // Without this check a mixer called with a null binding would dereference it on the next
      // line.
      if (!p) return;
      ++p->frames;
      // Cleared on every call, so the vectors describe the latest evaluation only and index i is
      // clip i of the track.
      p->weights.clear();
      p->values.clear();
      for (const auto& in : inputs) {
        p->weights.push_back(in.weight);
        p->values.push_back(*in.values);
      }
    };
    return track;
  }
};

// Weights are worked out from the clips and a time alone, so no engine fixture is needed. A clip
// counts from its start up to but not including its end: start 1, duration 2 gives 1 at t = 1 and
// 0 at t = 3. Easing is linear: with an ease-out of 2 and an end at 4, t = 3.5 leaves 0.5 / 2 =
// 0.25. Clips that overlap cross-fade without any easing set: 0 to 2 and 1 to 3 share one second,
// so at 1.3 the weights are 0.7 and 0.3.
TEST(ClipWeightTest, EasesAndOverlapsShapeTheWeights) {
  struct Case {
    const char* what;
    std::vector<platform::ClipSpan> clips; // start, duration, easeIn, easeOut
    double t;
    std::vector<float> expected;
  };
  const std::vector<Case> cases = {
      {"before a clip", {{1, 2, 0, 0}}, 0.5, {0.0f}},
      {"inside a clip without easing", {{1, 2, 0, 0}}, 1.0, {1.0f}},
      {"at a clip's end", {{1, 2, 0, 0}}, 3.0, {0.0f}},
      {"half-way up its ease-in", {{0, 4, 1, 0}}, 0.5, {0.5f}},
      {"a quarter before its ease-out ends", {{0, 4, 0, 2}}, 3.5, {0.25f}},
      {"overlap: first fading out, second in", {{0, 2, 0, 0}, {1, 2, 0, 0}}, 1.3, {0.7f, 0.3f}},
      {"overlap: the weights meet half-way", {{0, 2, 0, 0}, {1, 2, 0, 0}}, 1.5, {0.5f, 0.5f}},
      {"after the overlap the second holds", {{0, 2, 0, 0}, {1, 2, 0, 0}}, 2.2, {0.0f, 1.0f}},
      {"a gap between clips", {{0, 1, 0, 0}, {2, 1, 0, 0}}, 1.5, {0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    platform::Track<Behaviour, int> track;
    // The third argument is the clip's value, which plays no part in the weights.
    for (const auto& s : c.clips) track.addClip(s.start, s.duration, 0, s.easeIn, s.easeOut);
    const std::vector<float> w = track.weightsAt(c.t);
    // This must be an ASSERT: the loop below indexes `expected` by the size of `w`.
    ASSERT_EQ(w.size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < w.size(); ++i) EXPECT_NEAR(w[i], c.expected[i], 1e-4f) << c.what << " clip " << i;
  }
}

TEST_F(TimelineTest, TheMixerGetsItsBindingInputsAndWeightsEachFrame) {
  auto& seq = sequencer();
  auto& probe = GameObject::create("Probe").addComponent<Probe>();
  auto& track = probeTrack(seq, probe);
  // Added out of order: the track keeps its clips in start order.
  track.addClip(1.0, 2.0, 20);
  track.addClip(0.0, 2.0, 10);
  // The length is the latest clip end: max(0 + 2, 1 + 2) = 3.
  EXPECT_DOUBLE_EQ(seq.duration(), 3.0);
  seq.play();
  // No frame has run yet, so play() itself called the mixer. The clips come in start order, 10
  // before 20, and a clip that has not begun is still passed, with weight 0.
  ASSERT_EQ(probe.values, (std::vector<int>{10, 20}));
  EXPECT_FLOAT_EQ(probe.weights[0], 1.0f);
  EXPECT_FLOAT_EQ(probe.weights[1], 0.0f);
  // The clips overlap from 1 to 2, so 1.5 is the middle. The range 0.3 to 0.7 leaves room for the
  // frame step.
  seconds(1.5);
  EXPECT_NEAR(probe.weights[0] + probe.weights[1], 1.0f, 1e-4f) << "an overlap cross-fades";
  EXPECT_GT(probe.weights[0], 0.3f);
  EXPECT_LT(probe.weights[0], 0.7f);
}

TEST_F(TimelineTest, PlaybackRunsOnScaledTimeAndFinishesOnce) {
  auto& seq = sequencer();
  auto& probe = GameObject::create("Probe").addComponent<Probe>();
  probeTrack(seq, probe).addClip(0.0, 1.0, 1);
  int finished = 0;
  seq.finished.addListener([&] { ++finished; });
  seq.play();
  seconds(0.5);
  const double before = seq.time();
  EXPECT_NEAR(before, 0.5, 0.06);

  Time::setTimeScale(0.0f);
  // seconds() still gets through its two seconds at time scale 0; only scaled time, which the
  // timeline follows, stands still.
  seconds(2.0);
  EXPECT_DOUBLE_EQ(seq.time(), before) << "paused time stands still";
  Time::setTimeScale(1.0f);
  seq.pause();
  seconds(1.0);
  EXPECT_DOUBLE_EQ(seq.time(), before) << "a paused timeline stands still";
  EXPECT_EQ(seq.state(), TimelineSequencer::State::Paused);

  seq.play(); // resumes where it paused
  seconds(0.2);
  // Only 0.2 seconds have passed, so a time above `before` (about 0.5) proves that play() went on
  // from the pause and did not start over.
  EXPECT_GT(seq.time(), before);
  seconds(1.0);
  EXPECT_FALSE(seq.isPlaying());
  EXPECT_EQ(finished, 1);
  seconds(1.0);
  EXPECT_EQ(finished, 1);

  // Stopped early: no finish.
  seq.play();
  seconds(0.3);
  seq.stop();
  seconds(2.0);
  EXPECT_EQ(finished, 1);
}

TEST_F(TimelineTest, AnUnscaledTimelineGoesOnWhileTheGameIsPaused) {
  auto& scaled = sequencer();
  auto& unscaled = sequencer();
  unscaled.useUnscaledTime = true;
  for (TimelineSequencer* s : {&scaled, &unscaled}) {
    // Without tracks nothing gives these timelines a length, so it is set by hand, well beyond the
    // one second played.
    s->setDuration(5.0);
    s->play();
  }
  Time::setTimeScale(0.0f);
  seconds(1.0);
  Time::setTimeScale(1.0f);
  EXPECT_DOUBLE_EQ(scaled.time(), 0.0);
  EXPECT_NEAR(unscaled.time(), 1.0, 0.06);
}

TEST_F(TimelineTest, ActivationTrackSwitchesItsObjectAtTheClipEdges) {
  auto& seq = sequencer();
  GameObject& truck = GameObject::create("Truck");
  auto& track = seq.addTrack<ActivationTrack>("truck");
  track.binding = truck;
  track.addClip(0.5, 1.0);
  track.addClip(2.0, 0.5);

  struct Step {
    double until;
    bool active;
    const char* what;
  };
  // `until` is a time since the engine started, not a duration. The loop subtracts Time::time(),
  // which matches the sequencer's time only because nothing ran before play().
  const std::vector<Step> steps = {
      {0.3, false, "before the first clip"},
      {0.8, true, "inside the first clip"},
      {1.7, false, "between the clips"},
      {2.2, true, "inside the second clip"},
  };
  seq.play();
  for (const Step& s : steps) {
    seconds(s.until - Time::time());
    EXPECT_EQ(truck.activeSelf(), s.active) << s.what << " at " << seq.time();
  }
  // Another hand may switch it inside a clip; the track only writes at edges.
  truck.setActive(false);
  frames(1);
  EXPECT_FALSE(truck.activeSelf());
  // This passes the end of the last clip at 2.5. The object was active before playback, so it
  // comes back on even though it was switched off by hand in between.
  seconds(1.0);
  EXPECT_TRUE(truck.activeSelf()) << "reverts to how it was before playback";
}

TEST_F(TimelineTest, ActivationAfterPlaybackFollowsItsSetting) {
  struct Case {
    ActivationTrack::PostPlayback post;
    bool activeBefore;
    bool expected;
  };
  using P = ActivationTrack::PostPlayback;
  // Revert is tried from both starting states. Active starts from false and Inactive from true, so
  // an object that merely went back to its old state would fail.
  const std::vector<Case> cases = {
      {P::Revert, false, false}, {P::Revert, true, true}, {P::Active, false, true}, {P::Inactive, true, false}};
  for (const Case& c : cases) {
    auto& seq = sequencer();
    GameObject& o = GameObject::create("Object");
    o.setActive(c.activeBefore);
    auto& track = seq.addTrack<ActivationTrack>();
    track.binding = o;
    track.postPlayback = c.post;
    track.addClip(0.0, 0.5);
    seq.play();
    // The clip starts at 0, so play() switches the object on at once, whatever its state was.
    EXPECT_TRUE(o.activeSelf());
    seconds(1.0);
    EXPECT_EQ(o.activeSelf(), c.expected) << static_cast<int>(c.post);
  }
}

TEST_F(TimelineTest, SignalsFireOnceWhenReachedAndAgainOnReplay) {
  auto& seq = sequencer();
  std::vector<std::string> calls;
  auto& track = seq.addTrack<SignalTrack>("signals");
  track.addSignal(0.0, "open", [&] { calls.push_back("open"); });
  // 0.52 lies between two steps of 0.05, so the signal has to fire when playback passes it, not
  // when a frame lands on it: not yet at 0.5, but done by 0.6.
  track.addSignal(0.52, "middle", [&] { calls.push_back("middle"); });
  track.addSignal(1.0, "end", [&] { calls.push_back("end"); });
  EXPECT_DOUBLE_EQ(seq.duration(), 1.0) << "a signal makes the timeline last until it";
  seq.play();
  EXPECT_EQ(calls, (std::vector<std::string>{"open"}));
  seconds(0.5);
  EXPECT_EQ(calls.size(), 1u);
  seconds(0.1);
  EXPECT_EQ(calls, (std::vector<std::string>{"open", "middle"}));
  seconds(2.0);
  EXPECT_EQ(calls, (std::vector<std::string>{"open", "middle", "end"})) << "the last fires as playback ends";

  calls.clear();
  seq.play();
  // play() has already fired "open" at time 0. The jump from 0 to 0.8 passes 0.52 silently, and
  // ordinary playback then reaches "end".
  seq.setTime(0.8); // skipping over a signal does not fire it
  seconds(1.0);
  EXPECT_EQ(calls, (std::vector<std::string>{"open", "end"}));
}

TEST_F(TimelineTest, ASignalThatStopsItsTimelineDoesNotRunTheRest) {
  auto& seq = sequencer();
  auto& probe = GameObject::create("Probe").addComponent<Probe>();
  probeTrack(seq, probe).addClip(0.0, 2.0, 1);
  int finished = 0;
  seq.finished.addListener([&] { ++finished; });
  // The callback stops the sequencer while that sequencer is still advancing. The clip lasts until
  // 2.0 and only one second is played, so a stopped state can only come from this call.
  seq.addTrack<SignalTrack>().addSignal(0.5, "stop", [&] { seq.stop(); });
  seq.play();
  seconds(1.0);
  EXPECT_FALSE(seq.isPlaying());
  EXPECT_EQ(finished, 0);
}

TEST_F(TimelineTest, PlayOnAwakePlaysFromTheStartEachTimeTheObjectIsActivated) {
  GameObject& cut = GameObject::create("Cutscene");
  // Switched off before the component is added, so that adding it does not start playback before
  // playOnAwake and the track are set.
  cut.setActive(false);
  auto& seq = cut.addComponent<TimelineSequencer>();
  seq.playOnAwake = true;
  int opened = 0;
  seq.addTrack<SignalTrack>().addSignal(0.0, "open", [&] { ++opened; });
  // The only signal sits at 0 and would give no length of its own; three seconds keep the timeline
  // playing while it is checked.
  seq.setDuration(3.0);
  frames(2);
  EXPECT_EQ(opened, 0);
  cut.setActive(true);
  frames(1);
  EXPECT_TRUE(seq.isPlaying());
  EXPECT_EQ(opened, 1);
  seconds(1.0);
  cut.setActive(false);
  EXPECT_FALSE(seq.isPlaying()) << "deactivating stops it";
  cut.setActive(true);
  // No frame runs after the reactivation, so the replay has to begin inside setActive(). The time
  // below 0.1 shows that it starts over and does not resume at about 1.0.
  EXPECT_EQ(opened, 2);
  EXPECT_LT(seq.time(), 0.1);
}

TEST_F(TimelineTest, TextTrackShowsTheStrongestClipAndGivesTheTextBack) {
  auto& seq = sequencer();
  auto& text = GameObject::create("Caption").addComponent<platform::Text>();
  text.setText("before");
  auto& track = seq.addTrack<platform::TextChangeTrack>();
  track.binding = text;
  track.addClip(0.0, 1.0, "one");
  track.addClip(0.8, 1.0, "two");
  track.addClip(2.5, 0.5, "three");
  seq.play();
  EXPECT_EQ(text.text, "one");
  seconds(1.2);
  EXPECT_EQ(text.text, "two") << "the second clip outweighs the first late in the overlap";
  // The checks fall at 2.1, in the gap between 1.8 and 2.5; at 2.7, inside the third clip; and at
  // 3.7, after the end at 3.0. The text stored before playback must come back both in the gap and
  // at the end.
  seconds(0.9);
  EXPECT_EQ(text.text, "before") << "between clips";
  seconds(0.6);
  EXPECT_EQ(text.text, "three");
  seconds(1.0);
  EXPECT_EQ(text.text, "before") << "after playback";
}

TEST_F(TimelineTest, ScreenFadeBlendsTheClipColourWithTheImagesOwn) {
  auto& seq = sequencer();
  auto& screen = GameObject::create("Fade").addComponent<platform::Image>();
  screen.color = {0, 0, 0, 0};
  auto& track = seq.addTrack<platform::ScreenFadeTrack>();
  track.binding = screen;
  // The image's own alpha is 0 and the clip's is 1, so the blended alpha equals the clip's weight:
  // t during the first second and 2 - t during the second. The checks below take t from the
  // sequencer, which keeps the frame step out of the comparison.
  track.addClip(0.0, 2.0, platform::Color{0, 0, 0, 1}, 1.0, 1.0);
  seq.play();
  seconds(0.5);
  EXPECT_NEAR(screen.color.w, static_cast<float>(seq.time()), 1e-3f) << "fading in";
  seconds(0.6);
  EXPECT_NEAR(screen.color.w, 2.0f - static_cast<float>(seq.time()), 1e-3f) << "fading out";
  seconds(1.0);
  EXPECT_FLOAT_EQ(screen.color.w, 0.0f);
}

TEST_F(TimelineTest, ABindingThatIsGoneIsSkipped) {
  auto& seq = sequencer();
  GameObject& o = GameObject::create("Probe");
  auto& probe = o.addComponent<Probe>();
  probeTrack(seq, probe).addClip(0.0, 1.0, 1);
  auto& act = seq.addTrack<ActivationTrack>();
  act.binding = o;
  act.addClip(0.0, 1.0);
  seq.play();
  // Both kinds of binding go at once, the component for the probe track and the object for the
  // activation track. The timeline must still run to its end without them.
  engine::destroy(&o);
  frames(1);
  seconds(2.0);
  EXPECT_FALSE(seq.isPlaying());
}

} // namespace
