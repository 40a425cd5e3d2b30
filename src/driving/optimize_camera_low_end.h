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

protected:
  void start() override;
};
