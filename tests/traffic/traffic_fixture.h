#pragma once
// A headless engine with a scene of the chosen build index, the player's vehicle and AI cars
// made from the real car template, for the traffic tests.

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/paths.h"
#include "platform/physics.h"
#include "platform/vehicle_physics.h"
#include "scenes/prefabs/traffic_car.h"
#include "support/engine_test.h"
#include "traffic/car_ai_auto_get_next_path.h"
#include "traffic/car_ai_controller.h"
#include "traffic/traffic_layers.h"

namespace traffic_testing {

inline constexpr int kGameplayScene = 2;
inline constexpr int kEndlessScene = 4;

class TrafficTest : public testing_support::EngineTest {
protected:
  TrafficTest() { traffic::defineTrafficLayers(); }
  ~TrafficTest() override { engine::VehiclePhysics::deregisterPlayerVehicle(); }

  // Makes `index` the active scene (an empty one: the test builds what it needs).
  void enterScene(int index) {
    engine::SceneManager::registerScene(index, "Scene" + std::to_string(index), [] {});
    engine::SceneManager::loadScene(index);
  }

  // The player's bus: a dynamic body floating without gravity or drag, wheels in the air, so
  // a velocity given to it stays and reads as its speed.
  engine::VehiclePhysics& makePlayer(const engine::Vec3& position) {
    auto& g = engine::GameObject::create("PlayerBus");
    g.setTag("Player");
    g.setLayer(traffic::kPlayerVehicleLayer);
    g.transform().setPosition(position);
    auto& rb = g.addComponent<engine::Rigidbody>();
    rb.setMass(8000.0f);
    rb.setUseGravity(false);
    rb.setDrag(0.0f);
    g.addComponent<engine::BoxCollider>(engine::Vec3(2.5f, 3.0f, 11.0f)).setCenter({0, 1.5f, 0});
    auto& v = g.addComponent<engine::VehiclePhysics>();
    v.dragCoefficient = 0.0f;
    v.useFuelConsumption = false;
    for (int i = 0; i < 4; ++i) {
      engine::WheelSetup w;
      w.name = "W" + std::to_string(i);
      w.position = {i % 2 ? 1.1f : -1.1f, 0.5f, i < 2 ? 4.0f : -4.0f};
      w.front = i < 2;
      v.wheels.push_back(w);
    }
    engine::VehiclePhysics::registerPlayerVehicle(v);
    return v;
  }

  // Gives the player a forward speed and lets the vehicle read it.
  void setPlayerSpeed(engine::VehiclePhysics& v, float kmh) {
    frames(1); // the body joins the simulation first
    v.rigidbody()->setVelocity(v.transform().forward() * (kmh / 3.6f));
    frames(2);
  }

  // An AI car from the template at a position, facing +Z.
  CarAiController& makeCar(const engine::Vec3& position, engine::Transform* parent = nullptr, int variant = 0) {
    if (!carTemplate) carTemplate = scenes::trafficCarTemplate(variant);
    engine::GameObject& g = engine::instantiate(*carTemplate, position, engine::identityQuat(), parent);
    return *g.getComponent<CarAiController>();
  }

  // A straight path of `count` waypoints `spacing` apart along +Z from `start`.
  platform::WaypointPath& makePath(const std::string& name, int count, const engine::Vec3& start = {0, 0, 0},
                                   float spacing = 10.0f, engine::Transform* parent = nullptr) {
    auto& g = engine::GameObject::create(name, parent);
    auto& path = g.addComponent<platform::WaypointPath>();
    for (int i = 0; i < count; ++i) {
      auto& w = engine::GameObject::create(name + "_" + std::to_string(i), &g.transform());
      w.transform().setPosition(start + engine::Vec3(0, 0, spacing * static_cast<float>(i)));
      path.waypoints.emplace_back(&w.transform());
    }
    return path;
  }

  engine::TemplateRef carTemplate;
};

} // namespace traffic_testing
