/*
 * Shakes the camera by assigning it the noise profile and stills it by assigning an empty one.
 */
#include "driving/camera_noise_enabler.h"

platform::VirtualCamera* CameraNoiseEnabler::camera() {
  // A camera that was not found is looked for again on the next call.
  if (!camera_) camera_ = getComponent<platform::VirtualCamera>();
  return camera_.get();
}

void CameraNoiseEnabler::StartNoise() {
  if (auto* cam = camera())
    cam->noise = settings;
  else
    engine::Log::warning("CameraNoiseEnabler on " + gameObject().name() + ": no virtual camera to shake");
}

void CameraNoiseEnabler::StopNoise() {
  if (auto* cam = camera()) cam->noise = {};
}
