// Cost of one physics step in a city: the player bus driving, 40 kinematic traffic cars moved
// by game code, 10 simulated cars, on a 2 km road mesh with buildings.

#include <benchmark/benchmark.h>
#include <memory>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/vehicle_physics.h"

namespace {

std::shared_ptr<engine::TriangleMesh> cityMesh() {
  auto mesh = std::make_shared<engine::TriangleMesh>();
  const int tiles = 80; // 25 m tiles over 2 km
  const float size = 25.0f, half = tiles * size * 0.5f;
  auto quad = [&](engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d) {
    const auto base = static_cast<unsigned>(mesh->vertices.size());
    mesh->vertices.insert(mesh->vertices.end(), {a, b, c, d});
    mesh->indices.insert(mesh->indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  };
  for (int z = 0; z < tiles; ++z)
    for (int x = 0; x < tiles; ++x) {
      const float x0 = x * size - half, z0 = z * size - half;
      quad({x0, 0, z0}, {x0 + size, 0, z0}, {x0 + size, 0, z0 + size}, {x0, 0, z0 + size});
      if ((x % 4 == 1) && (z % 4 == 1)) { // a block of buildings: four walls 20 m high
        const float h = 20.0f, a = x0 + 2, b = x0 + size - 2, c = z0 + 2, d = z0 + size - 2;
        quad({a, 0, c}, {b, 0, c}, {b, h, c}, {a, h, c});
        quad({a, 0, d}, {a, h, d}, {b, h, d}, {b, 0, d});
        quad({a, 0, c}, {a, h, c}, {a, h, d}, {a, 0, d});
        quad({b, 0, c}, {b, 0, d}, {b, h, d}, {b, h, c});
      }
    }
  return mesh;
}

// Traffic cars drive forward: kinematic ones moved by position, simulated ones by velocity
// (so they stay awake), and all of them go back to their start now and then to stay in town.
struct Traffic : engine::Behaviour {
  float speed = 10.0f;
  engine::Vec3 home{0, 0, 0};
  void fixedUpdate() override {
    auto* rb = getComponent<engine::Rigidbody>();
    if (rb->isKinematic())
      rb->movePosition(transform().position() + transform().forward() * speed * engine::Time::deltaTime());
    else
      rb->setVelocity(transform().forward() * speed + engine::Vec3(0, rb->velocity().y, 0));
  }
};

void BM_PhysicsStepCity(benchmark::State& state) {
  engine::Log::setPrinting(false);
  engine::VehicleSettings::reset();
  engine::Engine e;
  engine::GameObject::create("City").addComponent<engine::MeshCollider>(cityMesh());
  auto& bus =
      *engine::buildVehicle(engine::vehicleDefinition(engine::VehicleKind::Bus)).getComponent<engine::VehiclePhysics>();
  bus.transform().setPosition({12.5f, 0.1f, -900});
  bus.useFuelConsumption = false;
  for (int i = 0; i < 50; ++i) {
    auto& car = engine::GameObject::create("Car" + std::to_string(i));
    const float lane = (i % 10) * 75.0f - 350.0f;
    car.transform().setPosition({lane + 12.5f, i < 40 ? 0.8f : 1.0f, -800.0f + (i / 10) * 40.0f});
    car.addComponent<engine::BoxCollider>(engine::Vec3(1.8f, 1.5f, 4.2f));
    auto& rb = car.addComponent<engine::Rigidbody>();
    rb.setMass(1200);
    rb.setKinematic(i < 40);
    auto& t = car.addComponent<Traffic>();
    t.speed = 8.0f + (i % 5);
    t.home = car.transform().position();
  }
  const engine::Vec3 busHome = bus.transform().position();
  bus.startEngine();
  e.stepSeconds(2.0);
  const float dt = engine::Time::fixedDeltaTime();
  long n = 0;
  for (auto _ : state) {
    if (++n % 500 == 0) { // ten seconds of driving: back to the start
      state.PauseTiming();
      bus.moveTo(busHome, engine::identityQuat());
      for (Traffic* t : engine::findObjectsOfType<Traffic>()) {
        t->transform().setPositionAndRotation(t->home, engine::identityQuat());
        t->getComponent<engine::Rigidbody>()->setVelocity(engine::vec3::zero);
      }
      state.ResumeTiming();
    }
    bus.setThrottleInput(0.6f);
    e.stepFrames(1); // one 0.02 s frame: one fixed step with the behaviours' physics hooks
  }
  state.counters["busKmh"] = bus.speedKmh();
  state.counters["stepSeconds"] = dt;
}
BENCHMARK(BM_PhysicsStepCity)->Unit(benchmark::kMicrosecond);

} // namespace
