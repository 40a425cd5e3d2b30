#include "platform/engine/camera.h"

#include "platform/engine/engine_core.h"

namespace engine {

// Reads the short list of cameras (in creation order) rather than every object, so per-frame
// callers can ask.
Camera* Camera::main() {
  for (const auto& e : Engine::current().componentsOfType<Camera>()) {
    auto* c = static_cast<Camera*>(e.asType);
    if (c->alive() && c->enabled() && c->gameObject().activeInHierarchy() && c->gameObject().compareTag("MainCamera"))
      return c;
  }
  return nullptr;
}

} // namespace engine
