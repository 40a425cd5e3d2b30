#pragma once
// The menu's vehicle showroom list: the vehicles in vehicle-index order and the free-look
// camera that shows the one on display.

#include <string>
#include <vector>

#include "platform/camera_rig.h"
#include "platform/engine.h"

struct VehicleProps {
  std::string NameOfVeh;
  int PriceOfVeh = 0;                            // cash
  engine::Ref<engine::GameObject> VehicleObject; // the showroom model
};

class VehicleDatabase : public engine::Behaviour {
public:
  // Index n is the stored "SelectedVehicle" n and the n of "Vehicle {0}".
  std::vector<VehicleProps> allVehicles;
  engine::Ref<platform::VirtualCamera> virtCam;
  int counter = 0; // the vehicle on show

  void NextVehicle();
  void PreviousVehicle();
  void GoToVehicle(int number);

protected:
  void awake() override;
};
