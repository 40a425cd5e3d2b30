#pragma once
// Feedback players: designer-authored lists of effects (a haptic pulse, a sound, a tween, any
// call) played together at a named moment, and a pool of sound sources for one-shot clips.

#include <functional>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/tween.h"

namespace platform {

// One effect of a feedback player. An inactive effect is skipped when the player plays.
struct FeedbackEffect {
  enum class Kind { Haptic, Sound, Tween, Call };
  Kind kind = Kind::Call;
  std::string name;
  bool active = true;
  std::function<void()> run;

  // A short vibration of the device (counted by FeedbackPlayer::hapticPulses; devices without
  // a vibration motor feel nothing).
  static FeedbackEffect haptic(float seconds = 0.1f);
  // Plays the clip once on the source.
  static FeedbackEffect sound(engine::Ref<AudioSource> source, AudioClipRef clip);
  // Restarts an authored tween.
  static FeedbackEffect tween(engine::Ref<AuthoredTween> tween);
  static FeedbackEffect call(std::string name, std::function<void()> fn);
};

// A list of effects played in order. By convention the first effect is the haptic one, the
// one the vibration setting switches (see setHapticActive).
class FeedbackPlayer {
public:
  std::vector<FeedbackEffect> effects;

  // Plays every active effect in order.
  void play() const;
  // Kept for callers wired before feedback players existed: the same as play().
  void invoke() const { play(); }
  // Appends a call effect (designer wiring); returns its index.
  int addListener(std::function<void()> fn);
  bool empty() const { return effects.empty(); }
  int playCount() const { return playCount_; }

  // The active flag of the first effect; does nothing on an empty player.
  void setHapticActive(bool on);
  bool hapticActive() const { return !effects.empty() && effects.front().active; }

  // Haptic pulses played since the start (all players).
  static int hapticPulses();

private:
  mutable int playCount_ = 0;
};

// A pool of 2D sound sources on its object's children: play(clip) takes a free source (or
// adds one) and returns it; stop(source) ends it early and frees it.
class PooledSoundPlayer : public engine::Behaviour {
public:
  float volume = 1.0f;

  AudioSource* play(const AudioClipRef& clip);
  void stop(AudioSource* source);
  int poolSize() const { return static_cast<int>(pool_.size()); }

private:
  std::vector<engine::Ref<AudioSource>> pool_;
};

} // namespace platform
