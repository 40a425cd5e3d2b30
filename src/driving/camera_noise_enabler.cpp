#include "driving/camera_noise_enabler.h"

void CameraNoiseEnabler::StartNoise() {
  if (auto* cam = getComponent<platform::VirtualCamera>())
    cam->noise = settings;
  else
    engine::Log::warning("CameraNoiseEnabler on " + gameObject().name() + ": no virtual camera to shake");
}

void CameraNoiseEnabler::StopNoise() {
  if (auto* cam = getComponent<platform::VirtualCamera>()) cam->noise = {};
}
