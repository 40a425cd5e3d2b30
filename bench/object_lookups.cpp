// Cost of a frame whose behaviours look components up by type, against the number of active
// objects in the scene: the lookups should cost the same at 1k, 5k and 20k objects.

#include <benchmark/benchmark.h>

#include "platform/engine.h"

namespace {

struct Filler : engine::Component {};
struct Target : engine::Behaviour {};
struct SpecialTarget : Target {};

// Looks up as often as a gameplay frame does (animators, particles, cameras, canvases...).
struct Looker : engine::Behaviour {
  long found = 0;
  void update() override {
    for (int i = 0; i < 8; ++i) found += static_cast<long>(engine::findObjectsOfType<Target>().size());
    if (engine::findObjectOfType<SpecialTarget>()) ++found;
  }
};

void BM_FrameWithLookups(benchmark::State& state) {
  engine::Log::setPrinting(false);
  engine::Engine e;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) engine::GameObject::create("filler").addComponent<Filler>();
  for (int i = 0; i < 10; ++i) engine::GameObject::create("target").addComponent<Target>();
  engine::GameObject::create("special").addComponent<SpecialTarget>();
  auto& looker = engine::GameObject::create("looker").addComponent<Looker>();
  e.runFrame();
  for (auto _ : state) e.runFrame();
  benchmark::DoNotOptimize(looker.found);
  state.counters["objects"] = count;
}
BENCHMARK(BM_FrameWithLookups)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

} // namespace
