/*
 * Smooths the frame time in update() and draws it as text in onGUI() while shown is set.
 */
#include "frontend/fps_display.h"

#include <cmath>
#include <cstdio>

#include "platform/ui.h"

std::string FPSDisplay::readout(float dt) {
  char text[64];
  const double fps = dt > 0 ? 1.0 / dt : 0.0;
  std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", static_cast<double>(dt) * 1000.0, fps);
  return text;
}

FPSDisplay& FPSDisplay::install(bool shownAtStart) {
  engine::GameObject& obj = engine::GameObject::create("FPSDisplay");
  engine::dontDestroyOnLoad(obj);
  auto& display = obj.addComponent<FPSDisplay>();
  display.shown = shownAtStart;
  return display;
}

void FPSDisplay::update() {
  // Each frame moves a tenth of the way to the newest time: from 0, a 0.02 s frame gives 0.002, so
  // the first readings show too many frames per second. Unscaled time keeps it independent of the
  // time scale.
  deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
  if (engine::Input::getKeyDown(engine::KeyCode::F3)) shown = !shown;
}

void FPSDisplay::onGUI() {
  if (!shown) return;
  const int w = engine::Screen::width();
  const int h = engine::Screen::height();
  platform::Gui::label({10, 10, static_cast<float>(w), static_cast<float>(h * 2 / 100)}, readout(deltaTime),
                       static_cast<float>(h * 3 / 100), {0, 0, 0.5f, 1});
}
