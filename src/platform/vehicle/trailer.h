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

  Vec3 hitchPoint{0, 0.8f, 4.0f}; // the trailer's coupling, local

  // Moves the trailer so its coupling meets the tow point and joins them; false when either
  // side has no simulated body yet.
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
