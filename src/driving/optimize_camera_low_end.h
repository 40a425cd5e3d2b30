#pragma once
// On a low-end device the screen camera takes the cheaper vertex-lit path and no lens flares,
// and the virtual cameras see only 100 m. Done once, on the first frame.

#include <vector>

#include "platform/camera_rig.h"
#include "platform/engine.h"

class OptimizeCameraLowEnd : public engine::Behaviour {
public:
  static constexpr float kLowEndFarClip = 100.0f;

  engine::Ref<engine::Camera> theCamera;
  std::vector<engine::Ref<platform::VirtualCamera>> allVCams;
  // Cameras whose lens a virtual camera takes every frame (the chase camera's): they get the
  // same far clip plane, or the view would take the long one back.
  std::vector<engine::Ref<engine::Camera>> lensCameras;

protected:
  void start() override;
};
