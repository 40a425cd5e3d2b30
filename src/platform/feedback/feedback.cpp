/*
 * Builds effects as closures and plays them, and runs a pool of sound sources. Each factory wraps
 * its target in a run function with a display name, which FeedbackPlayer::play() calls in list
 * order for the active effects. The pool keeps no busy flags: a source counts as free when it
 * isn't playing.
 */
#include "platform/feedback.h"

#include <string>
#include <utility>

#include "platform/haptics.h"

namespace platform {

namespace {
int gHapticPulses = 0;
} // namespace

FeedbackEffect FeedbackEffect::haptic(float seconds) {
  // A short light pulse of its own length, felt as controller rumble.
  return {Kind::Haptic, "Haptic " + std::to_string(seconds) + " s", true, [seconds] {
            ++gHapticPulses;
            HapticsFacility::Pulse pulse = HapticsFacility::pulseFor(HapticType::LightImpact);
            // Strengths come from the light impact, while the length is replaced: 0.1 s becomes
            // 100 ms.
            pulse.milliseconds = static_cast<int>(seconds * 1000.0f);
            HapticsFacility::playPulse(pulse);
          }};
}

FeedbackEffect FeedbackEffect::sound(engine::Ref<AudioSource> source, AudioClipRef clip) {
  std::string name = clip ? clip->name() : std::string("Sound");
  return {Kind::Sound, std::move(name), true, [source, clip] {
            // Tested at each play, since the effect may outlive the moment it was built.
            if (source && clip) source->playOneShot(clip);
          }};
}

FeedbackEffect FeedbackEffect::tween(engine::Ref<AuthoredTween> tween) {
  std::string name = tween ? tween->id : std::string("Tween");
  return {Kind::Tween, std::move(name), true, [tween] {
            if (tween) tween->restart();
          }};
}

FeedbackEffect FeedbackEffect::call(std::string name, std::function<void()> fn) {
  return {Kind::Call, std::move(name), true, std::move(fn)};
}

// Active flags are copied too, so an effect that switches off a later one takes effect from the
// next play. The count rises even when nothing runs.
void FeedbackPlayer::play() const {
  ++playCount_;
  // A copy, so an effect that rewires the player does not disturb this play.
  const std::vector<FeedbackEffect> snapshot = effects;
  for (const FeedbackEffect& e : snapshot)
    if (e.active && e.run) e.run();
}

int FeedbackPlayer::addListener(std::function<void()> fn) {
  effects.push_back(FeedbackEffect::call("Call", std::move(fn)));
  return static_cast<int>(effects.size()) - 1;
}

void FeedbackPlayer::setHapticActive(bool on) {
  if (!effects.empty()) effects.front().active = on;
}

int FeedbackPlayer::hapticPulses() { return gHapticPulses; }

AudioSource* PooledSoundPlayer::play(const AudioClipRef& clip) {
  if (!clip) return nullptr;
  AudioSource* free = nullptr;
  for (const engine::Ref<AudioSource>& s : pool_)
    if (s && !s->isPlaying()) {
      free = s.get();
      break;
    }
  if (!free) {
    engine::GameObject& o = engine::GameObject::create("PooledSound", &transform());
    free = &o.addComponent<AudioSource>();
    pool_.emplace_back(*free);
  }
  // A reused source still has the settings of its last use, so all of these are set again before
  // playing.
  free->clip = clip;
  free->loop = false;
  free->volume = volume;
  free->play();
  return free;
}

void PooledSoundPlayer::stop(AudioSource* source) {
  if (source) source->stop();
}

} // namespace platform
