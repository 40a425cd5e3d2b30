#include "scenes/prefabs/nitrous_effects.h"

namespace scenes {

using engine::GameObject;

engine::TemplateRef nitrousFlame() {
  return engine::makeTemplate("NitrousFlame", []() -> GameObject& {
    GameObject& g = GameObject::create("NitrousFlame");
    g.transform().setLocalEulerAngles({-90, 0, 0});
    auto& p = g.addComponent<platform::ParticleSystem>();
    p.emissionRate = 60;
    p.startLifetime = 0.35f;
    p.startSpeed = 7;
    p.spreadAngle = 8;
    p.startSize = 0.35f;
    p.endSize = 0.05f;
    p.startColor = {0.35f, 0.6f, 1.0f, 0.95f};
    p.endColor = {1.0f, 0.45f, 0.1f, 0};
    return g;
  });
}

platform::ParticleSystem& buildSpeedLines(GameObject& camera) {
  GameObject& lines = GameObject::create("SpeedLines", &camera.transform());
  lines.transform().setLocalPosition({0, 0, 9});
  lines.transform().setLocalEulerAngles({-90, 0, 0});
  auto& p = lines.addComponent<platform::ParticleSystem>();
  p.playOnAwake = false;
  p.emissionRate = 80;
  p.startLifetime = 0.3f;
  p.startSpeed = 30;
  p.spreadAngle = 40;
  p.startSize = 0.06f;
  p.endSize = 0.02f;
  p.startColor = {1, 1, 1, 0.7f};
  p.endColor = {1, 1, 1, 0};
  return p;
}

} // namespace scenes
