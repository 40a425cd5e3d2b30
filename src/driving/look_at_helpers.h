#pragma once
// Turning an object to face another after every frame's updates: LookAtCameraBehaviour turns
// about the vertical axis only (a sign board facing the camera), SimpleLookAt turns freely.

#include "platform/engine.h"

class LookAtCameraBehaviour : public engine::Behaviour {
public:
  engine::Ref<engine::GameObject> cameraLookAt;

protected:
  void lateUpdate() override;
};

class SimpleLookAt : public engine::Behaviour {
public:
  engine::Ref<engine::Transform> lookAtTarget;

protected:
  void lateUpdate() override;
};
