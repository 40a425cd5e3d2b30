/*
 * Compares the squared camera distance with a threshold and toggles the models only on a change.
 */
#include "scenes/prefabs/traffic_car_detail.h"

namespace scenes {

void TrafficCarDetail::lateUpdate() {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera || !nearModel || !farModel) return;
  // With the defaults: far beyond 70, near again at 62 or less.
  const float reach = far_ ? farFrom - margin : farFrom;
  const bool far = engine::sqrMagnitude(transform().position() - camera->transform().position()) > reach * reach;
  if (far == far_) return;
  far_ = far;
  nearModel->setActive(!far);
  farModel->setActive(far);
}

} // namespace scenes
