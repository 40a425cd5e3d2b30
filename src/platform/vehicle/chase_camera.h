#pragma once
// The chase camera: a behaviour on a camera object that follows a vehicle from behind and
// above, widens its field of view with speed, orbits on the camera axis and pulls in when
// something stands between it and the vehicle.

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace engine {

class VehiclePhysics;

struct ChaseCameraConfiguration {
  float distance = 8.0f;
  float height = 3.0f;
  float pitchAngle = 10.0f; // degrees, looking down
  float yawAngle = 0.0f;    // degrees around the vehicle, 0 behind it
};

class VehicleChaseCamera : public Behaviour {
public:
  float distance = 8.0f;
  float height = 3.0f;
  float pitchAngle = 10.0f;
  float yawAngle = 0.0f;
  float minFov = 55.0f;
  float maxFov = 70.0f;
  bool useOcclusion = true;
  bool useOrbitReset = true;    // the orbit swings back behind the vehicle when released
  bool useAutoReset = true;     // the orbit resets when the vehicle drives off
  float followSharpness = 8.0f; // 0 snaps

  void setTarget(VehiclePhysics* v);
  void removeTarget() { target_.reset(); }
  VehiclePhysics* target() const { return target_.get(); }
  void applyConfiguration(const ChaseCameraConfiguration& c);
  float orbit() const { return orbit_; }

  // The first enabled chase camera.
  static VehicleChaseCamera* active();

protected:
  void lateUpdate() override;

private:
  static constexpr float kOcclusionMargin = 0.3f; // metres kept in front of an obstacle
  static constexpr float kClosest = 0.5f;         // metres from the look point at the nearest

  // Where the camera goes instead of `wanted` so nothing stands between it and the vehicle.
  Vec3 unoccluded(const VehiclePhysics& v, const Vec3& pivot, const Vec3& wanted) const;

  Ref<VehiclePhysics> target_;
  float orbit_ = 0.0f;
  float releasedFor_ = 0.0f;
  bool placed_ = false;
};

} // namespace engine
