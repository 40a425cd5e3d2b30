#include "platform/vehicle/chase_camera.h"

#include <algorithm>

#include "platform/engine/camera.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/input_actions.h"
#include "platform/engine/time.h"
#include "platform/physics.h"
#include "platform/vehicle/trailer.h"
#include "platform/vehicle/vehicle_component.h"

namespace engine {

void VehicleChaseCamera::setTarget(VehiclePhysics* v) {
  target_ = Ref<VehiclePhysics>(v);
  if (v) eyes_ = driverEyes(*v);
  placed_ = false;
}

void VehicleChaseCamera::setMode(ChaseCameraMode m) {
  mode_ = m;
  placed_ = false;
}

Vec3 VehicleChaseCamera::driverEyes(const VehiclePhysics& v) {
  // The driver sits on the left at the front, the eyes a little below the roof and just behind
  // the windscreen.
  const Transform* body = v.transform().find("Body");
  const BoxCollider* box = body ? body->gameObject().getComponent<BoxCollider>() : nullptr;
  if (!box) return {0, 2, 1};
  const Vec3 size = box->size();
  const Vec3 mid = body->localPosition() + box->center();
  return {mid.x - size.x * 0.22f, mid.y + size.y * 0.5f - std::min(0.7f, size.y * 0.3f),
          mid.z + size.z * 0.5f - std::min(1.0f, size.z * 0.15f)};
}

void VehicleChaseCamera::placeRigidly(const VehiclePhysics& v, float heading) {
  const Transform& t = v.transform();
  Transform& me = transform();
  if (mode_ == ChaseCameraMode::DriverSeat) {
    // Looking a little down the road; the orbit axis turns the driver's head.
    me.setPosition(t.drawnPosition() + t.drawnRotation() * eyes_);
    me.setRotation(t.drawnRotation() * quatFromEuler({6.0f, orbit_, 0}));
  } else {
    me.setPosition(t.drawnPosition() + Vec3(0, overheadHeight, 0));
    me.setRotation(quatFromEuler({90.0f, heading, 0}));
  }
}

void VehicleChaseCamera::applyConfiguration(const ChaseCameraConfiguration& c) {
  distance = c.distance;
  height = c.height;
  pitchAngle = c.pitchAngle;
  yawAngle = c.yawAngle;
  placed_ = false;
}

namespace {
// Whether a ray hit belongs to the vehicle itself or to a trailer it tows.
bool isOwnHit(const VehiclePhysics& v, const RaycastHit& hit) {
  const Rigidbody* own = v.rigidbody();
  if (hit.rigidbody && hit.rigidbody == own) return true;
  if (hit.transform && (hit.transform == &v.transform() || hit.transform->isChildOf(v.transform()))) return true;
  if (hit.rigidbody)
    if (const auto* trailer = hit.rigidbody->getComponent<VehicleTrailer>())
      return trailer->attached() && trailer->towingVehicle() == &v;
  return false;
}
} // namespace

Vec3 VehicleChaseCamera::unoccluded(const VehiclePhysics& v, const Vec3& pivot, const Vec3& wanted) const {
  // The camera keeps two points in sight: the one it looks at, and the vehicle's centre of mass
  // lower down (a wall that hides the body can leave the look point above it visible). Each is
  // joined to the wanted place by a ray from the vehicle outwards, skipping the vehicle's own
  // colliders (the rays start inside its body) and triggers; the nearest obstacle on either
  // ray, as a share of its length, brings the camera in along its line to the look point.
  const Rigidbody* rb = v.rigidbody();
  const Vec3 probes[] = {pivot, rb ? rb->worldCenterOfMass() : v.transform().position()};
  float share = 1.0f;
  for (const Vec3& from : probes) {
    const Vec3 toCam = wanted - from;
    const float len = glm::length(toCam);
    if (len < 1e-3f) continue;
    for (const RaycastHit& hit : Physics::raycastAll(from, toCam, len, LayerMask::everything(), TriggerHits::Ignore)) {
      if (isOwnHit(v, hit)) continue;
      share = std::min(share, (hit.distance - kOcclusionMargin) / len);
      break;
    }
  }
  if (share >= 1.0f) return wanted;
  const Vec3 toCam = wanted - pivot;
  const float len = glm::length(toCam);
  if (len < 1e-3f) return wanted;
  return pivot + toCam * std::max(share, std::min(1.0f, kClosest / len));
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

  // The camera follows the vehicle where it is drawn (between its last two physics steps), so
  // the two move together at any frame rate.
  const float course = eulerFromQuat(v->transform().drawnRotation()).y;
  if (mode_ == ChaseCameraMode::Behind)
    placeBehind(*v, course + yawAngle + orbit_, dt);
  else
    placeRigidly(*v, course);
  placed_ = true;
  if (Camera* cam = getComponent<Camera>()) {
    const float top = std::max(1.0f, v->maximumSpeed);
    cam->fieldOfView = lerp(minFov, maxFov, clamp01(v->speedKmh() / top));
  }
}

void VehicleChaseCamera::placeBehind(const VehiclePhysics& v, float heading, float dt) {
  const Vec3 at = v.transform().drawnPosition();
  const Quat rot = quatFromEuler({pitchAngle, heading, 0});
  const Vec3 pivot = at + Vec3(0, height * 0.5f, 0);
  Vec3 wanted = at + Vec3(0, height, 0) - (rot * vec3::forward) * distance;
  if (useOcclusion) wanted = unoccluded(v, pivot, wanted);
  Transform& me = transform();
  const float k = followSharpness <= 0.0f || !placed_ ? 1.0f : 1.0f - std::exp(-followSharpness * dt);
  me.setPosition(glm::mix(me.position(), wanted, k));
  me.setRotation(lookRotation(pivot - me.position(), vec3::up));
}

} // namespace engine
