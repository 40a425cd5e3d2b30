#pragma once
// Virtual cameras with priorities: the live one with the highest priority drives the real
// camera that carries a CameraBrain, blending from the previous view. A virtual camera can
// follow a target (keeping its offset), look at one, orbit one freely, and shake with noise.

#include "platform/engine.h"

namespace platform {

struct NoiseProfile {
  float amplitude = 0.0f; // degrees of rotation shake (and tenths of a metre of position)
  float frequency = 1.0f; // shakes per second, roughly
};

struct CameraPose {
  engine::Vec3 position{0, 0, 0};
  engine::Quat rotation{1, 0, 0, 0};
  float fieldOfView = 60.0f;
  float nearClip = 0.3f;
  float farClip = 1000.0f;
};

class VirtualCamera : public engine::Behaviour {
public:
  int priority = 10;
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  // Seconds to catch up with a moving follow target; 0 keeps the offset rigidly.
  float followDamping = 0.0f;
  // The kept offset turns with the follow target.
  bool offsetInTargetSpace = false;
  // Orbit the follow target with the camera-orbit axis (and keep looking at it).
  bool freeLook = false;
  float orbitSpeed = 90.0f; // degrees per second at full axis
  NoiseProfile noise;

  // Follows the target from where the camera is now (the offset is kept); null stops following.
  void setFollow(engine::Transform* target);
  void setLookAt(engine::Transform* target);
  engine::Transform* follow() const { return follow_.get(); }
  engine::Transform* lookAt() const { return lookAt_.get(); }
  const engine::Vec3& followOffset() const { return offset_; }
  void setFollowOffset(const engine::Vec3& offset) { offset_ = offset; }

  // The live camera with the highest priority (the latest enabled among equals), or null.
  static VirtualCamera* live();
  // Where this camera wants the view this frame (moves its own transform too).
  CameraPose evaluate(float dt);
  unsigned long long activationOrder() const { return activation_; }

protected:
  void onEnable() override;

private:
  engine::Ref<engine::Transform> follow_;
  engine::Ref<engine::Transform> lookAt_;
  engine::Vec3 offset_{0, 0, -10};
  float orbitYaw_ = 0.0f;
  float noiseClock_ = 0.0f;
  unsigned long long activation_ = 0;
};

// On the object of a real camera: shows the live virtual camera.
class CameraBrain : public engine::Behaviour {
public:
  float blendSeconds = 1.0f; // 0 cuts
  // The virtual camera shown now (null when none is live: the camera keeps its own pose).
  VirtualCamera* activeCamera() const { return active_.get(); }
  bool blending() const { return blendLeft_ > 0.0f; }

protected:
  void lateUpdate() override;

private:
  engine::Ref<VirtualCamera> active_;
  CameraPose from_;
  float blendLeft_ = 0.0f;
};

} // namespace platform
