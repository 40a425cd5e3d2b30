#pragma once
// The presentation module: the window (or none), the renderer, the widget pass, input from
// keyboard, mouse, touch and game controllers, and the sound device. The executable installs
// it with the backends it wants; anything that needs it and finds none gets the null
// backends, so headless runs and tests behave the same minus pictures and sound.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/rendering.h"

namespace platform {

enum class VideoBackend {
  Null,      // nothing drawn (headless runs, logic tests)
  Window,    // a desktop window
  Offscreen, // a GL context with no display (screenshots, pixel tests); falls back to a hidden window
};

struct PresentationConfig {
  VideoBackend video = VideoBackend::Null;
  bool audio = false; // the sound device; otherwise a silent one
  int width = 1280;
  int height = 720;
  std::string title = "Bus Driver";
  bool fullscreen = false;
  // Samples per pixel of the frame (0 or 1: none; negative: as the quality level says, which
  // leaves it off on a software rasteriser). Costly on software rasterisers.
  int antialiasSamples = -1;
};

class Presentation final : public engine::EngineModule {
public:
  explicit Presentation(PresentationConfig config = {});
  ~Presentation() override;

  // Installs the module on the engine (the one already there is kept).
  static Presentation& install(engine::Engine& engine, PresentationConfig config);
  // The module of the current engine, installing the null one when there is none.
  static Presentation& ensure();
  static Presentation* find();

  const PresentationConfig& config() const { return config_; }
  // Whether frames are really drawn (a GL context exists).
  bool hasGraphics() const;
  // Why the graphics or sound backend could not start (empty when it did).
  const std::string& backendError() const { return backendError_; }

  // Pause the game when the window loses focus (delivered as onApplicationPause).
  bool pauseOnFocusLoss = true;
  // Draw the frames (widget layout and immediate-mode drawing run either way). A headless run
  // that only wants one screenshot turns drawing off until that frame: software GL is slow.
  bool drawFrames = true;
  void setFullscreen(bool on);

  // The last drawn frame as RGBA rows from the top; empty without graphics.
  std::vector<std::uint8_t> readPixels(int& width, int& height);
  // One pixel of the last frame, x from the left, y from the bottom.
  Color pixel(int x, int y);
  // Writes the last frame as PNG; false with a reason on failure.
  bool saveScreenshot(const std::string& path, std::string& error);
  // Draw calls of the last frame (for the benchmark and tests).
  int lastDrawCalls() const;
  // Mesh instances (primitive parts and triangle meshes) drawn in the last frame, every camera
  // and the shadow map counted.
  int lastDrawnInstances() const;
  // Waits until the GPU has finished the frames sent so far (honest frame timing).
  void waitForGpu();

  int order() const override { return 100; }
  void beginFrame() override;
  void lateStep() override;
  void render() override;
  void sceneUnloading() override;

  struct Impl;

private:
  void openAudio();
  PresentationConfig config_;
  std::string backendError_;
  std::unique_ptr<Impl> impl_;
};

} // namespace platform
