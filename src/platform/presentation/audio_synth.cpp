// Synthesised clips until recordings exist, and the clip table.

#include <cmath>
#include <map>
#include <mutex>

#include "platform/audio.h"

namespace platform {

namespace {
// Builds sound clips from sine waves and seeded noise and serves them by name. tone() calls a
// function once per sample at kRate, each sound supplies that function, and table() fills the
// shared map with the results the first time find() or add() reaches it. table() lets go of the
// mutex before it returns, which is why both callers can lock it again. The noise seeds are fixed,
// so a clip comes out the same whenever it is built.
constexpr float kTau = 6.28318530718f;
constexpr int kRate = AudioClip::kSampleRate;

// The function gets the time in seconds and the place in the clip from 0 to just under 1. It is
// called in order of time, which the sounds that carry noise or filter state between samples rely
// on.
std::vector<float> tone(float seconds, auto&& sample) {
  const int n = static_cast<int>(seconds * kRate);
  std::vector<float> s(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    s[static_cast<std::size_t>(i)] = sample(static_cast<float>(i) / kRate, static_cast<float>(i) / n);
  return s;
}

// Steps the state with unsigned wrap-around and maps its upper 24 bits to the range from -1 to
// just under 1. The low bits are dropped because they repeat soonest in a generator of this kind.
float noise(unsigned& state) {
  state = state * 1664525u + 1013904223u;
  return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

// Fades in and out over a few milliseconds so clips do not click.
float edges(float t, float len, float ms = 0.006f) { return std::min({1.0f, t / ms, (len - t) / ms}); }

std::vector<float> engineLoop() {
  // Firing pulses of a six-cylinder at 1000 rpm: 50 Hz, with harmonics; one second loops
  // seamlessly because every partial completes whole cycles.
  unsigned rng = 7;
  return tone(1.0f, [&](float t, float) {
    const float f = 50.0f;
    float v = 0.5f * std::sin(kTau * f * t) + 0.25f * std::sin(kTau * 2 * f * t) + 0.15f * std::sin(kTau * 3 * f * t) +
              0.08f * std::sin(kTau * 25 * t);
    v += 0.05f * noise(rng);
    // The parts add up to at most 0.98 of sines and 0.05 of noise, so halving keeps the loop
    // within about 0.52.
    return 0.5f * v;
  });
}

std::vector<float> horn() {
  return tone(0.6f, [](float t, float) {
    const float a = std::sin(kTau * 392 * t), b = std::sin(kTau * 494 * t);
    // The two tones can add up to 2; tanh bends that into -1 to 1, which adds overtones and caps
    // the clip at 0.35.
    return 0.35f * std::tanh(2.5f * (a + b)) * edges(t, 0.6f, 0.02f);
  });
}

std::vector<float> tick() {
  unsigned rng = 3;
  return tone(0.05f, [&](float t, float) {
    return 0.6f * std::exp(-t * 120) * (std::sin(kTau * 1800 * t) + 0.3f * noise(rng));
  });
}

std::vector<float> chime() {
  return tone(1.1f, [](float t, float) {
    const float first = t < 0.45f ? std::sin(kTau * 659 * t) * std::exp(-t * 5) : 0.0f;
    // The second note counts from its own start, so its wave begins at zero and its decay at full
    // strength.
    const float u = t - 0.45f;
    const float second = u > 0 ? std::sin(kTau * 523 * u) * std::exp(-u * 4) : 0.0f;
    return 0.4f * (first + second) * edges(t, 1.1f);
  });
}

std::vector<float> doorHiss() {
  unsigned rng = 11;
  float lp = 0;
  return tone(0.9f, [&](float t, float x) {
    // A low-pass filter: lp moves 35% of the way to each new noise value, which dulls the hiss. It
    // needs the samples in order.
    lp += 0.35f * (noise(rng) - lp);
    return 0.45f * lp * std::sin(engine::kPi * x) * edges(t, 0.9f);
  });
}

std::vector<float> brakeSqueal() {
  return tone(0.8f, [](float t, float x) {
    const float f = 2900 + 120 * std::sin(kTau * 7 * t);
    return 0.18f * std::sin(kTau * f * t) * std::sin(engine::kPi * x);
  });
}

std::vector<float> coin() {
  return tone(0.35f, [](float t, float) {
    const float f = t < 0.08f ? 988.0f : 1319.0f;
    return 0.35f * std::sin(kTau * f * t) * std::exp(-t * 6) * edges(t, 0.35f);
  });
}

std::vector<float> click() {
  return tone(0.03f, [](float t, float) { return 0.5f * std::sin(kTau * 2400 * t) * std::exp(-t * 200); });
}

std::vector<float> reverseBeep() {
  // Half of the clip is silence, so playing it in a loop beeps twice a second.
  return tone(0.5f,
              [](float t, float) { return t < 0.25f ? 0.3f * std::sin(kTau * 1000 * t) * edges(t, 0.25f) : 0.0f; });
}

std::vector<float> impact() {
  // A body hitting a wall: a low thud that drops in pitch, under a short crunch of noise.
  unsigned rng = 17;
  float lp = 0;
  return tone(0.5f, [&](float t, float) {
    const float thud = std::sin(kTau * (55 + 60 * std::exp(-t * 30)) * t) * std::exp(-t * 9);
    lp += 0.5f * (noise(rng) - lp);
    const float crunch = lp * std::exp(-t * 22);
    return 0.6f * std::tanh(1.8f * (thud + 0.7f * crunch)) * edges(t, 0.5f, 0.002f);
  });
}

std::vector<float> arpeggio(std::initializer_list<float> notes, float each) {
  // The extra 0.3 s lets the last note ring out: four notes 0.12 s apart make a clip of 0.78 s.
  const float len = each * static_cast<float>(notes.size()) + 0.3f;
  std::vector<float> freqs(notes);
  return tone(len, [&](float t, float) {
    float v = 0;
    for (std::size_t i = 0; i < freqs.size(); ++i) {
      const float u = t - each * static_cast<float>(i);
      // Earlier notes go on fading under the later ones, so the sum can hold several at once.
      if (u > 0) v += std::sin(kTau * freqs[i] * u) * std::exp(-u * 4);
    }
    return 0.25f * v * edges(t, len);
  });
}

std::vector<float> menuMusic() {
  // Eight seconds at 120 beats a minute: C, A minor, F, G, a bar each, with a bass on every
  // beat, a soft chord pad and an arpeggio in eighths. Every note starts and ends inside the
  // clip, so it loops without a seam.
  constexpr float kBeat = 0.5f, kBar = 4 * kBeat, kLen = 4 * kBar;
  static constexpr float chords[4][3] = {{261.63f, 329.63f, 392.00f},
                                         {220.00f, 261.63f, 329.63f},
                                         {174.61f, 220.00f, 261.63f},
                                         {196.00f, 246.94f, 293.66f}};
  static constexpr int arp[8] = {0, 1, 2, 1, 0, 2, 1, 2};
  return tone(kLen, [](float t, float) {
    // At t = 4.6 this is bar 2 with inBar 0.6, which is step 2 of the arpeggio with inStep 0.1.
    // The caps here and on step keep both table indices in range if rounding reaches the end.
    const int bar = std::min(3, static_cast<int>(t / kBar));
    const float inBar = t - static_cast<float>(bar) * kBar;
    const float* c = chords[bar];
    const float inBeat = std::fmod(inBar, kBeat);
    const float bass = std::sin(kTau * c[0] * 0.5f * inBeat) * std::exp(-inBeat * 6) * edges(inBeat, kBeat, 0.004f);
    float pad = 0;
    // The pad runs on t and not on inBar; the fade at both ends of a bar hides the jump in phase
    // when the chord changes.
    for (int i = 0; i < 3; ++i) pad += std::sin(kTau * c[i] * t);
    pad *= 0.12f * edges(inBar, kBar, 0.08f);
    const float eighth = kBeat / 2;
    const int step = std::min(7, static_cast<int>(inBar / eighth));
    const float inStep = inBar - static_cast<float>(step) * eighth;
    const float lead =
        std::sin(kTau * c[arp[step]] * 2 * inStep) * std::exp(-inStep * 9) * edges(inStep, eighth, 0.003f);
    return 0.22f * std::tanh(0.9f * bass + pad + 0.45f * lead);
  });
}

struct Table {
  std::mutex m;
  std::map<std::string, AudioClipRef, std::less<>> clips;
};

Table& table() {
  static Table t;
  // Held while the clips are built, so a second thread waits for the full table and does not build
  // it again.
  std::lock_guard lock(t.m);
  if (t.clips.empty()) {
    auto put = [&](const char* name, std::vector<float> s) {
      t.clips[name] = std::make_shared<AudioClip>(name, std::move(s));
    };
    put("EngineLoop", engineLoop());
    put("Horn", horn());
    put("IndicatorTick", tick());
    put("Chime", chime());
    put("DoorHiss", doorHiss());
    put("BrakeSqueal", brakeSqueal());
    put("Coin", coin());
    put("Click", click());
    put("Reverse", reverseBeep());
    put("Impact", impact());
    put("Success", arpeggio({523, 659, 784, 1047}, 0.12f));
    put("Fail", arpeggio({392, 330, 262}, 0.18f));
    put("MenuMusic", menuMusic());
  }
  return t;
}
} // namespace

AudioClipRef AudioClips::find(std::string_view name) {
  Table& t = table();
  std::lock_guard lock(t.m);
  auto it = t.clips.find(name);
  // The shared pointer is copied under the lock, so the clip outlives a later add() that replaces
  // it in the table.
  return it == t.clips.end() ? nullptr : it->second;
}

// Replaces a clip of the same name, built-in ones too, since table() has filled the map before the
// new entry goes in.
void AudioClips::add(AudioClipRef clip) {
  if (!clip) return;
  Table& t = table();
  std::lock_guard lock(t.m);
  t.clips[clip->name()] = std::move(clip);
}

} // namespace platform
