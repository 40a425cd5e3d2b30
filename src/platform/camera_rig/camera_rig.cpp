/*
 * Chooses one virtual camera and shows its view through the real camera. Each late update the
 * brain asks for the live virtual camera, has it move its own transform to follow, aim and shake,
 * and copies the resulting pose to the brain's transform and lens. When the live camera changes,
 * the view on screen is kept as a fixed starting pose, and the next frames ease from it towards
 * the new camera's pose, which is evaluated afresh each frame.
 */
#include "platform/camera_rig.h"

#include <algorithm>
#include <cmath>

#include "platform/tween.h"

namespace platform {

using engine::Quat;
using engine::Vec3;

namespace {
unsigned long long gActivations = 0;

CameraPose lerpPose(const CameraPose& a, const CameraPose& b, float t) {
  CameraPose p;
  p.position = a.position + (b.position - a.position) * t;
  p.rotation = glm::slerp(a.rotation, b.rotation, t);
  p.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t;
  p.nearClip = b.nearClip;
  p.farClip = a.farClip + (b.farClip - a.farClip) * t;
  return p;
}

// Smooth pseudo-noise in -1..1 from a few incommensurate sines.
float wobble(float t, float seed) {
  // The weights 0.5, 0.3 and 0.2 add up to 1, which is what bounds the result.
  return (std::sin(t * 6.283f + seed) * 0.5f + std::sin(t * 14.37f + seed * 2.1f) * 0.3f +
          std::sin(t * 27.9f + seed * 3.7f) * 0.2f);
}
} // namespace

// Enabling a camera again gives it a fresh, higher number, so it wins ties against cameras of
// equal priority.
void VirtualCamera::onEnable() { activation_ = ++gActivations; }

void VirtualCamera::setFollow(engine::Transform* target) {
  follow_ = target;
  if (!target) return;
  const Vec3 world = transform().position() - target->position();
  // Set offsetInTargetSpace before calling this: evaluate() turns the stored offset by the
  // target's rotation only when the flag is on, so the offset must be stored in the matching
  // space.
  offset_ = offsetInTargetSpace ? target->inverseTransformDirection(world) : world;
  orbitYaw_ = 0.0f;
}

void VirtualCamera::setLookAt(engine::Transform* target) { lookAt_ = target; }

VirtualCamera* VirtualCamera::live() {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* c : engine::findObjectsOfType<VirtualCamera>()) {
    if (!c->isActiveAndEnabled()) continue;
    if (!best || c->priority > best->priority || (c->priority == best->priority && c->activation_ > best->activation_))
      best = c;
  }
  return best;
}

CameraPose VirtualCamera::evaluate(float dt) {
  // Targets are followed and aimed at where they are drawn (a rigid body between its last two
  // physics steps), so they do not judder on screen.
  engine::Transform& self = transform();
  if (engine::Transform* target = follow_.get()) {
    Vec3 offset = offsetInTargetSpace ? target->drawnRotation() * offset_ : offset_;
    if (freeLook) {
      // The yaw adds up here and is applied to a copy, so offset_ itself stays unturned. Full axis
      // at 90 degrees per second for 0.5 s adds 45.
      orbitYaw_ += engine::Input::getAxis(engine::actions::kCameraOrbit) * orbitSpeed * dt;
      offset = engine::angleAxis(orbitYaw_, engine::vec3::up) * offset;
    }
    const Vec3 wanted = target->drawnPosition() + offset;
    // Closes the fraction dt / followDamping of the remaining gap: damping 0.5 with dt 0.1 covers
    // 20% of it. The cap at 1 keeps a long frame from overshooting.
    if (followDamping > 0 && dt > 0)
      self.setPosition(self.position() + (wanted - self.position()) * std::min(1.0f, dt / followDamping));
    else
      self.setPosition(wanted);
  }
  engine::Transform* aim = lookAt_.get();
  if (!aim && freeLook) aim = follow_.get();
  if (aim) self.lookAt(aim->drawnPosition());

  // A camera that rides on a moving body without following anything sees from where it is drawn.
  CameraPose p{self.position(), self.rotation(), fieldOfView, nearClipPlane, farClipPlane};
  if (!follow_.get()) {
    p.position = self.drawnPosition();
    const Vec3 toAim = aim ? aim->drawnPosition() - p.position : Vec3(0);
    p.rotation =
        engine::sqrMagnitude(toAim) > 1e-12f ? engine::lookRotation(toAim, engine::vec3::up) : self.drawnRotation();
  }
  // The shake goes into the returned pose and not into the transform, so it does not build up from
  // frame to frame.
  if (noise.amplitude > 0) {
    noiseClock_ += dt * std::max(0.01f, noise.frequency);
    const Vec3 shake(wobble(noiseClock_, 1.0f), wobble(noiseClock_, 2.0f), wobble(noiseClock_, 3.0f));
    p.rotation = p.rotation * engine::quatFromEuler(shake * noise.amplitude);
    p.position += shake * (noise.amplitude * 0.1f);
  }
  return p;
}

void CameraBrain::lateUpdate() {
  VirtualCamera* live = VirtualCamera::live();
  engine::Transform& self = transform();
  auto* camera = getComponent<engine::Camera>();
  if (live != active_.get()) {
    // Taken from what the real camera shows now, so a switch in the middle of a blend goes on from
    // the half-way view without a jump.
    from_ = {self.position(), self.rotation(), camera ? camera->fieldOfView : 60.0f,
             camera ? camera->nearClipPlane : 0.3f, camera ? camera->farClipPlane : 1000.0f};
    // The first camera is cut to; later switches blend.
    blendLeft_ = active_ || !live ? blendSeconds : 0.0f;
    active_ = live;
  }
  if (!live) return;
  const float dt = engine::Time::deltaTime();
  CameraPose pose = live->evaluate(dt);
  if (blendLeft_ > 0 && blendSeconds > 0) {
    // With blendSeconds 1 and 0.75 left, progress before easing is 0.25.
    blendLeft_ = std::max(0.0f, blendLeft_ - dt);
    pose = lerpPose(from_, pose, evaluateEase(Ease::InOutSine, 1.0f - blendLeft_ / blendSeconds));
  }
  self.setPosition(pose.position);
  self.setRotation(pose.rotation);
  if (camera) {
    camera->fieldOfView = pose.fieldOfView;
    camera->nearClipPlane = pose.nearClip;
    camera->farClipPlane = pose.farClip;
  }
}

} // namespace platform
