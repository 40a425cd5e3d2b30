#pragma once
// A trailer: a rigid body that hitches to a vehicle's tow point with a ball joint.

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace engine {

class VehiclePhysics;
namespace vehicle_detail {
struct Hitch;
}

class VehicleTrailer : public Behaviour {
public:
  VehicleTrailer();
  ~VehicleTrailer() override;

  // The trailer's coupling, local; after attaching, where the joint holds the trailer.
  Vec3 hitchPoint{0, 0.8f, 4.0f};

  // Turns the trailer to the vehicle's heading and moves it so its coupling meets the tow point,
  // then joins them with a ball joint; false when either side has no simulated body yet. A
  // trailer is never pushed down into the road: when its coupling sits too high for the tow
  // point, it keeps its height (and its pitch and roll), slides over the ground, and the coupling
  // drops to the tow point.
  bool attach(VehiclePhysics& v);
  void detach();
  bool attached() const;
  VehiclePhysics* towingVehicle() const { return towing_.get(); }

protected:
  void onDisable() override { detach(); }
  void onDestroy() override { detach(); }

private:
  Ref<VehiclePhysics> towing_;
  std::unique_ptr<vehicle_detail::Hitch> hitch_;
};

} // namespace engine
