#pragma once
// The handling preset button of the pause menu: each press moves the vehicles' global preset
// on (Simulator, Racing, SemiArcade, Drift, Fun, Custom, then Simulator again) and shows the
// new one's name and picture.

#include <string>

#include "platform/engine.h"
#include "platform/ui.h"
#include "platform/vehicle_physics.h"

class PhysicsModeButton : public engine::Behaviour {
public:
  engine::Ref<platform::Image> image;
  engine::Ref<platform::Text> text;
  // The picture of each preset (until the art exists, built-in sprites that hint at it).
  std::string sim = "Wheel", rac = "ArrowUp", semia = "Gauge", drift = "ArrowRight", fun = "Star", cus = "Square";

  void ChangeMode();
  // Makes `type` the preset of every vehicle, with its selected index.
  void SwitchMode(engine::VehicleBehaviourPreset type, int index);
  void FixUIAccordingToType(engine::VehicleBehaviourPreset type);

protected:
  void onEnable() override;

private:
  const std::string& spriteOf(engine::VehicleBehaviourPreset type) const;
};
