#pragma once
// A parking level without the scene around it: the level flow in play, the parking controller
// with its chances text, and a stand-in for the player's vehicle (a body collider tagged
// "Player" under a root with a rigid body and the vehicle component).

#include <string>

#include "core/game_controller_script.h"
#include "core/level.h"
#include "modes/parking_level_manager.h"
#include "platform/physics.h"
#include "platform/preference_store.h"
#include "platform/ui.h"
#include "platform/vehicle_physics.h"
#include "support/engine_test.h"

namespace parking_testing {

class ParkingTest : public testing_support::EngineTest {
protected:
  ParkingTest() {
    platform::PreferenceStore::install(&store);
    engine::VehicleSettings::reset();
  }
  ~ParkingTest() override {
    engine_.reset();
    engine::VehicleSettings::reset();
    platform::PreferenceStore::install(nullptr);
  }

  // The level flow in play on a level of the given mode, and a parking controller for it.
  ParkingLevelManager& parkingLevel(ModeType mode, int hitsAllowed) {
    engine::GameObject& lv = engine::GameObject::create("Level");
    level = &lv.addComponent<Level>();
    level->currentModeType = mode;
    level->hitsAllowed = hitsAllowed;
    engine::GameObject& flowObject = engine::GameObject::create("GameController");
    flow = &flowObject.addComponent<GameControllerScript>();
    engine::GameObject& host = engine::GameObject::create("ParkingLevelManager");
    manager = &host.addComponent<ParkingLevelManager>();
    manager->gameController = *flow;
    engine::GameObject& canvas = engine::GameObject::create("ParkingCanvas");
    manager->parkingCanvas = canvas;
    engine::GameObject& chances = engine::GameObject::create("Chances", &canvas.transform());
    chances.setActive(false);
    manager->chancesGO = chances;
    manager->chancesText = chances.addComponent<platform::Text>();
    frames(1);
    flow->parkingLevelManager = *manager;
    flow->LevelStarted(*level);
    flow->currentState = GameControllerScript::GameState::isGamePlay;
    return *manager;
  }

  // A static obstacle, drawn or not.
  engine::Collider& obstacle(const std::string& name, bool drawn = true, engine::Vec3 at = {0, 0, 10}) {
    engine::GameObject& g = engine::GameObject::create(name);
    g.transform().setPosition(at);
    auto& c = g.addComponent<engine::BoxCollider>(engine::Vec3(1, 1, 1));
    if (drawn) {
      auto mesh = std::make_shared<platform::Mesh>(name);
      mesh->add(platform::PrimitiveShape::Box, {0, 0, 0}, {1, 1, 1}, 0);
      g.addComponent<platform::MeshRenderer>(mesh, platform::Materials::create(name + "Paint", {0.5f, 0.5f, 0.5f, 1}));
    }
    return c;
  }

  static engine::Collision touching(engine::Collider& c, engine::Vec3 point = {0, 0.5f, 9.5f}) {
    engine::Collision hit;
    hit.collider = &c;
    hit.gameObject = &c.gameObject();
    hit.contacts.push_back({point, {0, 0, -1}, 0.0f});
    return hit;
  }

  // The player's vehicle: a root with a rigid body and the vehicle component, and a body
  // collider tagged "Player" under it, at a yaw.
  // It stands on a ground slab of its own (each vehicle of a test in its own place) and has
  // settled on its springs.
  engine::Collider& playerVehicle(float yaw, engine::Vec3 at = {0, 0, 0}) {
    at.x += 40.0f * static_cast<float>(vehicles_++);
    engine::GameObject& ground = engine::GameObject::create("Ground");
    ground.setTag("Ground");
    ground.transform().setPosition(at - engine::Vec3(0, 0.5f, 0));
    ground.addComponent<engine::BoxCollider>(engine::Vec3(30, 1, 30));
    engine::GameObject& root = engine::buildVehicle(engine::vehicleDefinition(engine::VehicleKind::Bus));
    root.transform().setPositionAndRotation(at + engine::Vec3(0, 0.1f, 0), engine::quatFromEuler({0, yaw, 0}));
    auto* v = root.getComponent<engine::VehiclePhysics>();
    engine::VehiclePhysics::registerPlayerVehicle(*v);
    vehicle = v;
    seconds(1.5);
    return *root.transform().find("Body")->gameObject().getComponent<engine::Collider>();
  }

  bool gameOver() const { return flow->currentState == GameControllerScript::GameState::isGameOver; }
  bool cleared() const { return flow->currentState == GameControllerScript::GameState::isLevelClear; }

  platform::PreferenceStore store;
  Level* level = nullptr;
  GameControllerScript* flow = nullptr;
  ParkingLevelManager* manager = nullptr;
  engine::VehiclePhysics* vehicle = nullptr;

private:
  int vehicles_ = 0;
};

} // namespace parking_testing
