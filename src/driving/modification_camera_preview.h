#pragma once
// The showcase shot of a parked vehicle: a dolly is placed on the vehicle, turned a quarter
// to its side, and carries a virtual camera that looks at the vehicle and takes over the view.
// The dolly then turns slowly about the vehicle, so the camera orbits it.

#include "platform/camera_rig.h"
#include "platform/engine.h"

class ModificationCameraPreview : public engine::Behaviour {
public:
  static constexpr int kShowcasePriority = 100;

  engine::Ref<engine::Transform> dollyPosition;
  engine::Ref<platform::VirtualCamera> virtualCamera;
  engine::Vec3 offset{0, 0, 0};
  // Degrees a second the dolly turns about the vehicle once the shot runs (0 holds it still).
  float orbitDegreesPerSecond = 18.0f;

  void InitiateCamera(engine::Transform& positionObj);

  bool running() const { return target_.get() != nullptr; }

protected:
  void update() override;

private:
  engine::Ref<engine::Transform> target_;
};
