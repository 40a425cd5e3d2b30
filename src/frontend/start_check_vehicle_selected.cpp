#include "frontend/start_check_vehicle_selected.h"

#include <string>

#include "core/game_controller_script.h"
#include "core/progress_manager.h"

void StartCheckVehicleSelected::awake() { instanceStartCheckVehicle = this; }

void StartCheckVehicleSelected::onDestroy() {
  if (instanceStartCheckVehicle.get() == this) instanceStartCheckVehicle = nullptr;
}

engine::VehiclePhysics* StartCheckVehicleSelected::SpawnSelectedVehicle() {
  if (isMultiplayer) return nullptr;
  if (vehicles.empty()) {
    engine::Log::error("StartCheckVehicleSelected: there are no vehicles to spawn");
    return nullptr;
  }
  int index = ProgressManager::GetSelectedVehicle();
  if (index < 0 || index >= static_cast<int>(vehicles.size()) || !vehicles[static_cast<std::size_t>(index)]) {
    engine::Log::error("StartCheckVehicleSelected: no vehicle " + std::to_string(index) + "; vehicle 0 is spawned");
    index = 0;
  }
  engine::Vec3 position = engine::vec3::zero;
  engine::Quat rotation = engine::identityQuat();
  if (instantiationPoint) {
    position = instantiationPoint->position();
    rotation = instantiationPoint->rotation();
  }
  // Placed and registered as the player's vehicle in one step.
  engine::VehiclePhysics* physics =
      engine::VehiclePhysics::spawnPlayerVehicle(*vehicles[static_cast<std::size_t>(index)], position, rotation);
  if (!physics) return nullptr;
  vehicle = &physics->gameObject();
  if (GameControllerScript* gc = gameController.get()) {
    gc->vehiclePhysics = physics;
    gc->AssigningReferencesToPlayer(*vehicle);
  }
  // Not built yet: the vehicle's TrafficRulesandReward (fines and the rules panel). Once the
  // vehicles carry it, it gets the level flow, the light controller, the vehicle, `inputs`,
  // the spawner's instructions and `progressBarParent` here, then runs SetupReferences().
  engine::VehiclePhysics::registerPlayerVehicle(*physics);
  if (onVehicleInstantiated) {
    onVehicleInstantiated->toAssign = vehicle;
    onVehicleInstantiated->Raise();
  }
  return physics;
}
