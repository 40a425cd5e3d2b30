#pragma once
// A camera that keeps another's lens and turn (a second view drawn over the first, say): after
// every frame's updates it takes the other's clip planes and field of view, and its object the
// other's rotation.

#include "platform/engine.h"

class CameraPropCopy : public engine::Behaviour {
public:
  engine::Ref<engine::Camera> toCopy;
  engine::Ref<engine::Camera> thisCam;

protected:
  void lateUpdate() override;
};
