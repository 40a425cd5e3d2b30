// What finding the meshes to draw and their matrices costs each frame: 4000 mesh renderers,
// 500 of them on 50 moving rigid bodies (buses with wheels, lamps and seats) drawn between their
// last two physics steps, against the same scene looked up by going through every object and
// reading the transforms (how the renderer found them before it kept its list).

#include <benchmark/benchmark.h>
#include <vector>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/rendering.h"

namespace {

using engine::GameObject;
using engine::Vec3;

void buildScene() {
  auto box = platform::Mesh::primitive(platform::PrimitiveShape::Box);
  auto paint = platform::Materials::find("Default");
  for (int i = 0; i < 3500; ++i) {
    GameObject& g = GameObject::create("Block");
    g.transform().setPosition({static_cast<float>(i % 70) * 4.0f, 0, static_cast<float>(i / 70) * 4.0f});
    g.addComponent<platform::MeshRenderer>(box, paint);
  }
  for (int i = 0; i < 50; ++i) {
    GameObject& bus = GameObject::create("Bus");
    bus.transform().setPosition({static_cast<float>(i) * 6.0f, 20, -20});
    bus.addComponent<engine::BoxCollider>(Vec3(2, 2, 8));
    auto& rb = bus.addComponent<engine::Rigidbody>();
    rb.setUseGravity(false);
    for (int part = 0; part < 10; ++part) {
      GameObject& p = GameObject::create("Part", &bus.transform());
      p.transform().setLocalPosition({part % 2 ? 1.0f : -1.0f, -0.5f, static_cast<float>(part / 2) * 1.5f - 3.0f});
      p.addComponent<platform::MeshRenderer>(box, paint);
    }
  }
}

// Frames of 1/60 s over steps of 0.02 s, with every bus gliding and turning.
struct Glide : engine::Behaviour {
  std::vector<engine::Rigidbody*> buses;
  void start() override { buses = engine::findObjectsOfType<engine::Rigidbody>(); }
  void fixedUpdate() override {
    for (auto* rb : buses) {
      rb->setVelocity({0, 0, 8});
      rb->setAngularVelocity({0, 0.5f, 0});
    }
  }
};

template <class Collect>
void runFrames(benchmark::State& state, Collect collect) {
  engine::Log::setPrinting(false);
  engine::EngineConfig config;
  config.simulatedFrameSeconds = 1.0 / 60.0;
  engine::Engine game(config);
  buildScene();
  GameObject::create("Glide").addComponent<Glide>();
  game.stepFrames(3);
  const auto* bus = engine::findObjectOfType<engine::Rigidbody>();
  if (!bus || bus->velocity().z < 1.0f) {
    state.SkipWithError("the buses do not move");
    return;
  }
  engine::Mat4 sum(0.0f);
  for (auto _ : state) {
    state.PauseTiming();
    game.runFrame();
    state.ResumeTiming();
    collect(sum);
  }
  benchmark::DoNotOptimize(sum);
  game.shutdown();
  engine::Log::setPrinting(true);
}

void BM_CollectByScanningEveryObject(benchmark::State& state) {
  runFrames(state, [](engine::Mat4& sum) {
    for (platform::MeshRenderer* r : engine::findObjectsOfType<platform::MeshRenderer>())
      if (r->isActiveAndEnabled()) sum += r->transform().localToWorldMatrix();
  });
}
BENCHMARK(BM_CollectByScanningEveryObject)->Unit(benchmark::kMicrosecond);

void BM_CollectDrawnFromTheRendererList(benchmark::State& state) {
  runFrames(state, [](engine::Mat4& sum) {
    for (const platform::MeshRenderer* r : platform::MeshRenderer::enabledRenderers())
      if (r->isActiveAndEnabled()) sum += r->drawnMatrix();
  });
}
BENCHMARK(BM_CollectDrawnFromTheRendererList)->Unit(benchmark::kMicrosecond);

} // namespace
