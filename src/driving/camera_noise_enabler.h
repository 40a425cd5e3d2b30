#pragma once
// Starts the shake of the virtual camera on its object with a designer's noise profile.

#include "platform/camera_rig.h"
#include "platform/engine.h"

class CameraNoiseEnabler : public engine::Behaviour {
public:
  platform::NoiseProfile settings;

  // May run every frame while a shake fades (the profile changed): the camera is found once.
  void StartNoise();
  // Ends the shake (the camera settles back on its pose).
  void StopNoise();

private:
  platform::VirtualCamera* camera();
  engine::Ref<platform::VirtualCamera> camera_;
};
