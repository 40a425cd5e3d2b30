// Sources, the listener and the silent device: attenuation, play state and clip lengths.

#include "platform/audio.h"
#include "presentation_fixture.h"

namespace {

using engine::GameObject;
using platform::AudioClips;
using platform::AudioListener;
using platform::AudioSource;
using presentation_test::NullPresentationTest;

// Each test starts with a listener at the origin, so a source placed on an axis is as far from it
// as its coordinate says.
class Audio : public NullPresentationTest {
protected:
  Audio() {
    GameObject& ear = GameObject::create("Listener");
    ear.addComponent<AudioListener>();
  }
  // The listener volume is static and outlives the scene. Without the reset, a test that lowered
  // it would scale the volumes in the next one.
  ~Audio() override { AudioListener::setVolume(1); }
  AudioSource& sourceAt(engine::Vec3 p, const char* clip = "Horn") {
    GameObject& go = GameObject::create("Source");
    go.transform().setPosition(p);
    auto& s = go.addComponent<AudioSource>();
    // An unknown name gives a null clip here, which the last test uses to get a source with
    // nothing to play.
    s.clip = AudioClips::find(clip);
    return s;
  }
};

TEST_F(Audio, VolumeFallsWithDistanceBeyondTheMinimum) {
  struct Case {
    float distance, spatialBlend, expected;
  };
  // With minDistance at 2, a source at 8 m gets 2 / 8 = 0.25. A blend of 0.5 mixes that evenly
  // with the full 2D volume: 0.5 * 1 + 0.5 * 0.25 = 0.625.
  const Case cases[] = {
      {1, 1, 1.0f},      {2, 1, 1.0f},  // inside the minimum distance: full
      {4, 1, 0.5f},      {8, 1, 0.25f}, // then minDistance / distance
      {600, 1, 0.0f},                   // beyond the maximum: silent
      {8, 0, 1.0f},                     // 2D sources ignore distance
      {8, 0.5f, 0.625f},                // half 3D: halfway between
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.distance) + " m, blend " + std::to_string(c.spatialBlend));
    AudioSource& s = sourceAt({0, 0, c.distance});
    s.minDistance = 2;
    s.spatialBlend = c.spatialBlend;
    EXPECT_NEAR(s.effectiveVolume(), c.expected, 1e-4f);
  }
}

TEST_F(Audio, MuteVolumeAndListenerVolumeScale) {
  // Placed on the listener, so distance takes nothing away and only the volume settings count.
  AudioSource& s = sourceAt({0, 0, 0});
  s.volume = 0.5f;
  EXPECT_FLOAT_EQ(s.effectiveVolume(), 0.5f);
  AudioListener::setVolume(0.5f);
  EXPECT_FLOAT_EQ(s.effectiveVolume(), 0.25f);
  // Values above 1 are clamped, so the listener cannot amplify.
  AudioListener::setVolume(4);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
  s.mute = true;
  EXPECT_FLOAT_EQ(s.effectiveVolume(), 0.0f);
}

TEST_F(Audio, ClipPlaysForItsLengthOnTheSilentDevice) {
  AudioSource& s = sourceAt({0, 0, 0}, "Chime");
  const float len = s.clip->length();
  // Keeps the 0.05 s tolerance on time() below small against the length of the clip.
  ASSERT_GT(len, 0.5f);
  s.play();
  seconds(len * 0.5);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), len * 0.5f, 0.05f);
  // Runs 0.1 s past the end, so that frame rounding cannot leave the clip still playing.
  seconds(len * 0.5 + 0.1);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(Audio, LoopsKeepPlayingAndPitchSpeedsThemUp) {
  AudioSource& s = sourceAt({0, 0, 0}, "EngineLoop");
  s.loop = true;
  s.pitch = 2;
  s.play();
  // At pitch 2 this covers 2.6 clip lengths, so the clip has wrapped around twice.
  seconds(s.clip->length() * 1.3);
  EXPECT_TRUE(s.isPlaying());
  s.stop();
  EXPECT_FALSE(s.isPlaying());
  s.loop = false;
  s.play();
  seconds(s.clip->length() * 0.55); // at double speed the clip is over in half its length
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(Audio, OneShotsAndSourcesAddedAtRunTime) {
  GameObject& bus = GameObject::create("Bus");
  // The bus has already lived through a frame before it gets its source, and the source has to
  // work in the same frame it is added.
  frames(1);
  auto& s = bus.addComponent<AudioSource>();
  s.playOneShot(AudioClips::find("IndicatorTick"));
  s.playOneShot(AudioClips::find("Coin"));
  EXPECT_EQ(s.oneShotCount(), 2);
  EXPECT_FALSE(s.isPlaying()); // one-shots do not make the source's own clip play
  // Both one-shots must be over by now, so this also relies on IndicatorTick being no longer than
  // this wait.
  seconds(AudioClips::find("Coin")->length() + 0.05);
  EXPECT_EQ(s.oneShotCount(), 0);
}

TEST_F(Audio, MixingAddsSourcesAtTheirVolumeAndPitch) {
  // A constant clip makes each output value a plain sum of gains, easy to check by hand.
  auto flat = std::make_shared<platform::AudioClip>("Flat", std::vector<float>(100, 0.5f));
  AudioSource& s = sourceAt({0, 0, 0});
  s.clip = flat;
  s.pitch = 2;
  s.play();
  s.playOneShot(flat, 0.5f);
  std::vector<float> out(80, 0.0f);
  // Mixes straight into the buffer without running a frame. The last argument scales everything:
  // the clip gives 0.5 * 0.5 = 0.25, and the one-shot, with its own 0.5, gives 0.125. The source's
  // pitch applies to both, so each uses up its 100 samples in 50 frames and the last 30 stay at
  // zero.
  s.advance(out.data(), 80, 0.5f);
  EXPECT_FLOAT_EQ(out[0], 0.25f + 0.125f);  // the clip at half volume plus the one-shot at a quarter
  EXPECT_FLOAT_EQ(out[49], 0.25f + 0.125f); // both still running at double speed ...
  EXPECT_FLOAT_EQ(out[50], 0.0f);           // ... and through their 100 samples after 50 frames
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.oneShotCount(), 0);
}

TEST_F(Audio, SynthesisedClipsExistByName) {
  for (const char* name :
       {"EngineLoop", "Horn", "IndicatorTick", "Chime", "DoorHiss", "BrakeSqueal", "Coin", "Click", "Impact"}) {
    SCOPED_TRACE(name);
    auto clip = AudioClips::find(name);
    // Stops here on a missing clip, since the lines below dereference it.
    ASSERT_TRUE(clip);
    EXPECT_GT(clip->length(), 0.0f);
    float peak = 0;
    for (float v : clip->samples()) peak = std::max(peak, std::fabs(v));
    // Rules out a clip that exists but is practically silent; the upper bound keeps samples within
    // full scale.
    EXPECT_GT(peak, 0.05f);
    EXPECT_LE(peak, 1.0f);
  }
  EXPECT_EQ(AudioClips::find("NoSuchClip"), nullptr);
  EXPECT_FLOAT_EQ(AudioClips::enginePitchForRpm(3000), 3.0f);
}

TEST_F(Audio, PlayWithoutAClipWarnsAndStaysSilent) {
  // Created before play(), so that the warning falls inside the capture.
  engine::LogCapture log;
  AudioSource& s = sourceAt({0, 0, 0}, "NoSuchClip");
  s.play();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(log.contains("has no clip"));
}

} // namespace
