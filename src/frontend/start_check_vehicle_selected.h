#pragma once
// The gameplay scene's spawner of the player's chosen vehicle ("SelectedVehicle", an index
// into the same list the menu's showroom shows): it places the vehicle at the spawn point,
// hands it to the level flow and raises its channel so the scene's other parts pick it up.
// The level flow asks it for the vehicle once it knows the level (and its spawn point).

#include <vector>

#include "core/game_event.h"
#include "platform/engine.h"
#include "platform/vehicle_physics.h"

class GameControllerScript;
class LightController;

class StartCheckVehicleSelected : public engine::Behaviour {
public:
  static inline engine::Ref<StartCheckVehicleSelected> instanceStartCheckVehicle;

  std::vector<engine::TemplateRef> vehicles; // in vehicle-index order
  engine::Ref<engine::Transform> instantiationPoint;
  engine::Ref<GameControllerScript> gameController;
  engine::Ref<LightController> lightController;
  engine::Ref<engine::GameObject> inputs; // the on-screen driving controls
  engine::Ref<engine::GameObject> progressBarParent;
  bool isMultiplayer = false;
  std::shared_ptr<GameEventVObject> onVehicleInstantiated;

  // Run-time: the spawned vehicle.
  engine::Ref<engine::GameObject> vehicle;

  // Spawns vehicles["SelectedVehicle"] (vehicle 0, logged, for an index the list does not
  // have); null in multiplayer, where the room spawns the vehicles.
  engine::VehiclePhysics* SpawnSelectedVehicle();

protected:
  void awake() override;
  void onDestroy() override;
};
