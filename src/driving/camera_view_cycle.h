#pragma once
// The driver's choice of view, stepped through with the camera key: the chase view, a far
// chase view, the driver's seat looking out through the windscreen, and a view from straight
// above. All four are poses of the one chase camera, so the screen camera's brain keeps
// showing the chase view and the opening and destination views still take over by priority.

#include "platform/engine.h"
#include "platform/vehicle_physics.h"

class CameraViewCycle : public engine::Behaviour {
public:
  enum class View { Chase, FarChase, DriverSeat, TopDown };
  static constexpr int kViewCount = 4;

  engine::Ref<engine::VehicleChaseCamera> camera;
  engine::Ref<engine::Camera> lens; // the chase camera's lens: the seat view needs a near clip

  // The next view, after the top-down view the chase view again.
  void nextView();
  void show(View v);
  View view() const { return view_; }

protected:
  void awake() override;

private:
  View view_ = View::Chase;
  engine::ChaseCameraConfiguration chase_; // the chase view as the scene set the camera up
  float usualNearClip_ = 0.3f;             // the lens's near clip outside the driver's seat
};
