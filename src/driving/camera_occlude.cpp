/*
 * Keeps a trigger box between the chase camera and its target, and switches scenery by the enter
 * and exit events the box receives. awake builds the box, start turns it off if the camera handles
 * occlusion itself, and lateUpdate moves it. switched_ lists what this volume made see-through, so
 * that onDisable can restore it.
 */
#include "driving/camera_occlude.h"

#include <algorithm>
#include <cmath>

#include "driving/driving_layers.h"

void CameraOcclude::awake() {
  driving::defineDrivingLayers();
  gameObject().setLayer(driving::kCameraOcclusionLayer);
  auto* body = getComponent<engine::Rigidbody>();
  if (!body) body = &gameObject().addComponent<engine::Rigidbody>();
  // Kinematic and without gravity, because lateUpdate alone places the volume.
  body->setKinematic(true);
  body->setUseGravity(false);
  volume_ = getComponent<engine::BoxCollider>();
  if (!volume_) volume_ = gameObject().addComponent<engine::BoxCollider>(engine::Vec3(width, width, 1.0f));
  volume_->setTrigger(true);
}

void CameraOcclude::start() {
  if (!Camera_) Camera_ = engine::VehicleChaseCamera::active();
  if (Camera_ && Camera_->useOcclusion) {
    active_ = false;
    if (volume_) volume_->setEnabled(false);
  }
}

void CameraOcclude::lateUpdate() {
  if (!active_ || !Camera_ || !volume_) return;
  engine::VehiclePhysics* target = Camera_->target();
  if (!target) return;
  const engine::Vec3 eye = Camera_->transform().position();
  const engine::Vec3 look = target->transform().position() + engine::Vec3(0, lookHeight, 0);
  const engine::Vec3 toLook = look - eye;
  const float distance = glm::length(toLook);
  // With the default margin, a look point 10 m away gives a box 6.5 m long, centred 3.25 m from
  // the camera.
  const float length = distance - vehicleMargin;
  if (length < 0.5f) return; // the camera is right at the vehicle: nothing can be between
  // The length check above also keeps distance from being zero here, as long as the margin is not
  // negative.
  const engine::Vec3 dir = toLook / distance;
  transform().setPositionAndRotation(eye + dir * (length * 0.5f), engine::lookRotation(dir, engine::vec3::up));
  // The shape is rebuilt only when the camera's distance changes noticeably (a zoom, the view cycle).
  if (std::abs(length - length_) > 0.5f) {
    length_ = length;
    volume_->setSize({width, width, length});
  }
}

// Looks on the collider's own object first, then up its parents, so a part's collider can stand
// for the whole object.
OccludeWhenPointed* CameraOcclude::occluderOf(engine::Collider& c) {
  if (auto* o = c.getComponent<OccludeWhenPointed>()) return o;
  return c.getComponentInParent<OccludeWhenPointed>();
}

void CameraOcclude::onTriggerEnter(engine::Collider& other) {
  // Contacts reach disabled behaviours too: a volume switched off turns nothing see-through.
  if (!active_ || !isActiveAndEnabled()) return;
  OccludeWhenPointed* o = occluderOf(other);
  // Something already see-through is neither changed again nor listed twice.
  if (!o || o->switched()) return;
  o->ChangeMatAlpha();
  switched_.emplace_back(o);
}

// Unlike entering, this has no active check, so scenery is restored even after the volume was
// switched off.
void CameraOcclude::onTriggerExit(engine::Collider& other) {
  OccludeWhenPointed* o = occluderOf(other);
  if (!o) return;
  o->ReturnMat();
  // Drops this entry together with any whose object is gone.
  std::erase_if(switched_, [o](const engine::Ref<OccludeWhenPointed>& r) { return !r || r.get() == o; });
}

void CameraOcclude::onDisable() {
  // Nothing stays see-through once the volume is gone.
  for (const auto& o : switched_)
    if (o) o->ReturnMat();
  switched_.clear();
}
