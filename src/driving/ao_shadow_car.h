#pragma once
// A dark blob under a vehicle, one flat quad: it grounds the vehicle where the renderer
// draws no shadow map (low-end devices, the light scene) and darkens the contact beneath it
// elsewhere. It shows while the right-hand wheels touch the ground, so a vehicle in the air
// leaves it behind; a vehicle without wheel physics (a path-following car) keeps it on.

#include "platform/engine.h"
#include "platform/rendering.h"
#include "platform/vehicle_physics.h"

class AOShadowCar : public engine::Behaviour {
public:
  engine::Ref<engine::VehiclePhysics> car;
  engine::Ref<platform::MeshRenderer> shadowRend;
  float lift = 0.06f; // metres above the road under the wheels

protected:
  void update() override;

private:
  void sitOnRoad();
};
