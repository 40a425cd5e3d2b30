#pragma once
// A vehicle on flat ground (or a slope) on the simulated clock, with helpers to drive it.

#include <functional>

#include "platform/physics.h"
#include "platform/vehicle_physics.h"
#include "support/engine_test.h"

namespace vehicle_testing {

class VehicleTest : public testing_support::EngineTest {
protected:
  explicit VehicleTest(double frameSeconds = 0.02) : EngineTest(frameSeconds) { engine::VehicleSettings::reset(); }
  ~VehicleTest() override { engine::VehicleSettings::reset(); }

  // A 4 km square of road mesh in 100 m tiles; `slopePercent` tilts it up towards +z.
  engine::GameObject& ground(float slopePercent = 0.0f) {
    auto mesh = std::make_shared<engine::TriangleMesh>();
    const int tiles = 40;
    const float size = 100.0f, half = tiles * size * 0.5f;
    for (int z = 0; z <= tiles; ++z)
      for (int x = 0; x <= tiles; ++x) mesh->vertices.push_back({x * size - half, 0, z * size - half});
    for (int z = 0; z < tiles; ++z)
      for (int x = 0; x < tiles; ++x) {
        const unsigned a = static_cast<unsigned>(z * (tiles + 1) + x), b = a + 1, c = a + tiles + 1, d = c + 1;
        mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});
      }
    auto& g = engine::GameObject::create("Road");
    g.transform().setEulerAngles({-std::atan(slopePercent / 100.0f) * engine::kRad2Deg, 0, 0});
    g.addComponent<engine::MeshCollider>(mesh).setFriction(0.9f);
    return g;
  }
  engine::VehiclePhysics& vehicle(engine::VehicleKind kind = engine::VehicleKind::Bus, engine::Vec3 at = {0, 0.1f, 0},
                                  float yaw = 0.0f) {
    auto& go = engine::buildVehicle(engine::vehicleDefinition(kind));
    go.transform().setPositionAndRotation(at, engine::quatFromEuler({0, yaw, 0}));
    return *go.getComponent<engine::VehiclePhysics>();
  }
  // Starts the engine and lets the vehicle settle on its springs.
  void startAndSettle(engine::VehiclePhysics& v) {
    v.startEngine();
    seconds(v.engineStartDelay + 1.0);
  }

public:
  // Runs fixed steps until `done` or the time runs out; returns the seconds taken.
  double runUntil(const std::function<bool()>& done, double limit, const std::function<void()>& each = {}) {
    double t = 0;
    while (t < limit) {
      if (each) each();
      frames(1);
      t += 0.02;
      if (done()) break;
    }
    return t;
  }
};

} // namespace vehicle_testing
