/*
 * Steps through the vehicles in a ring and points the camera at the chosen model. Both step
 * methods go through GoToVehicle, which records the number in counter.
 */
#include "core/vehicle_database.h"

#include "core/progress_manager.h"

void VehicleDatabase::awake() { counter = ProgressManager::GetSelectedVehicle(); }

void VehicleDatabase::GoToVehicle(int number) {
  counter = number;
  if (number < 0 || number >= static_cast<int>(allVehicles.size())) {
    engine::Log::error("VehicleDatabase: no vehicle " + std::to_string(number));
    return;
  }
  const auto& shown = allVehicles[static_cast<std::size_t>(number)].VehicleObject;
  if (!virtCam || !shown) return;
  virtCam->setLookAt(&shown->transform());
  virtCam->setFollow(&shown->transform());
}

void VehicleDatabase::NextVehicle() {
  const int count = static_cast<int>(allVehicles.size());
  if (count == 0) return;
  // Wraps at the end: with three vehicles, 2 is followed by 0.
  GoToVehicle(counter + 1 >= count ? 0 : counter + 1);
}

void VehicleDatabase::PreviousVehicle() {
  const int count = static_cast<int>(allVehicles.size());
  if (count == 0) return;
  // Wraps at the start: with three vehicles, 0 is followed by 2.
  GoToVehicle(counter - 1 < 0 ? count - 1 : counter - 1);
}
