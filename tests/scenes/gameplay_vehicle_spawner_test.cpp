// The gameplay scene's chosen-vehicle spawner: the bus chosen in the menu's list is the one
// driven, placed at the level's spawn point and handed to the level flow and the scene.

#include <gtest/gtest.h>

#include "core/level_manager.h"
#include "frontend/start_check_vehicle_selected.h"
#include "platform/physics.h"
#include "scenes/prefabs/player_vehicle.h"
#include "support/gameplay_fixture.h"

using namespace engine;

namespace {

class VehicleSpawnerTest : public testing_support::GameplaySceneFixture, public ::testing::WithParamInterface<int> {
protected:
  GameEventListener heard; // hears the vehicle announced
};

TEST_P(VehicleSpawnerTest, TheSelectedVehicleOfTheMenusListIsTheOneDriven) {
  const int selected = GetParam();
  // Even choices load one gameplay scene and odd ones the other, so the values 0, 3, 4 and 5 run
  // each scene twice.
  const int scene = selected % 2 == 0 ? MTS::GAMESCENE_INDEX : MTS::OPTIMIZEDGAMESCENE_INDEX;
  ProgressManager::SetSelectedVehicle(selected);
  int announced = 0;
  heard.eventRaise.addListener([&announced] { ++announced; });
  ProgressManager::SetSelectedLevel(0);
  SceneManager::loadScene(scene);
  GameControllerScript& gc = *GameControllerScript::instance;
  // The event is read from the controller, so the listener can register only after loadScene. The
  // announcement must therefore come during the second simulated below, or the count stays 0.
  heard.Event_ = gc.onCarInstantiated;
  heard.RegisterSelf();
  seconds(1.0);
  StartCheckVehicleSelected* spawner = StartCheckVehicleSelected::instanceStartCheckVehicle.get();
  ASSERT_NE(spawner, nullptr);
  ASSERT_TRUE(spawner->vehicle);
  VehiclePhysics* player = VehiclePhysics::playerVehicle();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(&player->gameObject(), spawner->vehicle.get());
  EXPECT_EQ(gc.playerRef.get(), spawner->vehicle.get());
  EXPECT_EQ(gc.vehiclePhysics.get(), player);
  EXPECT_EQ(announced, 1) << "the scene hears of the vehicle once";

  const auto& entry = scenes::selectableVehicleList().vehicles[static_cast<std::size_t>(selected)];
  EXPECT_FLOAT_EQ(player->rigidbody()->mass(), scenes::vehicleDefinitionOf(entry).mass);
  const Vec3 spawn = gc.level->instantiationPoint->position();
  const Vec3 at = spawner->vehicle->transform().position();
  // Height is left out, since only the place on the ground matters here. The x and z offsets are
  // summed: 0.4 and 0.5 pass, 0.6 and 0.5 fail.
  EXPECT_LT(std::abs(at.x - spawn.x) + std::abs(at.z - spawn.z), 1.0f) << "placed at the level's spawn point";
  // The listener's lambda holds a reference to the local count, while the listener itself is a
  // fixture member that outlives this body. Unregistering keeps a later raise from writing to a
  // variable that is gone.
  heard.UnregisterSelf();
}

INSTANTIATE_TEST_SUITE_P(Vehicles, VehicleSpawnerTest, ::testing::Values(0, 3, 4, 5));

} // namespace
