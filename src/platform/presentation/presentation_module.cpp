// The presentation module: chooses the backends and runs input, the widget step, animation,
// particles, sound and drawing in the engine's frame.

#include <algorithm>
#include <cmath>
#include <stb_image_write.h>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/presentation/gl_renderer.h"
#include "platform/presentation/input_mapper.h"
#include "platform/presentation/sdl_window.h"
#include "platform/presentation/ui_tree.h"
#include "platform/window.h"

namespace platform {

struct Presentation::Impl {
  std::unique_ptr<detail::SdlWindow> window;
  std::unique_ptr<detail::GlRenderer> renderer;
  std::unique_ptr<detail::SdlAudio> audio;
  double silentFrames = 0; // play positions owed to the silent device
  std::vector<float> mix;
  bool portrait = false;
  bool audioTried = false;
};

Presentation::Presentation(PresentationConfig config) : config_(std::move(config)), impl_(std::make_unique<Impl>()) {
  detail::uiState() = {};
  detail::inputMapper().reset();
  if (config_.video != VideoBackend::Null) {
    std::string err;
    impl_->window = detail::SdlWindow::open(config_, err);
    if (impl_->window) {
      auto r = std::make_unique<detail::GlRenderer>();
      if (r->init(config_.antialiasSamples, err))
        impl_->renderer = std::move(r);
      else
        impl_->window.reset();
    }
    if (!impl_->renderer) {
      backendError_ = err;
      engine::Log::error("No graphics: " + err);
      config_.video = VideoBackend::Null;
    }
  }
  if (!impl_->window) engine::Screen::setSize(config_.width, config_.height);
  impl_->portrait = false;
}

void Presentation::openAudio() {
  impl_->audioTried = true;
  std::string err;
  impl_->audio = detail::SdlAudio::open(err);
  if (!impl_->audio) {
    engine::Log::warning("No sound: " + err);
    if (backendError_.empty()) backendError_ = err;
  }
}

Presentation::~Presentation() {
  impl_->renderer.reset(); // needs the context, which the window owns
  impl_->window.reset();
  impl_->audio.reset();
  detail::uiState() = {};
}

Presentation& Presentation::install(engine::Engine& engine, PresentationConfig config) {
  if (auto* p = engine.findModule<Presentation>()) return *p;
  return engine.ensureModule<Presentation>(std::move(config));
}

Presentation* Presentation::find() {
  return engine::Engine::exists() ? engine::Engine::current().findModule<Presentation>() : nullptr;
}

Presentation& Presentation::ensure() {
  engine::Engine& e = engine::Engine::current();
  if (auto* p = e.findModule<Presentation>()) return *p;
  return e.ensureModule<Presentation>(PresentationConfig{});
}

bool Presentation::hasGraphics() const { return impl_->renderer != nullptr; }

void Presentation::setFullscreen(bool on) {
  if (impl_->window)
    impl_->window->setFullscreen(on);
  else
    engine::Screen::setFullScreen(on);
}

void Presentation::waitForGpu() {
  if (impl_->renderer) impl_->renderer->finish();
}

int Presentation::lastDrawCalls() const { return impl_->renderer ? impl_->renderer->drawCalls() : 0; }
int Presentation::lastDrawnInstances() const { return impl_->renderer ? impl_->renderer->drawnInstances() : 0; }

void Presentation::beginFrame() {
  if (impl_->window) impl_->window->pollEvents(pauseOnFocusLoss);
  // A scene that asks for portrait turns the window (or the null screen).
  const bool portrait = engine::Screen::isPortrait();
  if (portrait != impl_->portrait) {
    impl_->portrait = portrait;
    if (impl_->window) {
      impl_->window->setPortrait(portrait);
    } else {
      const int w = engine::Screen::width(), h = engine::Screen::height();
      if ((h > w) != portrait) engine::Screen::setSize(h, w);
    }
  }
  detail::inputMapper().apply();
}

void Presentation::lateStep() {
  // Hit testing lays out what changed before it looks; the frame's pass is in render().
  detail::dispatchUiEvents();
  detail::stepFocusNavigation();
  const float dt = engine::Time::deltaTime();
  for (Animator* a : engine::findObjectsOfType<Animator>()) a->step(dt);
  for (Animation* a : engine::findObjectsOfType<Animation>()) a->step(dt);
  for (ParticleSystem* p : engine::findObjectsOfType<ParticleSystem>())
    if (p->isActiveAndEnabled()) p->simulate(dt);

  // Sound plays on real time: the device takes what keeps its queue a little ahead; the
  // silent device advances by the frame's unscaled time.
  int frames = 0;
  if (impl_->audio) {
    const int target = AudioClip::kSampleRate / 10;
    frames = std::max(0, target - impl_->audio->queuedFrames());
  } else {
    impl_->silentFrames += engine::Time::unscaledDeltaTime() * AudioClip::kSampleRate;
    frames = static_cast<int>(impl_->silentFrames);
    impl_->silentFrames -= frames;
  }
  if (frames <= 0) return;
  const auto sources = engine::findObjectsOfType<AudioSource>();
  if (impl_->audio) {
    impl_->mix.assign(static_cast<std::size_t>(frames), 0.0f);
    AudioListener* ear = AudioListener::current();
    const engine::Vec3 at = ear ? ear->transform().position() : engine::Vec3(0);
    for (AudioSource* s : sources)
      if (s->isActiveAndEnabled()) s->advance(impl_->mix.data(), frames, s->volumeFor(ear ? &at : nullptr));
    for (float& v : impl_->mix) v = std::tanh(v); // soft limit instead of clipping
    impl_->audio->queue(impl_->mix);
  } else {
    for (AudioSource* s : sources)
      if (s->isActiveAndEnabled()) s->advance(nullptr, frames, 0.0f);
  }
}

void Presentation::render() {
  detail::arrangeLayouts(); // only the lists whose rows or placement changed
  detail::uiState().gui.clear();
  engine::Engine::current().dispatchOnGUI();
  if (impl_->renderer && drawFrames) {
    const int w = impl_->window->width(), h = impl_->window->height();
    impl_->renderer->renderFrame(w, h);
    if (impl_->window->visible()) {
      impl_->renderer->present(w, h);
      impl_->window->swap();
    }
  }
  // The sound device opens once the first frame is out: opening it can take a good part of the
  // start-up, and sound from the first frame's updates is only a frame late.
  if (config_.audio && !impl_->audioTried) openAudio();
}

void Presentation::sceneUnloading() {
  auto& st = detail::uiState();
  st.captures.clear();
  st.queue.clear();
  st.focused.reset();
  st.pointersOverWidgets.clear();
  detail::inputMapper().releaseAll();
}

std::vector<std::uint8_t> Presentation::readPixels(int& width, int& height) {
  std::vector<std::uint8_t> out;
  width = height = 0;
  if (impl_->renderer) impl_->renderer->readPixels(out, width, height);
  return out;
}

Color Presentation::pixel(int x, int y) {
  int w = 0, h = 0;
  const auto px = readPixels(w, h);
  if (x < 0 || y < 0 || x >= w || y >= h) return colors::clear;
  const std::size_t o =
      (static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
  return {px[o] / 255.0f, px[o + 1] / 255.0f, px[o + 2] / 255.0f, px[o + 3] / 255.0f};
}

bool Presentation::saveScreenshot(const std::string& path, std::string& error) {
  if (!impl_->renderer) {
    error =
        "no frame to save: the game runs without graphics" + (backendError_.empty() ? "" : " (" + backendError_ + ")");
    return false;
  }
  int w = 0, h = 0;
  auto px = readPixels(w, h);
  for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255; // the frame is opaque
  if (w <= 0 || h <= 0 || !stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4)) {
    error = "cannot write the screenshot '" + path + "'";
    return false;
  }
  return true;
}

} // namespace platform
