#pragma once
// The dashboard gear control: the HUD lever and gear display act through it on a vehicle
// (the registered player vehicle unless one is set).

#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace engine {

class VehiclePhysics;

class VehicleGearControl : public Behaviour {
public:
  Ref<VehiclePhysics> vehicle;
  // The text the display shows: "N", "R", "1".."6".
  std::string displayText = "N";
  std::function<void(const std::string&)> onDisplayChanged;

  // 0 first, 1 neutral, 2 reverse.
  void engageGear(int index);
  void refreshDisplay();

protected:
  void update() override { refreshDisplay(); }

private:
  VehiclePhysics* target() const;
};

} // namespace engine
