#pragma once
// A trigger volume stretched from the chase camera to the vehicle it follows: scenery carrying
// OccludeWhenPointed turns see-through while it is inside and back when it leaves. The physics
// step reports what enters and leaves, so nothing is searched per frame. A chase camera that
// pulls in in front of obstacles itself needs none of this: the volume then switches off.

#include <vector>

#include "driving/occlude_when_pointed.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/vehicle_physics.h"

class CameraOcclude : public engine::Behaviour {
public:
  engine::Ref<engine::VehicleChaseCamera> Camera_; // the first chase camera when not set
  float width = 1.2f;                              // metres across the volume
  float vehicleMargin = 3.5f; // metres left free before the look point, so the vehicle itself stays out
  float lookHeight = 1.5f;    // metres above the vehicle's origin the camera looks at

  // Whether the volume works (false once the chase camera's own occlusion was found on).
  bool active() const { return active_; }
  // The scenery see-through now.
  const std::vector<engine::Ref<OccludeWhenPointed>>& switchedNow() const { return switched_; }

  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

protected:
  void awake() override;
  void start() override;
  void lateUpdate() override;
  void onDisable() override;

private:
  static OccludeWhenPointed* occluderOf(engine::Collider& c);
  engine::Ref<engine::BoxCollider> volume_;
  std::vector<engine::Ref<OccludeWhenPointed>> switched_;
  float length_ = 0.0f;
  bool active_ = true;
};
