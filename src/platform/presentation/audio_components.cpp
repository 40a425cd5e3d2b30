// Audio sources and the listener: play state, positions and the volume the mixer uses.

#include <algorithm>
#include <cmath>

#include "platform/audio.h"
#include "platform/window.h"

namespace platform {

namespace {
// Keeps the play state of audio sources and works out how loud they are. An AudioSource has one
// main clip with a fractional position_ and a list of one-shots; advance() mixes both into a
// buffer at one volume and moves them on, while volumeFor() joins the source's own volume, the
// listener volume and the fall-off with distance. The listener volume is one static value shared
// by the whole program.
float& listenerVolume() {
  static float v = 1.0f;
  return v;
}
} // namespace

float AudioListener::volume() { return listenerVolume(); }
// NaN is turned into 0 first, because clamp would not catch it.
void AudioListener::setVolume(float v) { listenerVolume() = std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f); }
AudioListener* AudioListener::current() { return engine::findObjectOfType<AudioListener>(); }

void AudioSource::awake() {
  Presentation::ensure();
  if (playOnAwake) play();
}

void AudioSource::onDisable() {
  playing_ = false;
  oneShots_.clear();
}

void AudioSource::play() {
  if (!clip) {
    engine::Log::warning("AudioSource on '" + name() + "' has no clip to play");
    return;
  }
  Presentation::ensure();
  playing_ = true;
  position_ = 0;
}

void AudioSource::stop() {
  playing_ = false;
  position_ = 0;
  oneShots_.clear();
}

void AudioSource::pause() { playing_ = false; }

void AudioSource::playOneShot(AudioClipRef c, float volumeScale) {
  if (!c) return;
  Presentation::ensure();
  oneShots_.push_back({std::move(c), 0.0, volumeScale});
}

float AudioSource::effectiveVolume() const {
  AudioListener* l = AudioListener::current();
  const engine::Vec3 at = l ? l->transform().position() : engine::Vec3(0);
  return volumeFor(l ? &at : nullptr);
}

float AudioSource::volumeFor(const engine::Vec3* listener) const {
  if (mute) return 0.0f;
  float v = std::clamp(volume, 0.0f, 1.0f) * AudioListener::volume();
  const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
  if (blend > 0) {
    float att = 1.0f;
    if (listener) {
      const float d = engine::distance(*listener, transform().position());
      const float minD = std::max(1e-3f, minDistance);
      if (d >= maxDistance)
        att = 0.0f;
      else if (d > minD)
        att = minD / d;
    }
    // Up to minD the sound is at full strength, then it falls as minD / d: with a minDistance of 2
    // and a listener 8 away, att is 0.25, and a blend of 0.5 gives 0.5 + 0.5 * 0.25 = 0.625.
    v *= (1 - blend) + blend * att;
  }
  return v;
}

// A null out still moves the positions on, so an unheard source keeps time. Samples are added to
// the buffer, so its caller must clear it before the first source.
void AudioSource::advance(float* out, int frames, float vol) {
  // The floor keeps a zero or negative pitch from stalling a clip or reading before its start.
  const double step = std::max(0.01f, pitch);
  if (playing_ && clip && !clip->samples().empty()) {
    const auto& s = clip->samples();
    const double n = static_cast<double>(s.size());
    for (int i = 0; i < frames; ++i) {
      if (position_ >= n) {
        if (!loop) {
          playing_ = false;
          position_ = 0;
          break;
        }
        // The remainder past the end is kept, so a loop at an uneven pitch does not drift.
        position_ = std::fmod(position_, n);
      }
      if (out) {
        const auto k = static_cast<std::size_t>(position_);
        const double f = position_ - static_cast<double>(k);
        const float a = s[k], b = s[(k + 1) % s.size()];
        out[i] += vol * static_cast<float>(a + (b - a) * f);
      }
      position_ += step;
    }
  } else if (playing_ && (!clip || clip->samples().empty())) {
    playing_ = false;
  }
  for (OneShot& o : oneShots_) {
    const auto& s = o.clip->samples();
    for (int i = 0; i < frames && o.position < static_cast<double>(s.size()); ++i) {
      if (out) out[i] += vol * o.volume * s[static_cast<std::size_t>(o.position)];
      o.position += step;
    }
  }
  std::erase_if(oneShots_,
                [](const OneShot& o) { return o.position >= static_cast<double>(o.clip->samples().size()); });
}

} // namespace platform
