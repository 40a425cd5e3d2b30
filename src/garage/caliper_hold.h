#pragma once
// Keeps a brake caliper still while its wheel rolls: it turns with the wheel's axle (so it
// steers with the wheel) and keeps the vehicle's up, never the roll. On the caliper's object,
// a child of the wheel.

#include "platform/engine.h"

class CaliperHold : public engine::Behaviour {
public:
  engine::Ref<engine::GameObject> vehicle; // the vehicle's root

protected:
  void lateUpdate() override;
};
