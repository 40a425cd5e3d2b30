#pragma once
// Shows the vehicle package's chase camera through the virtual camera rig, so the scene's one
// screen camera blends between the chase view and the opening and destination views by their
// priorities. On the chase camera's object, beside a virtual camera and the camera component
// the chase camera writes its lens to (switched off: it draws nothing itself). After every
// frame's updates the virtual camera takes that lens, so speed and nitrous widen the view.
//
// The chase camera moves its object in its own after-update step, which must run before the
// screen camera's brain reads the view: the chase camera's object is created, and enabled,
// before the screen camera's.

#include "platform/camera_rig.h"
#include "platform/engine.h"

class ChaseCameraView : public engine::Behaviour {
public:
  engine::Ref<engine::Camera> lens;          // the chase camera's own camera component
  engine::Ref<platform::VirtualCamera> view; // the chase view the brain shows

protected:
  void awake() override;
  void lateUpdate() override;
};
