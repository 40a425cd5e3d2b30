#include "platform/vehicle/chase_camera.h"

#include <algorithm>

#include "platform/engine/camera.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/input_actions.h"
#include "platform/engine/time.h"
#include "platform/physics.h"
#include "platform/vehicle/vehicle_component.h"

namespace engine {

void VehicleChaseCamera::setTarget(VehiclePhysics* v) {
  target_ = Ref<VehiclePhysics>(v);
  placed_ = false;
}

void VehicleChaseCamera::applyConfiguration(const ChaseCameraConfiguration& c) {
  distance = c.distance;
  height = c.height;
  pitchAngle = c.pitchAngle;
  yawAngle = c.yawAngle;
  placed_ = false;
}

VehicleChaseCamera* VehicleChaseCamera::active() {
  for (VehicleChaseCamera* c : findObjectsOfType<VehicleChaseCamera>())
    if (c->enabled()) return c;
  return nullptr;
}

void VehicleChaseCamera::lateUpdate() {
  VehiclePhysics* v = target_.get();
  if (!v) return;
  const float dt = Time::deltaTime();
  // Orbit with the camera axis; let go and it swings back behind the vehicle.
  const float orbitInput = Input::getAxis(actions::kCameraOrbit);
  if (std::abs(orbitInput) > 0.05f) {
    orbit_ = wrapAngle360(orbit_ + orbitInput * 120.0f * dt);
    releasedFor_ = 0.0f;
  } else {
    releasedFor_ += dt;
    const bool reset = (useOrbitReset && releasedFor_ > 1.5f) || (useAutoReset && v->speedKmh() > 20.0f);
    if (reset) orbit_ = wrapAngle360(orbit_ + deltaAngle(orbit_, 0.0f) * std::min(1.0f, 3.0f * dt));
  }

  const Transform& t = v->transform();
  const float heading = t.eulerAngles().y + yawAngle + orbit_;
  const Quat rot = quatFromEuler({pitchAngle, heading, 0});
  const Vec3 pivot = t.position() + Vec3(0, height * 0.5f, 0);
  Vec3 wanted = t.position() + Vec3(0, height, 0) - (rot * vec3::forward) * distance;
  if (useOcclusion) {
    // Pull in in front of anything between the vehicle and the camera (ignoring the vehicle).
    const Vec3 toCam = wanted - pivot;
    const float len = glm::length(toCam);
    for (const RaycastHit& hit : Physics::raycastAll(pivot, toCam, len)) {
      if (hit.gameObject && (hit.gameObject->transform().isChildOf(t) || &hit.gameObject->transform() == &t)) continue;
      wanted = pivot + toCam / len * std::max(0.5f, hit.distance - 0.3f);
      break;
    }
  }
  Transform& me = transform();
  const float k = followSharpness <= 0.0f || !placed_ ? 1.0f : 1.0f - std::exp(-followSharpness * dt);
  me.setPosition(glm::mix(me.position(), wanted, k));
  me.setRotation(lookRotation(pivot - me.position(), vec3::up));
  placed_ = true;
  if (Camera* cam = getComponent<Camera>()) {
    const float top = std::max(1.0f, v->maximumSpeed);
    cam->fieldOfView = lerp(minFov, maxFov, clamp01(v->speedKmh() / top));
  }
}

} // namespace engine
