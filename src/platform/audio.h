#pragma once
// Sound: clips (synthesised until recordings exist), sources on scene objects and one listener.
// The mixer plays every source through the sound device in the window; headless runs use a
// silent device that still advances play positions, so "is playing" and clip lengths hold.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace platform {

// Mono samples at the mixer rate.
class AudioClip {
public:
  static constexpr int kSampleRate = 44100;
  AudioClip(std::string name, std::vector<float> samples) : name_(std::move(name)), samples_(std::move(samples)) {}
  const std::string& name() const { return name_; }
  float length() const { return static_cast<float>(samples_.size()) / kSampleRate; }
  const std::vector<float>& samples() const { return samples_; }

private:
  std::string name_;
  std::vector<float> samples_;
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

// Clips by name. Built in (synthesised): "EngineLoop" (one second at 1000 rpm; raise the
// source's pitch with the rpm), "Horn", "IndicatorTick", "Chime", "DoorHiss", "BrakeSqueal",
// "Coin", "Click", "Reverse", "Success", "Fail", and "MenuMusic" (an eight-second loop).
class AudioClips {
public:
  static AudioClipRef find(std::string_view name);
  static void add(AudioClipRef clip);
  // The pitch to play "EngineLoop" at for an engine speed.
  static float enginePitchForRpm(float rpm) { return rpm / 1000.0f; }
};

// Plays clips at its object's place. With spatialBlend 1 the volume falls with distance to
// the listener: full within minDistance, then minDistance / distance, silent beyond
// maxDistance.
class AudioSource : public engine::Behaviour {
public:
  AudioClipRef clip;
  bool loop = false;
  bool playOnAwake = false;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool mute = false;
  float spatialBlend = 0.0f; // 0: 2D, 1: full 3D
  float minDistance = 1.0f;
  float maxDistance = 500.0f;

  void play();
  void stop();
  void pause();
  bool isPlaying() const { return playing_; }
  // Plays a clip once on top of whatever the source plays; volumeScale multiplies volume.
  void playOneShot(AudioClipRef oneShot, float volumeScale = 1.0f);
  // Seconds into the clip.
  float time() const { return position_ / AudioClip::kSampleRate; }
  // Volume after mute, the listener volume and distance (what the mixer uses).
  float effectiveVolume() const;
  // The same for a listener at a known place (null: no listener, no distance fall-off).
  float volumeFor(const engine::Vec3* listenerPosition) const;
  int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

  // Advances play positions by frames of mixer output and mixes into out (mono, added) at
  // volume when out is not null. Called by the mixer.
  void advance(float* out, int frames, float volume);

protected:
  void awake() override;
  void onDisable() override;

private:
  struct OneShot {
    AudioClipRef clip;
    double position = 0;
    float volume = 1;
  };
  bool playing_ = false;
  double position_ = 0;
  std::vector<OneShot> oneShots_;
};

// Where the player hears from (usually on the main camera), and the master volume.
class AudioListener : public engine::Behaviour {
public:
  static float volume();
  static void setVolume(float v); // clamped to 0..1
  static AudioListener* current();
};

} // namespace platform
