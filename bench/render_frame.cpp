// Frame time of the renderer: 500 meshes under the shadowing sun, with a full HUD, at
// 1280 x 720 on the offscreen GL context; and the same scene on the null renderer.

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "platform/window.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
namespace widgets = platform::widgets;

// Creates its objects through static calls with no engine handed in, so runFrames calls it only
// once the engine and its presentation are set up. Nothing here is random, which keeps runs
// comparable.
void buildScene() {
  GameObject& cam = GameObject::create("Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 18, -40});
  cam.transform().lookAt(Vec3(0, 0, 20));
  cam.addComponent<engine::Camera>().fieldOfView = 60;
  GameObject& sun = GameObject::create("Sun");
  sun.transform().setEulerAngles({45, 40, 0});
  sun.addComponent<platform::Light>();
  GameObject& ground = GameObject::create("Ground");
  ground.transform().setLocalScale({300, 1, 300});
  ground.addComponent<platform::MeshRenderer>(platform::Mesh::primitive(platform::PrimitiveShape::Plane),
                                              platform::Materials::find("Grass"));
  const platform::PrimitiveShape shapes[] = {platform::PrimitiveShape::Box, platform::PrimitiveShape::Cylinder,
                                             platform::PrimitiveShape::Sphere, platform::PrimitiveShape::Wedge,
                                             platform::PrimitiveShape::Capsule};
  for (int i = 0; i < 500; ++i) {
    GameObject& go = GameObject::create("Mesh" + std::to_string(i));
    // A grid of 25 columns and 20 rows: the integer division must come before the cast, or rows
    // would slant. Mesh 499 is column 24, row 19, so x = 72 - 36 = 36 and z = 76.
    go.transform().setPosition({static_cast<float>(i % 25) * 3.0f - 36, 1, static_cast<float>(i / 25) * 4.0f});
    // Neighbours differ by 37 degrees, wrapped at 360: mesh 10 turns 370 % 360 = 10 degrees.
    go.transform().setEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
    // Name and colour both depend only on i % 12, so a repeated name always asks for the same
    // colour. Red climbs from 0.3 to 0.85 while blue falls from 0.8 to 0.25.
    auto mat = platform::Materials::create("M" + std::to_string(i % 12),
                                           {0.3f + 0.05f * (i % 12), 0.5f, 0.8f - 0.05f * (i % 12), 1});
    // Five shapes against twelve materials share no common factor, so the 500 meshes cover 60
    // different pairs before repeating; this mix bears on the draw_calls counter.
    go.addComponent<platform::MeshRenderer>(platform::Mesh::primitive(shapes[i % 5]), mat);
  }

  // A HUD like the driving screen: panels, texts, bars, a list, buttons and the controls.
  platform::Canvas& canvas = platform::Canvas::create("HUD");
  engine::Transform& root = canvas.transform();
  const platform::Color glass{0.06f, 0.08f, 0.12f, 0.72f};
  for (int i = 0; i < 4; ++i) {
    // Offsets step by 300 for panels 280 wide, which leaves gaps of 20.
    auto& p = widgets::panel(root, "Panel", {0, 1}, {16.0f + i * 300.0f, -16}, {280, 80}, glass);
    widgets::text(p.transform(), "Text", "Points <color=#ffd34d>" + std::to_string(500 + i) + "</color>", {0.5f, 0.5f},
                  {0, 0}, {260, 70}, 28);
  }
  auto& list = widgets::panel(root, "List", {1, 0.5f}, {-16, 0}, {260, 300}, glass);
  list.gameObject().addComponent<platform::ScrollRect>();
  // Row offsets run from -10 to -560, well past the list's height of 300.
  for (int i = 0; i < 12; ++i)
    widgets::button(list.transform(), "Row", "Level " + std::to_string(i + 1), {0.5f, 1}, {0, -10.0f - i * 50.0f},
                    {230, 44}, {0.2f, 0.55f, 0.95f, 1});
  auto& gauge = widgets::panel(root, "Gauge", {0.5f, 0}, {0, 20}, {150, 150}, platform::colors::white, "Ring");
  gauge.type = platform::ImageType::Filled;
  gauge.fillMethod = platform::FillMethod::Radial360;
  // A radial fill of 0.6 sweeps 216 of the 360 degrees.
  gauge.setFillAmount(0.6f);
  widgets::slider(root, "Slider", {0, 0.5f}, {20, 0}, {200, 18}).setValue(0.4f);
  platform::buildOnScreenControls(canvas);
}

// A null level leaves the quality settings untouched.
void runFrames(benchmark::State& state, platform::VideoBackend backend, int samples,
               const platform::QualityLevel* level = nullptr) {
  engine::Log::setPrinting(false);
  engine::EngineConfig config;
  engine::Engine game(config);
  platform::PresentationConfig pc;
  pc.video = backend;
  pc.width = 1280;
  pc.height = 720;
  pc.antialiasSamples = samples;
  platform::Presentation& p = platform::Presentation::install(game, pc);
  // The null backend is let through without graphics; for the others a missing GL context skips
  // the benchmark instead of timing frames that draw nothing.
  if (backend != platform::VideoBackend::Null && !p.hasGraphics()) {
    state.SkipWithError(("no GL context: " + p.backendError()).c_str());
    return;
  }
  // Set before the scene is built, so the warm-up frames already run at this level.
  if (level) platform::QualitySettings::setLevel(*level);
  buildScene();
  // Two untimed frames keep first-use work out of the measurement.
  game.stepFrames(2);
  for (auto _ : state) {
    game.runFrame();
    // GL queues its commands, so without this wait the loop would time mostly their submission and
    // not the drawing.
    p.waitForGpu();
  }
  // Describes the last frame only, and is read before the shutdown.
  state.counters["draw_calls"] = p.lastDrawCalls();
  game.shutdown();
  engine::Log::setPrinting(true);
}

// The argument is the antialiasing samples per pixel (-1: as the device's quality level says).
void BM_Frame500MeshesAndHudOffscreen(benchmark::State& state) {
  runFrames(state, platform::VideoBackend::Offscreen, static_cast<int>(state.range(0)));
}
// At each quality level, antialiasing as the level says.
void BM_Frame500MeshesAndHudOffscreenAtLevel(benchmark::State& state) {
  // The local outlives the call, so handing out its address below is sound.
  const auto level = static_cast<platform::QualityLevel>(state.range(0));
  runFrames(state, platform::VideoBackend::Offscreen, -1, &level);
}
void BM_Frame500MeshesAndHudNullRenderer(benchmark::State& state) { runFrames(state, platform::VideoBackend::Null, 0); }

BENCHMARK(BM_Frame500MeshesAndHudOffscreen)->Arg(-1)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// Levels travel as integers because benchmark arguments are integers; the function casts them
// back.
BENCHMARK(BM_Frame500MeshesAndHudOffscreenAtLevel)
    ->Arg(static_cast<int>(platform::QualityLevel::Low))
    ->Arg(static_cast<int>(platform::QualityLevel::Medium))
    ->Arg(static_cast<int>(platform::QualityLevel::High))
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_Frame500MeshesAndHudNullRenderer)->Unit(benchmark::kMillisecond);

} // namespace
