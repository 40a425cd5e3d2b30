// Cost of the engine's frame loop: a frame with many behaviours that each have an every-frame
// hook, and scheduling plus running of many timed calls.

#include <benchmark/benchmark.h>

#include "platform/engine.h"

namespace {

struct Spinner : engine::Behaviour {
  float angle = 0;
  void update() override { angle += engine::Time::deltaTime(); }
};

struct Quiet : engine::Behaviour {};

void BM_FrameWithUpdatingBehaviours(benchmark::State& state) {
  engine::Log::setPrinting(false);
  engine::Engine e;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) engine::GameObject::create("obj").addComponent<Spinner>();
  e.runFrame();
  for (auto _ : state) e.runFrame();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithUpdatingBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ScheduleAndRunTimedCalls(benchmark::State& state) {
  engine::Log::setPrinting(false);
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // Creating the engine and its one object costs microseconds next to the calls.
    engine::Engine e;
    auto& holder = engine::GameObject::create("holder").addComponent<Quiet>();
    long fired = 0;
    for (int i = 0; i < count; ++i) holder.invoke("tick", 0.001f * static_cast<float>(i % 1000), [&fired] { ++fired; });
    while (fired < count) e.runFrame();
    benchmark::DoNotOptimize(fired);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ScheduleAndRunTimedCalls)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
