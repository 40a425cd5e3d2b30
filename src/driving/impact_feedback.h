#pragma once
// What the driver feels when the vehicle hits something solid that stands still (a building, a
// barrier, a sign post): a thump and a short shake of the chase view, both stronger the faster
// the hit. Driven by the player vehicle's contact hook, so nothing runs between hits but the
// fading of the shake.

#include <functional>

#include "driving/camera_noise_enabler.h"
#include "platform/audio.h"
#include "platform/engine.h"

class ImpactFeedback : public engine::Behaviour {
public:
  engine::Ref<CameraNoiseEnabler> shaker; // shakes the view: its profile follows the fading hit
  engine::Ref<platform::AudioSource> speaker;
  platform::AudioClipRef clip;
  float minimumSpeed = 1.5f;     // m/s into the obstacle; slower touches are scrapes
  float shakePerSpeed = 0.15f;   // degrees of shake per m/s of impact speed
  float largestShake = 3.0f;     // degrees
  float shakeSeconds = 0.5f;     // the shake fades to nothing in this time
  float fullVolumeSpeed = 12.0f; // m/s at which the thump plays at full volume
  // Told of every hit hard enough to shake the view (the controller's rumble).
  std::function<void(float speed)> onImpact;

  // The response to one hit at this speed into the obstacle (m/s).
  void impact(float speed);
  // Whether a contact is with a solid obstacle that stands still (not the ground or water).
  static bool isObstacle(const engine::Collision& c);
  // Speed into the obstacle (m/s) of a vehicle of this mass (kg): the velocity change of the
  // push apart, or the relative velocity along the contact normal where that is more.
  static float impactSpeed(const engine::Collision& c, float mass);

  float shake() const { return shake_; }
  float lastImpactSpeed() const { return lastSpeed_; }

protected:
  void onEnable() override;
  void onDisable() override;
  void update() override;

private:
  void shakeView();

  int listener_ = -1;
  float shake_ = 0.0f;     // degrees now
  float shakeFrom_ = 0.0f; // degrees at the hit
  float lastSpeed_ = 0.0f;
};
