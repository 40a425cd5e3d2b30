/*
 * Wraps two particle presets in posed objects: the flame through a template's factory, the speed
 * lines directly on the camera.
 */
#include "scenes/prefabs/nitrous_effects.h"

#include "scenes/prefabs/presets.h"

namespace scenes {

using engine::GameObject;

engine::TemplateRef nitrousFlame() {
  return engine::makeTemplate("NitrousFlame", []() -> GameObject& {
    GameObject& g = GameObject::create("NitrousFlame");
    g.transform().setLocalEulerAngles({-90, 0, 0}); // blowing backwards
    prefabs::addParticles(g, "NitrousFlame");
    return g;
  });
}

platform::ParticleSystem& buildSpeedLines(GameObject& camera) {
  GameObject& lines = GameObject::create("SpeedLines", &camera.transform());
  // In the camera's own space, so the source stays 9 units ahead however the camera turns.
  lines.transform().setLocalPosition({0, 0, 9});
  lines.transform().setLocalEulerAngles({-90, 0, 0});
  return prefabs::addParticles(lines, "SpeedLines");
}

} // namespace scenes
