#include "platform/engine/camera.h"

#include "platform/engine/engine_core.h"

namespace engine {

Camera* Camera::main() {
  Camera* found = nullptr;
  Engine::current().forEachObject([&](GameObject& g) {
    if (found || !g.activeInHierarchy() || !g.compareTag("MainCamera")) return;
    if (Camera* c = g.getComponent<Camera>(); c && c->enabled()) found = c;
  });
  return found;
}

} // namespace engine
