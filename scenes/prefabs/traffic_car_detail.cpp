#include "scenes/prefabs/traffic_car_detail.h"

namespace scenes {

namespace {

// The first enabled camera tagged "MainCamera", from the short list of cameras.
const engine::Camera* mainCamera() {
  for (const auto& e : engine::Engine::current().componentsOfType<engine::Camera>()) {
    const auto* c = static_cast<const engine::Camera*>(e.asType);
    if (c->alive() && c->isActiveAndEnabled() && c->gameObject().compareTag("MainCamera")) return c;
  }
  return nullptr;
}

} // namespace

void TrafficCarDetail::lateUpdate() {
  const engine::Camera* camera = mainCamera();
  if (!camera || !nearModel || !farModel) return;
  const float reach = far_ ? farFrom - margin : farFrom;
  const bool far = engine::sqrMagnitude(transform().position() - camera->transform().position()) > reach * reach;
  if (far == far_) return;
  far_ = far;
  nearModel->setActive(!far);
  farModel->setActive(far);
}

} // namespace scenes
