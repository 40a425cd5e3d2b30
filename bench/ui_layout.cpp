// Cost of the frame's UI pass over canvases of lists: unchanged (the common frame), and with
// one row of one list resized every frame.

#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "platform/presentation/ui_tree.h"
#include "platform/ui.h"
#include "platform/window.h"

namespace {

namespace widgets = platform::widgets;

// range(0) canvases, each with 4 lists of 12 rows holding an image and a text.
platform::RectTransform& buildCanvases(int canvases) {
  platform::RectTransform* first = nullptr;
  for (int c = 0; c < canvases; ++c) {
    platform::Canvas& canvas = platform::Canvas::create("Canvas", c);
    for (int l = 0; l < 4; ++l) {
      engine::GameObject& list = widgets::object("List", canvas.transform());
      // Anchors at 0, 0.25, 0.5 and 0.75 of the width spread the four lists across the canvas.
      platform::RectTransform::of(list).place({0.25f * static_cast<float>(l), 1}, {0, 0}, {300, 0});
      list.addComponent<platform::LayoutGroup>();
      for (int r = 0; r < 12; ++r) {
        platform::Image& row = widgets::panel(list.transform(), "Row", {0.5f, 0.5f}, {0, 0}, {100, 40}, {});
        widgets::text(row.transform(), "Label", "row", {0.5f, 0.5f}, {0, 0}, {90, 30});
        if (!first) first = &row.rectTransform();
      }
    }
  }
  // Needs at least one canvas: with none, no row is ever stored and the pointer is still null
  // here.
  return *first;
}

// Times arrangeLayouts alone, not whole frames, so scripts and drawing stay out of the result.
void BM_UiPass(benchmark::State& state) {
  engine::Log::setPrinting(false);
  engine::Engine e;
  platform::Presentation::install(e, platform::PresentationConfig{});
  platform::RectTransform& row = buildCanvases(static_cast<int>(state.range(0)));
  const bool changing = state.range(1) != 0;
  // The first arrangement happens here, so the unchanged case times a pass over a settled tree.
  e.runFrame();
  float h = 40;
  for (auto _ : state) {
    // Flips between 41 and 40, so the height differs from the previous pass on every iteration,
    // without growing over a long run.
    if (changing) row.sizeDelta.y = (h = h == 40 ? 41 : 40);
    platform::detail::arrangeLayouts();
  }
  // 4 lists of 12 rows make 48 per canvas, so 8 canvases report 384.
  state.counters["rows"] = static_cast<double>(state.range(0) * 48);
}
BENCHMARK(BM_UiPass)->ArgsProduct({{1, 8}, {0, 1}})->ArgNames({"canvases", "changing"})->Unit(benchmark::kMicrosecond);

void BM_HitTest(benchmark::State& state) {
  engine::Log::setPrinting(false);
  engine::Engine e;
  platform::Presentation::install(e, platform::PresentationConfig{});
  buildCanvases(static_cast<int>(state.range(0)));
  // Runs one frame before any ray is cast, so the hit test meets a tree that has been through a
  // frame.
  e.runFrame();
  for (auto _ : state) benchmark::DoNotOptimize(platform::EventSystem::raycast({640, 500}));
}
BENCHMARK(BM_HitTest)->Arg(1)->Arg(8)->ArgName("canvases")->Unit(benchmark::kMicrosecond);

} // namespace
