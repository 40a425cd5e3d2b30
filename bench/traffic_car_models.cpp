// The traffic's car models: building one car (what a population pays per spawn), and the frame
// time of a street of cars in view under the shadowing sun at 1280 x 720 on the offscreen GL
// context, against the same street empty.

#include "scenes/prefabs/traffic_car_models.h"

#include <benchmark/benchmark.h>
#include <string>

#include "platform/engine.h"
#include "platform/rendering.h"
#include "platform/window.h"

namespace {

using engine::GameObject;
using engine::Vec3;

void BM_BuildTrafficCar(benchmark::State& state) {
  engine::Log::setPrinting(false);
  engine::Engine game(engine::EngineConfig{});
  int variant = 0;
  for (auto _ : state) {
    GameObject& car = GameObject::create("Car");
    benchmark::DoNotOptimize(scenes::buildTrafficCarModel(car, variant++));
    state.PauseTiming();
    engine::destroyImmediate(&car);
    game.runFrame(); // frees it
    state.ResumeTiming();
  }
  game.shutdown();
  engine::Log::setPrinting(true);
}

// Two lanes each way down a street, seen from behind a bus: the first argument's number of cars,
// a row of four every second argument's metres from the third's on (near ones drawn in detail,
// those beyond the detail distance as stand-ins).
void BM_FrameStreetOfTrafficCarsOffscreen(benchmark::State& state) {
  engine::Log::setPrinting(false);
  engine::Engine game(engine::EngineConfig{});
  platform::PresentationConfig pc;
  pc.video = platform::VideoBackend::Offscreen;
  pc.width = 1280;
  pc.height = 720;
  platform::Presentation& p = platform::Presentation::install(game, pc);
  if (!p.hasGraphics()) {
    state.SkipWithError(("no GL context: " + p.backendError()).c_str());
    return;
  }
  GameObject& cam = GameObject::create("Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 4, -12});
  cam.transform().lookAt(Vec3(0, 1, 30));
  cam.addComponent<engine::Camera>().fieldOfView = 60;
  GameObject& sun = GameObject::create("Sun");
  sun.transform().setEulerAngles({45, 40, 0});
  sun.addComponent<platform::Light>();
  GameObject& road = GameObject::create("Road");
  road.transform().setLocalScale({16, 1, 300});
  road.addComponent<platform::MeshRenderer>(platform::Mesh::primitive(platform::PrimitiveShape::Plane),
                                            platform::Materials::find("Asphalt"));
  const int cars = static_cast<int>(state.range(0));
  for (int i = 0; i < cars; ++i) {
    GameObject& car = GameObject::create("Car" + std::to_string(i));
    const int lane = i % 4;
    const float z = static_cast<float>(state.range(2)) + static_cast<float>(state.range(1) * (i / 4));
    car.transform().setPosition({-5.25f + 3.5f * static_cast<float>(lane), 0, z});
    car.transform().setEulerAngles({0, lane < 2 ? 180.0f : 0.0f, 0});
    scenes::buildTrafficCarModel(car, i);
  }
  game.stepFrames(2);
  for (auto _ : state) {
    game.runFrame();
    p.waitForGpu();
  }
  state.counters["draw_calls"] = p.lastDrawCalls();
  game.shutdown();
  engine::Log::setPrinting(true);
}

BENCHMARK(BM_BuildTrafficCar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameStreetOfTrafficCarsOffscreen)
    ->Args({0, 0, 0})
    ->Args({40, 5, 0})   // all near
    ->Args({40, 30, 80}) // all far
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

} // namespace
