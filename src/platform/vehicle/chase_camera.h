#pragma once
// The chase camera: a behaviour on a camera object that follows a vehicle from behind and
// above, widens its field of view with speed, orbits on the camera axis and pulls in when
// something stands between it and the vehicle. It can also ride in the driver's seat, looking
// out through the windscreen, or hover straight above the vehicle.

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace engine {

class VehiclePhysics;

// Where the camera sits: behind the vehicle (the configured distance and height), at the
// driver's eyes, or high above it looking straight down with the vehicle's nose up the screen.
enum class ChaseCameraMode { Behind, DriverSeat, Overhead };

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
  float overheadHeight = 45.0f; // metres above the vehicle in the overhead view

  void setTarget(VehiclePhysics* v);
  void removeTarget() { target_.reset(); }
  VehiclePhysics* target() const { return target_.get(); }
  void applyConfiguration(const ChaseCameraConfiguration& c);
  // Switches the view; the camera cuts to its new place on the next frame.
  void setMode(ChaseCameraMode m);
  ChaseCameraMode mode() const { return mode_; }
  // The driver's eyes in the vehicle's frame (x right, y up, z forward), from its body box.
  static Vec3 driverEyes(const VehiclePhysics& v);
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

  // The pose behind and above the vehicle, eased towards the wanted place.
  void placeBehind(const VehiclePhysics& v, float heading, float dt);
  // The pose of the driver's-seat and overhead views, which follow the vehicle rigidly.
  void placeRigidly(const VehiclePhysics& v, float heading);

  Ref<VehiclePhysics> target_;
  ChaseCameraMode mode_ = ChaseCameraMode::Behind;
  Vec3 eyes_{0, 2, 0}; // driverEyes() of the target, found when the target is set
  float orbit_ = 0.0f;
  float releasedFor_ = 0.0f;
  bool placed_ = false;
};

} // namespace engine
