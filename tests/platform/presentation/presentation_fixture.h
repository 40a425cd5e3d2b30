#pragma once
// Engine fixtures for the presentation tests: one with the null backends (widgets, input,
// sound, animation) and one drawing into an offscreen GL frame for pixel tests.

#include <gtest/gtest.h>

#include "platform/ui.h"
#include "platform/window.h"
#include "support/engine_test.h"

namespace presentation_test {

// Null backends at 1280 x 720, so canvas units equal pixels.
class NullPresentationTest : public testing_support::EngineTest {
protected:
  NullPresentationTest() {
    platform::PresentationConfig c;
    c.width = 1280;
    c.height = 720;
    platform::Presentation::install(eng(), c);
  }
  platform::Canvas& canvas(int order = 0) { return platform::Canvas::create("Canvas", order); }
};

// A small offscreen frame; tests skip with the reason when no GL context can be made.
class GlTest : public testing_support::EngineTest {
protected:
  static constexpr int kWidth = 160, kHeight = 120;
  GlTest() {
    platform::PresentationConfig c;
    c.video = platform::VideoBackend::Offscreen;
    c.width = kWidth;
    c.height = kHeight;
    presentation_ = &platform::Presentation::install(eng(), c);
  }
  void SetUp() override {
    if (!presentation_->hasGraphics()) GTEST_SKIP() << "no GL context: " << presentation_->backendError();
  }
  platform::Presentation& pres() { return *presentation_; }
  platform::Color centre() { return pres().pixel(kWidth / 2, kHeight / 2); }

  // A camera at the origin looking along +Z over a plain background.
  engine::Camera& camera(platform::Color background = {0, 0, 0, 1}) {
    engine::GameObject& go = engine::GameObject::create("Camera");
    go.setTag("MainCamera");
    auto& cam = go.addComponent<engine::Camera>();
    cam.backgroundColor = background;
    return cam;
  }

private:
  platform::Presentation* presentation_ = nullptr;
};

} // namespace presentation_test
